// Meta data to custom fields: the EXIF line form and the order of decisions
// (maps, fields of the name, the action state, the question).
#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/vocabulary.h"
#include "intake/meta_data_apply.h"

#include "intake_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace intaketest;

namespace {

// Seven lines that are not empty or blank-led aside, only three yield pairs: a line without an
// equals sign, without a value or without a name is dropped. Blanks and tabs are cut from the end
// of a value, while those leading a name stay.
TEST(ExifLines, NameIsBeforeTheFirstEqualsAndTheValueIsTheRest) {
    const MetaDataPairs pairs = ParseExifLines(
        "Make=Canon  \nImageDescription=a=b=c\n\nNoEquals\nEmpty=\n=NoName\n  Lead=x\t\n");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], std::make_pair(wxString("Make"), wxString("Canon")));
    EXPECT_EQ(pairs[1], std::make_pair(wxString("ImageDescription"), wxString("a=b=c")));
    EXPECT_EQ(pairs[2], std::make_pair(wxString("  Lead"), wxString("x")));
    // The library writes bytes outside printable ASCII as octal escapes.
    EXPECT_EQ(ParseExifLines("Artist=Zo\\303\\253")[0].second, wxString::FromUTF8("Zoë"));
    // Attributes that describe the file to the reader are told apart by their names; a plain name
    // such as Comment is not one of them.
    EXPECT_TRUE(IsReaderAttribute("JPEG-Quality"));
    EXPECT_TRUE(IsReaderAttribute("EXIF:Orientation"));
    EXPECT_TRUE(IsReaderAttribute("png:IHDR.bit-depth-orig"));
    EXPECT_FALSE(IsReaderAttribute("Comment"));
}

class MetaDataTest : public ::testing::TestWithParam<Storage> {
protected:
    // Gives the catalog two fields, Camera and Make, and creates a record that the tests never
    // insert: values are read back from the record itself, while new fields go into the catalog.
    MetaDataTest() : catalog(GetParam()) {
        camera = Photheca()->AddCustomField("Camera", "A40", CUSTOM_FIELD_STRING, 0, 0);
        make = Photheca()->AddCustomField("Make", "A40", CUSTOM_FIELD_STRING, 1, 0);
        const wxDateTime now = wxDateTime::Now();
        record.reset(Photheca()->CreateImageInfo(0, "a.jpg", "/p", "", 0, 1, 1, 1, 0, now, now, now,
                                                 now, new CustomValueArray, new wxArrayLong));
    }
    ptPhotheca* Photheca() { return catalog.photheca.get(); }
    // Makes a new applier for each call. Maps and state belong to the fixture, so what one call
    // decides, such as "add all", still holds in the next.
    void Apply(const wxString& name, const wxString& value) {
        MetaDataApplier applier(Photheca(), &maps, &state, [this](const wxString& n, int* s) {
            asked.push_back(n);
            // With -1 the state stays as it was, as when the dialog is closed without OK.
            if (answer >= 0) *s = answer;
            // The answer "map" names no field by itself; the handler has to add the map before it
            // returns, and the applier then finds the field through it.
            if (answer == METADATA_MAP) {
                auto* map = new MetaDataMap;
                map->m_description = n;
                map->m_customField = "Camera";
                maps.Add(map);
            }
        });
        applier.ApplyField(record.get(), name, value);
    }
    // Gives an empty text both for an unknown field and for a field without a value, so tests that
    // need the difference ask for the field's id.
    wxString Value(const wxString& field) {
        wxString value;
        const long id = Photheca()->GetCustomFieldId(field);
        if (id != -1) record->GetCustomValue(id, value);
        return value;
    }
    void AddMap(const wxString& name, bool ignore, const wxString& field) {
        auto* map = new MetaDataMap;
        map->m_ignore = ignore;
        map->m_description = name;
        map->m_customField = field;
        maps.Add(map);
    }

    // Declared before the record, so it is destroyed after it.
    lvtest::TestCatalog catalog;
    long camera = -1, make = -1;
    std::unique_ptr<ptImageInfo> record;
    MetaDataMapList maps;
    int state = METADATA_IGNORE;
    int answer = -1;  // -1: the dialog is closed without OK
    std::vector<wxString> asked;
};

// Walks through the maps: one that ignores beats a field of the same name, "Model " with its
// trailing blank still matches Model, and one that points to a missing field drops the value
// without making a field or asking.
TEST_P(MetaDataTest, MapsDecideFirstThenFieldsOfTheName) {
    Apply("Make", "Canon ");
    EXPECT_EQ(Value("Make"), "Canon");
    AddMap("Make", true, "");
    Apply("Make", "Nikon");
    EXPECT_EQ(Value("Make"), "Canon");  // the ignore map wins over the field
    AddMap("Model ", false, "Camera");
    Apply("Model", "EOS");
    EXPECT_EQ(Value("Camera"), "EOS");
    AddMap("Lens", false, "NoSuchField");
    Apply("Lens", "50mm");
    EXPECT_EQ(Photheca()->GetCustomFieldId("Lens"), -1);
    EXPECT_TRUE(asked.empty());
}

TEST_P(MetaDataTest, TheStateAndTheAnswersDecideUnknownNames) {
    // Closed without OK at the start of a batch: nothing stored, asked again.
    Apply("Iso", "100");
    Apply("Iso", "100");
    // The state is still METADATA_IGNORE after the first question, so the same name is asked about
    // again.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Photheca()->GetCustomFieldId("Iso"), -1);

    answer = METADATA_ADD;
    Apply("Iso", "200");
    EXPECT_EQ(Value("Iso"), "200");
    EXPECT_EQ(Photheca()->GetCustomFieldType(Photheca()->GetCustomFieldId("Iso")),
              CUSTOM_FIELD_STRING_LIST);

    // "Add" held for one name only: Body is asked about again and goes by the new map to Camera.
    answer = METADATA_MAP;
    Apply("Body", "R5");
    EXPECT_EQ(Value("Camera"), "R5");

    // Short is still asked about and is the fifth question; its answer then covers Long without a
    // sixth.
    answer = METADATA_ADD_ALL;
    Apply("Short", wxString('x', 100));
    const size_t askedBefore = asked.size();
    // 100 characters still make a string list field, 101 make a memo field.
    Apply("Long", wxString('y', 101));
    EXPECT_EQ(asked.size(), askedBefore);
    EXPECT_EQ(Photheca()->GetCustomFieldType(Photheca()->GetCustomFieldId("Short")),
              CUSTOM_FIELD_STRING_LIST);
    EXPECT_EQ(Photheca()->GetCustomFieldType(Photheca()->GetCustomFieldId("Long")),
              CUSTOM_FIELD_MEMO);
    EXPECT_EQ(Photheca()->GetCustomFieldRType(Photheca()->GetCustomFieldId("Long")).Trim(), "A100");

    // Maps are looked at before this state and fields after it: Mapped reaches Camera and replaces
    // R5, while Make stays empty although its field exists.
    state = METADATA_IGNORE_ALL;
    Apply("Other", "v");
    Apply("Make", "Sony");  // ignore-all drops even a name with a field
    AddMap("Mapped", false, "Camera");
    Apply("Mapped", "kept");
    EXPECT_EQ(Photheca()->GetCustomFieldId("Other"), -1);
    EXPECT_EQ(Value("Make"), "");
    EXPECT_EQ(Value("Camera"), "kept");
    EXPECT_EQ(asked.size(), askedBefore);
}

INSTANTIATE_TEST_SUITE_P(Storages, MetaDataTest, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(StorageName(info.param));
                         });

}  // namespace
