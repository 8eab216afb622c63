// QueryValuePanel: value types, the value texts they give and take.
#include "browser/query_value_panel.h"

#include "browser/query_fields.h"
#include "catalog/image_types.h"
#include "foundation/rtype_ctrl.h"

#include "browser_fixture.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/log.h>

namespace {

using lvtest::CatalogFixture;
using lvtest::Storage;

// The panel is tested alone in a plain frame, over one storage, since what is checked here is how
// it turns values into texts.
class QueryValuePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Ok());
        frame = new wxFrame(nullptr, wxID_ANY, "panel");
        // The frame is the panel's parent and deletes it, so the tests hold plain pointers and
        // never delete the panel.
        panel = new QueryValuePanel(frame, 4150, fixture.photheca.get());
    }
    void TearDown() override {
        // gtest calls TearDown even when SetUp stopped at its assertion, and then there is no
        // frame yet.
        if (frame != nullptr) frame->Destroy();
    }
    CatalogFixture fixture{Storage::XBase};
    wxFrame* frame = nullptr;
    QueryValuePanel* panel = nullptr;
};

TEST_F(QueryValuePanelTest, NewPanelIsAnEmptyHundredCharacterText) {
    EXPECT_EQ(QUERY_VALUE_TEXT, panel->GetValueType());
    EXPECT_EQ("", panel->GetValue());
    EXPECT_EQ(panel->GetTextCtrl(), panel->GetShownControl());
    EXPECT_EQ(100, panel->GetTextCtrl()->GetMaxLength());
    // -1 stands for no custom field.
    EXPECT_EQ(-1, panel->GetCustomFieldId());
}

