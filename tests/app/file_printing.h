// Moved to the test support library: tests/support/file_printing.h.
#include "../support/file_printing.h"
