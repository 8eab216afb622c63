// The image properties logic: shown texts, the enabling table, the field-fit
// check and the multiple-images write with a failing entry.
#include "admin/image_properties.h"

#include "admin_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace admintest;

// The size is shown as an unsigned count: a negative long is taken as a 32-bit number that wrapped
// round.
TEST(ImagePropTexts, DataSizeShowsSeparatorsAndMegabytesUnsigned) {
    const struct {
        long size;
        const char* text;
    } cases[] = {
        {0, "0 bytes (0.00MB)"},
        {1234, "1,234 bytes (0.00MB)"},
        {1048576, "1,048,576 bytes (1.00MB)"},
        {3000000000L, "3,000,000,000 bytes (2861.02MB)"},
        // An older catalog's 32-bit count of a 3 GB file, read back negative.
        {-1294967296L, "3,000,000,000 bytes (2861.02MB)"},
    };
    // The last case traced: -1294967296 + 4294967296 = 3000000000 bytes, and divided by 1048576
    // that is 2861.02 MB. The 1,234 bytes come to 0.0012 MB and show as 0.00.
    for (const auto& c : cases) EXPECT_EQ(c.text, FormatImageDataSize(c.size)) << c.size;
    // Ids are padded with zeros to ten digits; the failure message of a multiple write uses the
    // same form.
    EXPECT_EQ("0000000042", FormatImageId(42));
}

TEST(ImagePropTexts, CalendarDateIsTheClassicFormOrEmptyOutsideItsRange) {
    const char* previous = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    // The text is in local time, so the zone is fixed to UTC to give the same result on every
    // machine; tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ("Wed Jan 02 02:03:55 1980",
              FormatCalendarDate(wxDateTime(static_cast<time_t>(315626635))));
    EXPECT_EQ("", FormatCalendarDate(wxInvalidDateTime));
    // A wxLongLong is taken as milliseconds, so this is one second before 1970, just under the
    // range.
    EXPECT_EQ("", FormatCalendarDate(wxDateTime(wxLongLong(-1000))));
    // 2147483647 is the largest signed 32-bit count of seconds, and already counts as outside. One
    // second less, checked next, is the last moment that gives a text.
    EXPECT_EQ("", FormatCalendarDate(wxDateTime(wxLongLong(2147483647LL * 1000))));
    EXPECT_EQ("Tue Jan 19 03:14:06 2038",
              FormatCalendarDate(wxDateTime(wxLongLong(2147483646LL * 1000))));
    // Restores the zone for the tests that follow, telling an unset TZ from an empty one. The
    // checks above are EXPECTs, which do not leave the function, so a failed one cannot skip this
    // step.
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ImagePropEnablingTable, ModesBoxesAndTextControls) {
    using E = ImagePropEnabling;
    const int M = IMAGEPROP_MULTIPLE, R = IMAGEPROP_READONLY;
    // `ticked` is the state of the control's change box, which counts only in multiple mode;
    // `text` says whether the control is a text field, which counts only in read-only mode.
    const struct {
        int flags, id;
        bool ticked, text;
        E expected;
    } cases[] = {
        // Single, editable: nothing is ever touched.
        {0, ID_IMAGEPROP_PATH, false, true, E::Untouched},
        {0, ID_IMAGEPROP_BROWSE, false, false, E::Untouched},
        {0, ID_IMAGEPROP_ROTATION, false, false, E::Untouched},
        {0, ID_IMAGEPROP_CATEGORIES, false, false, E::Untouched},
        {0, ID_IMAGEPROP_CUSTOM_BASE, false, false, E::Untouched},
        // Read-only: text fields keep their state (read-only by style), the rest go off.
        {R, ID_IMAGEPROP_PATH, false, true, E::Untouched},
        {R, ID_IMAGEPROP_VOLUME, false, true, E::Untouched},
        {R, ID_IMAGEPROP_BROWSE, false, false, E::Disable},
        {R, ID_IMAGEPROP_ROTATION, false, false, E::Disable},
        {R, ID_IMAGEPROP_CATEGORIES, false, false, E::Disable},
        {R, ID_IMAGEPROP_CUSTOM_BASE + 1, false, false, E::Disable},
        {R, ID_IMAGEPROP_CUSTOM_BASE + 2, false, true, E::Untouched},
        // Multiple: every control follows its change box.
        {M, ID_IMAGEPROP_PATH, false, true, E::Disable},
        {M, ID_IMAGEPROP_PATH, true, true, E::Enable},
        {M, ID_IMAGEPROP_BROWSE, true, false, E::Enable},
        {M, ID_IMAGEPROP_VOLUME, false, true, E::Disable},
        {M, ID_IMAGEPROP_ROTATION, true, false, E::Enable},
        {M, ID_IMAGEPROP_CATEGORIES, false, false, E::Disable},
        {M, ID_IMAGEPROP_REMOVE_CATEGORIES, true, false, E::Enable},
        {M, ID_IMAGEPROP_CUSTOM_BASE + 2, false, true, E::Disable},
        {M, ID_IMAGEPROP_CUSTOM_BASE + 2, true, true, E::Enable},
        {M | R, ID_IMAGEPROP_ROTATION, true, false, E::Enable},
        // Ids past the custom fields and unknown ids are never touched.
        {M, ID_IMAGEPROP_CUSTOM_BASE + 3, false, false, E::Untouched},
        {R, 5100, false, false, E::Untouched},
    };
    // The 3 is the number of custom fields, so the ids from base + 0 to base + 2 are custom
    // controls and base + 3 is the first one past them. With both flags set, multiple mode
    // decides: the ticked rotation is enabled.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ImagePropEnablingFor(c.flags, c.id, 3, c.ticked, c.text))
            << "flags " << c.flags << " id " << c.id << " ticked " << c.ticked;
}

