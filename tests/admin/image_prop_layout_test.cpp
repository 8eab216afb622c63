// The image properties dialog as the user sees it: in single and multiple
// mode, on each page, at its first size and again at the size it remembered
// from the first opening, every control has its room (the shared layout
// check) and no page's content runs past its right edge.
#include "admin/image_prop_dialog.h"

#include "admin_fixture.h"
#include "layout_check.h"
#include "screen_helpers.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <cstdlib>

using namespace admintest;

namespace {

class ImagePropLayoutTest : public ::testing::TestWithParam<int> {
protected:
    Catalog c{SQL};
};

TEST_P(ImagePropLayoutTest, EveryPageHasRoomAtFirstAndAtTheRememberedSize) {
    const int flags = GetParam();
    const std::string mode = flags == IMAGEPROP_MULTIPLE ? "multiple" : "single";
    for (int opening = 1; opening <= 2; ++opening) {
        std::unique_ptr<ptImageInfo> record = c.Read(c.ids[0]);
        ImagePropChanges changes(F_COUNT);
        auto* dialog =
            new ImagePropDialog(nullptr, record.get(), c.photheca.get(), nullptr, wxSize(128, 128),
                                flags == IMAGEPROP_MULTIPLE ? &changes : nullptr, flags, nullptr);
        dialog->Show();
        lvtest::RunEventLoopFor();
        for (size_t page = 0; page < 3; ++page) {
            SCOPED_TRACE(mode + " mode, opening " + std::to_string(opening) + ", page " +
                         std::to_string(page));
            dialog->GetNotebook()->SetSelection(page);
            lvtest::RunEventLoopFor();
            lvtest::ExpectCleanLayout(dialog);
            // The check measures a scrolled page's controls against its whole
            // scrolling area; the user sees only the page: nothing may run
            // past its right edge.
            wxWindow* shown = dialog->GetNotebook()->GetPage(page);
            if (dynamic_cast<wxScrolledWindow*>(shown) != nullptr) {
                EXPECT_LE(shown->GetVirtualSize().x, shown->GetClientSize().x)
                    << "the page's content runs past its right edge";
            }
            // The file name and path take the page's width, not a fixed
            // fifth of it, so that long names show whole.
            if (page == 0 && flags == 0) {
                const int pageWidth = shown->GetClientSize().x;
                for (wxWindow* box : {dialog->FindWindow(ID_IMAGEPROP_FILENAME),
                                      dialog->FindWindow(ID_IMAGEPROP_PATH)}) {
                    ASSERT_NE(box, nullptr);
                    EXPECT_GE(box->GetSize().x, pageWidth / 2)
                        << box->GetName().utf8_string() << " in a page " << pageWidth << " wide";
                }
            }
            lvtest::SaveScreenshot(dialog, "imageprop-" + mode + "-" + std::to_string(opening) +
                                               "-" + std::to_string(page));
        }
        dialog->Destroy();
        Pump();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ImagePropLayoutTest, ::testing::Values(0, int(IMAGEPROP_MULTIPLE)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Single" : "Multiple");
                         });

}  // namespace
