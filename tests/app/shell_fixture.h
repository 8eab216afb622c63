// Moved to the test support library: tests/support/app_under_test.h.
#include "../support/app_under_test.h"