// Holds no catalog of its own; each test builds one from GetParam().
class ImagePropStorage : public ::testing::TestWithParam<Storage> {};

// The check counts bytes as stored, not characters, so the same text can fit in one storage and
// not in the other.
TEST_P(ImagePropStorage, FieldFitCountsTheStoragesBytes) {
    Catalog c(GetParam());
    // 70 characters, 280 bytes in UTF-8: more than any text field of a UTF-8 XBase
    // catalog holds (file names 200 bytes, values 254).
    const wxString wide(wxUniChar(0x1F600), 70);
    const bool xbase = GetParam() == XBASE;
    // 254 one-byte letters are accepted in both storages.
    EXPECT_EQ("", CheckFieldFits(c.photheca.get(), FIELD_PATH, "Path", wxString('a', 254)));
    EXPECT_EQ("", CheckFieldFits(c.photheca.get(), FIELD_FILENAME, "Filename", wxString('a', 50)));
    // Trailing blanks (the stored form's padding) do not count.
    EXPECT_EQ("", CheckFieldFits(c.photheca.get(), FIELD_FILENAME, "Filename",
                                 wxString('a', 50) + wxString(' ', 50)));
    const wxString tooLong = CheckFieldFits(c.photheca.get(), FIELD_FILENAME, "Filename", wide);
    // Fields are named here by the base plus the attribute id from c.attr, not by their position
    // as the dialog's control ids are.
    const wxString title =
        CheckFieldFits(c.photheca.get(),
                       CUSTOM_FIELD_INDEX_BASE + static_cast<int>(c.attr[F_TITLE]), "Title", wide);
    // Notes takes 5000 characters in both storages, far over the 254 bytes of an ordinary XBase
    // value.
    const wxString memo = CheckFieldFits(
        c.photheca.get(), CUSTOM_FIELD_INDEX_BASE + static_cast<int>(c.attr[F_NOTES]), "Notes",
        wxString('m', 5000));
    EXPECT_EQ("", memo);
    // The text takes 70 x 4 = 280 bytes, over both the 200 of the file name and the 254 of the
    // title; SQL accepts it for both.
    if (xbase) {
        EXPECT_EQ("The value of 'Filename' is too long for the Photheca: the field holds 200 bytes",
                  tooLong);
        EXPECT_TRUE(title.Contains("'Title'")) << title;
        EXPECT_TRUE(title.Contains("254 bytes")) << title;
    } else {
        EXPECT_EQ("", tooLong);
        EXPECT_EQ("", title);
    }
}