TEST_F(QueryValuePanelTest, ValueTextsByType) {
    const int gifCode = ImageTypeFromName("GIF");
    // Text loses its blanks at the end but keeps those at the start. Numbers are brought to the
    // width in the rtype: "42" under 10Z becomes ten digits with leading zeros, "640" under 5I
    // gets two leading blanks. A date sets the six time digits to zero, a time the eight date
    // digits. Image types are found in either case and given back by their table name; an unknown
    // type of value gives the empty text.
    const struct {
        int type;
        const char* rtype;  // null: none set
        wxString in;
        wxString out;
    } cases[] = {
        {QUERY_VALUE_TEXT, "A100", "  two words  ", "  two words"},
        {QUERY_VALUE_TEXT, "A100", "   ", ""},
        {QUERY_VALUE_NUMBER, "10Z,0 9999999999", "42", "0000000042"},
        // Beyond 32 bits: ids and data sizes of large catalogs.
        {QUERY_VALUE_NUMBER, "10I,0 9999999999", "3000000000", "3000000000"},
        {QUERY_VALUE_NUMBER, "5I,0 99999", "640", "  640"},
        {QUERY_VALUE_DATETIME, nullptr, "20200301103000", "20200301103000"},
        {QUERY_VALUE_DATE, nullptr, "20200301103000", "20200301000000"},
        {QUERY_VALUE_TIME, nullptr, "20200301103000", "00000000103000"},
        {QUERY_VALUE_IMAGE_TYPES, nullptr, "gif", ImageTypeName(gifCode)},
        {QUERY_VALUE_STORAGE_TYPES, nullptr, "2", "2"},
        {QUERY_VALUE_YES_NO, nullptr, "1", "1"},
        {QUERY_VALUE_TRUE_FALSE, nullptr, "1", "1"},
        {QUERY_VALUE_TRUE_FALSE, nullptr, "0", "0"},
        {99, nullptr, "x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " in '" << c.in << "'");
        // The value has to come last, because setting an rtype empties the text.
        if (c.rtype != nullptr) panel->SetRType(c.rtype);
        panel->SetValueType(c.type);
        panel->SetValue(c.in);
        EXPECT_EQ(c.out, panel->GetValue());
    }
}

TEST_F(QueryValuePanelTest, ListsStartOnTheirFirstItem) {
    panel->SetValueType(QUERY_VALUE_CATEGORIES);
    // Categories come in description order without regard to case.
    EXPECT_EQ(wxString::Format("%ld", fixture.categoryAnts), panel->GetValue());
    panel->SetValue(wxString::Format("%ld", fixture.categoryBirds));
    EXPECT_EQ(wxString::Format("%ld", fixture.categoryBirds), panel->GetValue());
    panel->SetValue("99999");  // no such category: the selection stays
    EXPECT_EQ(wxString::Format("%ld", fixture.categoryBirds), panel->GetValue());
    // Setting the type again, even to the same one, fills the list anew and puts the selection
    // back on the first item.
    panel->SetValueType(QUERY_VALUE_CATEGORIES);
    EXPECT_EQ(wxString::Format("%ld", fixture.categoryAnts), panel->GetValue());

    panel->SetValueType(QUERY_VALUE_IMAGE_TYPES);
    const wxString first = panel->GetValue();
    EXPECT_EQ(wxString(ImageTypeName(ImageFormatTable[0].code)), first);
    // As with categories, a name that is not in the list leaves the selection alone instead of
    // clearing it.
    panel->SetValue("NOSUCHFORMAT");
    EXPECT_EQ(first, panel->GetValue());

    for (int type : {QUERY_VALUE_STORAGE_TYPES, QUERY_VALUE_YES_NO, QUERY_VALUE_TRUE_FALSE}) {
        panel->SetValueType(type);
        EXPECT_EQ("0", panel->GetValue()) << type;
    }
}

// The choices belong to one custom field. Without its id the panel has nothing to look up, so the
// list stays empty and the value is the empty text.
TEST_F(QueryValuePanelTest, ChoiceListNeedsItsFieldId) {
    panel->SetValueType(QUERY_VALUE_CHOICES);
    EXPECT_EQ(0u, panel->GetListBox()->GetCount());
    EXPECT_EQ("", panel->GetValue());

    panel->SetCustomFieldId(fixture.fieldList);
    // With the id in place, setting the type fills the list. Whoever shows a choice field has to
    // give the id before the type.
    panel->SetValueType(QUERY_VALUE_CHOICES);
    ASSERT_EQ(2u, panel->GetListBox()->GetCount());
    EXPECT_EQ("Canon", panel->GetValue());  // sorted, first one already chosen
    panel->SetValue("Nikon  ");             // a value outside the list may be typed
    EXPECT_EQ("Nikon", panel->GetValue());
}

// With no item there is no selection, and the panel must give the empty text instead of a category
// id. The test deletes from a catalog of its own, so the one the fixture holds keeps its
// categories.
TEST_F(QueryValuePanelTest, CategoriesOfACatalogWithoutAnyGiveTheEmptyText) {
    CatalogFixture bare(Storage::Sql);
    ASSERT_TRUE(bare.Ok());
    bare.photheca->DeleteCategory(bare.categoryAnts);
    bare.photheca->DeleteCategory(bare.categoryBirds);
    auto* other = new QueryValuePanel(frame, wxID_ANY, bare.photheca.get());
    other->SetValueType(QUERY_VALUE_CATEGORIES);
    EXPECT_EQ("", other->GetValue());
}

// Setting the type brings up another control, which has to take over the panel's disabled state.
// IsThisEnabled asks for the control's own flag; IsEnabled would also be false just because the
// parent is disabled, and so would prove nothing.
TEST_F(QueryValuePanelTest, DisabledPanelKeepsNewlyShownControlDisabled) {
    panel->Enable(false);
    panel->SetValueType(QUERY_VALUE_DATE);
    ASSERT_NE(nullptr, panel->GetShownControl());
    EXPECT_FALSE(panel->GetShownControl()->IsThisEnabled());
    panel->Enable(true);
    EXPECT_TRUE(panel->GetShownControl()->IsThisEnabled());
}

TEST_F(QueryValuePanelTest, RTypeReplacesTheTypingLimitAndEmptiesTheText) {
    panel->SetValue("old");
    panel->SetRType("A255");
    EXPECT_EQ("", panel->GetTextCtrl()->GetValue());
    // The typing limit sits in a validator on the text control. GetValidator returns the base
    // class, hence the cast.
    auto* validator = dynamic_cast<kvRTypeValidator*>(panel->GetTextCtrl()->GetValidator());
    ASSERT_NE(nullptr, validator);
    EXPECT_EQ("A255", validator->GetRType());
    EXPECT_EQ("A255", panel->GetRType());
}

TEST_F(QueryValuePanelTest, CheckValueRunsTheRTypeCheckOfTheShownText) {
    panel->SetRType("5I,0 99999");
    panel->SetValueType(QUERY_VALUE_NUMBER);
    panel->SetValue("123");
    EXPECT_TRUE(panel->CheckValue());
    // The validator limits what is typed, not what the program sets, so a text that is no number
    // can get in here. CheckValue is what finds it.
    panel->SetValue("abc");
    {
        // The failed check logs a message, which is not wanted in the test's output.
        wxLogNull quiet;
        EXPECT_FALSE(panel->CheckValue());
    }
    // The dialog's own validation never reaches hidden rows.
    EXPECT_TRUE(panel->Validate());
}

}  // namespace
