// Moved to the test support library: tests/support/frame_fixture.h.
#include "../support/frame_fixture.h"
