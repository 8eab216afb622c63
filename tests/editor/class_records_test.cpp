// The editor's class records: which classes the framework can make by name,
// and the kind tests the editor relies on.
#include "app/view.h"
#include "editor/catalog_image_document.h"
#include "editor/image_commands.h"
#include "editor/image_document.h"
#include "editor/image_view.h"

#include "editor_fixture.h"

#include <gtest/gtest.h>
#include <wx/object.h>

#include <memory>

namespace edtest {
namespace {

TEST(ClassRecords, CreatableByNameExactlyAsRecorded) {
    const struct {
        const char* name;
        const char* base;
        bool creatable;
    } cases[] = {
        {"imImageDocument", "wxDocument", true},
        {"PhothecaImageDocument", "imImageDocument", true},
        {"imImageView", "PhothecaView", true},
        {"imImageViewEvent", "wxEvent", false},
        {"imImageDocCmd", "wxCommand", false},
        {"imImageHSLCmd", "imImageDocCmd", false},
        {"imImageSetImageTypeCmd", "imImageDocCmd", false},
    };
    for (const auto& c : cases) {
        const wxClassInfo* info = wxClassInfo::FindClass(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(wxString(info->GetBaseClassName1()), c.base) << c.name;
        std::unique_ptr<wxObject> made(wxCreateDynamicObject(c.name));
        EXPECT_EQ(made != nullptr, c.creatable) << c.name;
    }
    std::unique_ptr<wxObject> document(wxCreateDynamicObject("PhothecaImageDocument"));
    auto* catalogImage = wxDynamicCast(document.get(), PhothecaImageDocument);
    ASSERT_NE(catalogImage, nullptr);
    EXPECT_EQ(catalogImage->GetPhotheca(), nullptr);
    EXPECT_EQ(catalogImage->GetImageId(), 0);
    EXPECT_EQ(catalogImage->GetImageType(), 0);
    std::unique_ptr<wxObject> view(wxCreateDynamicObject("imImageView"));
    EXPECT_FALSE(static_cast<imImageView*>(view.get())->IsReporting());
}

TEST(ClassRecords, KindTests) {
    imImageDocument document;
    imImageHSLCmd hsl(&document, 0, 1, 1);
    EXPECT_TRUE(hsl.IsKindOf(CLASSINFO(imImageDocCmd)));
    EXPECT_TRUE(hsl.IsKindOf(CLASSINFO(wxCommand)));
    PhothecaImageDocument catalogImage;
    EXPECT_TRUE(catalogImage.IsKindOf(CLASSINFO(imImageDocument)));
    imImageView view;
    EXPECT_TRUE(view.IsKindOf(CLASSINFO(PhothecaView)));
    imImageCommandProcessor history;
    EXPECT_EQ(wxString(history.GetClassInfo()->GetClassName()), "wxCommandProcessor");
}

}  // namespace
}  // namespace edtest
