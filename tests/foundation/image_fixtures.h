// Moved to the test support library: tests/support/image_fixtures.h.
#include "../support/image_fixtures.h"
