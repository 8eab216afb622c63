// Moved to the test support library: tests/support/scan_driver.h.
#include "../support/scan_driver.h"
