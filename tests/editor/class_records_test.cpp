// The editor's class records: which classes the framework can make by name,
// and the kind tests the editor relies on.
#include "app/view.h"
#include "editor/catalog_image_document.h"
#include "editor/image_commands.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "editor/image_window.h"

#include "editor_fixture.h"

#include <gtest/gtest.h>
#include <wx/object.h>

#include <memory>
#include <string>
#include <vector>

namespace edtest {
namespace {

// Every class record of the editor: the document, view, event and window
// classes, then the command base and its 38 commands. Only the first four
// document and view classes and the window can be made by name.
TEST(ClassRecords, CreatableByNameExactlyAsRecorded) {
    // One expected class record: its name, the name of its first base, and whether the framework
    // has a constructor for it.
    struct Record {
        const char* name;
        const char* base;
        bool creatable;
    };
    std::vector<Record> cases = {
        {"imImageDocument", "wxDocument", true},
        {"PhothecaImageDocument", "imImageDocument", true},
        {"imImageViewEvent", "wxEvent", false},
        {"imImageView", "PhothecaView", true},
        {"imImageWindow", "wxScrolledWindow", true},
        {"imImageDocCmd", "wxCommand", false},
    };
    // The commands share one expectation: derived directly from imImageDocCmd and not creatable by
    // name. Record keeps bare pointers, which is fine because string literals live as long as the
    // program.
    for (const char* command :
         {"imImageCropCmd",     "imImageHMirrorCmd",      "imImageVMirrorCmd",
          "imImageRotateCmd",   "imImageResizeCmd",       "imImageContrastCmd",
          "imImageNegateCmd",   "imImageNormalizeCmd",    "imImageEqualizeCmd",
          "imImageHSLCmd",      "imImageLevelsCmd",       "imImageGammaCmd",
          "imImageBlurCmd",     "imImageEmbossCmd",       "imImageGaussianBlurCmd",
          "imImageSharpenCmd",  "imImageEnhanceCmd",      "imImageDespeckleCmd",
          "imImageEdgeCmd",     "imImageMedianFilterCmd", "imImageReduceNoiseCmd",
          "imImageSpreadCmd",   "imImageUnsharpMaskCmd",  "imImageAddNoiseCmd",
          "imImageOilPaintCmd", "imImageCharcoalCmd",     "imImageImplodeCmd",
          "imImageSolarizeCmd", "imImageSwirlCmd",        "imImageColorizeCmd",
          "imImageWaveCmd",     "imImageThresholdCmd",    "imImageMotionBlurCmd",
          "imImageShadeCmd",    "imImageBorderCmd",       "imImageFrameCmd",
          "imImageRaiseCmd",    "imImageSetImageTypeCmd"})
        cases.push_back({command, "imImageDocCmd", false});
    // Six rows above plus 38 commands make 44. A class added to or dropped from the lists has to
    // change this number too.
    ASSERT_EQ(cases.size(), 44u);
    for (const Record& c : cases) {
        const wxClassInfo* info = wxClassInfo::FindClass(c.name);
        // Has to be an ASSERT: the lines below dereference the record, which is null for a name
        // that is not registered.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(wxString(info->GetClassName()), c.name);
        EXPECT_EQ(wxString(info->GetBaseClassName1()), c.base) << c.name;
        EXPECT_EQ(info->GetBaseClassName2(), nullptr) << c.name;
        EXPECT_EQ(info->IsDynamic(), c.creatable) << c.name;
        if (c.creatable && std::string(c.name) == "imImageWindow") continue;  // a window: below
        // For a record without a constructor the call returns null, so `made` must be empty
        // exactly where creatable is false. For imImageHSLCmd, for example, both sides are false
        // and the check passes.
        std::unique_ptr<wxObject> made(wxCreateDynamicObject(c.name));
        EXPECT_EQ(made != nullptr, c.creatable) << c.name;
        if (made) {
            // Comparing the record pointers shows that the object is of exactly this class; an
            // object of a base class would carry another record.
            EXPECT_EQ(made->GetClassInfo(), info) << c.name;
        }
    }
    // A window made by name is not yet a native window; destroying it is.
    wxObject* window = wxCreateDynamicObject("imImageWindow");
    ASSERT_NE(window, nullptr);
    // The cast checks the kind through the class records and gives null on a mismatch. Both
    // pointers name the same object, so it is deleted once, through imageWindow.
    auto* imageWindow = wxDynamicCast(window, imImageWindow);
    ASSERT_NE(imageWindow, nullptr);
    EXPECT_FALSE(imageWindow->GetImage().Ok());
    delete imageWindow;
    std::unique_ptr<wxObject> document(wxCreateDynamicObject("PhothecaImageDocument"));
    auto* catalogImage = wxDynamicCast(document.get(), PhothecaImageDocument);
    ASSERT_NE(catalogImage, nullptr);
    // An object made by name has had only its default constructor run, so it belongs to no catalog
    // yet and its id and type must start at zero instead of holding leftover memory.
    EXPECT_EQ(catalogImage->GetPhotheca(), nullptr);
    EXPECT_EQ(catalogImage->GetImageId(), 0);
    EXPECT_EQ(catalogImage->GetImageType(), 0);
    std::unique_ptr<wxObject> view(wxCreateDynamicObject("imImageView"));
    EXPECT_FALSE(static_cast<imImageView*>(view.get())->IsReporting());
}

TEST(ClassRecords, KindTests) {
    // Declared before the command that is given its address: locals are destroyed in reverse
    // order, so the document outlives the command. The command is never submitted; only its class
    // is examined.
    imImageDocument document;
    imImageHSLCmd hsl(&document, 0, 1, 1);
    // IsKindOf follows the recorded bases upwards, here from imImageHSLCmd to imImageDocCmd and on
    // to wxCommand, so a wrong base in any record on that path would break these checks.
    EXPECT_TRUE(hsl.IsKindOf(CLASSINFO(imImageDocCmd)));
    EXPECT_TRUE(hsl.IsKindOf(CLASSINFO(wxCommand)));
    PhothecaImageDocument catalogImage;
    EXPECT_TRUE(catalogImage.IsKindOf(CLASSINFO(imImageDocument)));
    imImageView view;
    EXPECT_TRUE(view.IsKindOf(CLASSINFO(PhothecaView)));
    imImageCommandProcessor history;
    // The command processor reports the framework's class name, not its own, so class records
    // cannot tell it from a plain wxCommandProcessor.
    EXPECT_EQ(wxString(history.GetClassInfo()->GetClassName()), "wxCommandProcessor");
}

}  // namespace
}  // namespace edtest