// One template record carries the new values and `changes` says which of them to copy. A failing
// entry must not stop the ones after it.
TEST_P(ImagePropStorage, MultipleWriteNamesTheFailedEntryAndKeepsTheOthers) {
    Catalog c(GetParam());
    std::unique_ptr<ptImageInfo> tmpl = c.Read(c.ids[0]);
    std::unique_ptr<CustomFieldDefArray> fields(c.photheca->GetCustomFields());
    tmpl->SetPath("/new/place");
    // The volume and the place are set in the template but not flagged below, so they must not
    // reach any entry.
    tmpl->SetVolume("VOL");
    tmpl->SetCustomValue(c.attr[F_TITLE], "Shared title");
    tmpl->SetCustomValue(c.attr[F_PLACE], "Oslo");
    ImagePropChanges changes(F_COUNT);
    changes.changePath = true;
    // Indexed by the field's position, while the template's values are set by attribute id.
    changes.changeCustom[F_TITLE] = true;
    changes.addCategories.Add(c.catAlpha);
    changes.removeCategories.Add(c.catBeta);
    // The failure comes after the storage wrote the entry: what the storage can
    // undo (SQL), it must undo.
    c.failing(c.ids[1], true);

    wxArrayLong ids;
    for (long id : c.ids) ids.Add(id);
    ids.Add(999);  // no such entry: passed over
    wxArrayString failures;
    // False as soon as one entry fails, although the first and the third are written.
    EXPECT_FALSE(ApplyImagePropChanges(c.photheca.get(), *tmpl, *fields, changes, ids, &failures));
    // Just one failure: the unknown id 999 is not reported as one.
    ASSERT_EQ(1u, failures.GetCount());
    EXPECT_EQ("Image 0000000002 was not changed: injected failure", failures[0]);

    // The failing entry lies between these two, so the third shows that the loop went on after the
    // failure.
    for (long id : {c.ids[0], c.ids[2]}) {
        std::unique_ptr<ptImageInfo> info = c.Read(id);
        EXPECT_EQ("/new/place", T(info->GetPath()));
        EXPECT_EQ("", T(info->GetVolume())) << "the volume was not flagged";
        EXPECT_EQ("Shared title", c.Value(id, F_TITLE));
        EXPECT_EQ("", c.Value(id, F_PLACE)) << "the place was not flagged";
        EXPECT_TRUE(info->IsInCategory(c.catAlpha));
        EXPECT_FALSE(info->IsInCategory(c.catBeta));
        // The template was read from the first entry and holds img1.jpg; the third entry must
        // still be img3.jpg.
        EXPECT_EQ(wxString::Format("img%ld.jpg", id), T(info->GetFilename()));
    }
    // Checked for SQL only, where a rollback takes back what was already written; for XBase the
    // test expects nothing about the failed entry's state.
    if (GetParam() == SQL) {
        std::unique_ptr<ptImageInfo> failed = c.Read(c.ids[1]);
        EXPECT_EQ("/pictures", T(failed->GetPath())) << "the failed entry's write was rolled back";
        EXPECT_EQ("Title 2", c.Value(c.ids[1], F_TITLE));
        EXPECT_TRUE(failed->IsInCategory(c.catBeta));
    }
}

// The storage's name becomes the end of the test's name; gtest takes only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(BothStorages, ImagePropStorage, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(StorageName(info.param));
                         });
