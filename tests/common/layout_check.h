// Moved to the test support library: tests/support/layout_check.h.
#include "../support/layout_check.h"
