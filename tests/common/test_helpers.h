// Moved to the test support library: tests/support/test_helpers.h.
#include "../support/test_helpers.h"
