// The intake commands attached to the image-set frame's ids for this test
// binary, as the program's registration attaches them, so that the tests
// reach them through the frame's menus.
#include "browser/image_set_commands.h"
#include "intake/frame_commands.h"

namespace {

const bool g_attached = [] {
    AttachIntakeFrameCommands(ImageSetFrameActions());
    return true;
}();

}  // namespace
