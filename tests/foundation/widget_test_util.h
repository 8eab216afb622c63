// Moved to the test support library: tests/support/widget_test_util.h.
#include "../support/widget_test_util.h"
