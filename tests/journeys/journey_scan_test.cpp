// Journey 6: two pages scanned from SANE's test backend (the only scanner the
// test binaries see) into a Photheca with Acquire Image(s) and Insert.
#include "app/command_ids.h"
#include "browser/image_set_frame.h"

#include "journey_fixture.h"

namespace journeys {
namespace {

class Scan : public JourneyTest {};

TEST_F(Scan, TwoPagesFromTheTestScannerIntoAPhotheca) {
    if (!Passed("journey1")) GTEST_SKIP() << "builds on the Phothecas of journey 1";
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(frame, nullptr);
    // A command row without a handler stays disabled.
    wxUpdateUIEvent state(ID_ACQUIRE_AND_INSERT);
    state.SetEventObject(frame);
    frame->ProcessWindowEvent(state);
    if (!state.GetEnabled())
        GTEST_SKIP() << "Acquire Image(s) and Insert (command 3300) has no handler yet";
    GTEST_SKIP() << "Acquire Image(s) and Insert has a handler now: its dialogs are still to be "
                    "walked here";
}

}  // namespace
}  // namespace journeys
