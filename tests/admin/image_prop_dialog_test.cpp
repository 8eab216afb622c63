// The image properties dialog over real catalogs: each mode shows, edits,
// accepts and reads back; values that do not fit are refused at "Ok"; read-only
// catalogs take nothing; Skip and Cancel of the insert road.
#include "admin/image_prop_dialog.h"

#include "admin/edit_image_properties.h"
#include "foundation/datetime_ctrl.h"

#include "admin_fixture.h"
#include "tests/catalog/ndx_damage.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

using namespace admintest;

namespace {

// Control ids follow the field's position in the list, while catalog calls take the field's own id
// from c.attr. The two numbers are not interchangeable: a control is found with Custom(F_TITLE),
// its stored value with c.attr[F_TITLE].
int Custom(int field) {
    return ID_IMAGEPROP_CUSTOM_BASE + field;
}

}  // namespace

class ImagePropDialogTest : public ::testing::TestWithParam<Storage> {
protected:
    Catalog c{GetParam()};
};

// Three steps: the controls show the stored entry, the edits go from the controls to the record at
// Ok, and a fresh read after UpdateImage shows what the catalog really kept.
TEST_P(ImagePropDialogTest, SingleEntryShowsEditsAndReadsBack) {
    std::unique_ptr<ptImageInfo> record = c.Read(c.ids[0]);
    ImagePropDialog dialog(nullptr, record.get(), c.photheca.get(), nullptr, wxSize(64, 64),
                           nullptr, 0, nullptr);
    dialog.InitDialog();
    EXPECT_EQ("Image Properties:  img1.jpg", dialog.GetTitle());
    EXPECT_EQ("/pictures", Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_PATH)->GetValue());
    EXPECT_EQ("img1.jpg", Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_FILENAME)->GetValue());
    EXPECT_EQ("Title 1", Find<wxTextCtrl>(&dialog, Custom(F_TITLE))->GetValue());
    EXPECT_EQ("20200301000000", Find<kvDateTimeCtrl>(&dialog, Custom(F_SHOT))->GetValue());
    auto* place = Find<wxComboBox>(&dialog, Custom(F_PLACE));
    // ASSERT rather than EXPECT, since the GetString calls below need both items to exist.
    ASSERT_EQ(2u, place->GetCount());
    EXPECT_EQ("Bergen", place->GetString(0));
    EXPECT_EQ("Oslo", place->GetString(1));
    auto* categories = Find<wxCheckListBox>(&dialog, ID_IMAGEPROP_CATEGORIES);
    ASSERT_EQ(3u, categories->GetCount());
    EXPECT_EQ("alpha", categories->GetString(0)) << "sorted without case, trailing blanks off";
    EXPECT_EQ("beta", categories->GetString(1));
    EXPECT_EQ("Charlie", categories->GetString(2));
    // The ticks follow the sorted list and not the order in which the categories were added;
    // position 1 is beta, the category this entry is in.
    EXPECT_TRUE(categories->IsChecked(1));
    EXPECT_FALSE(categories->IsChecked(0));
    // In single mode nothing is switched off.
    wxUpdateUIEvent update(ID_IMAGEPROP_ROTATION);
    // The update event is made and sent by hand, so the test does not depend on idle processing.
    // GetSetEnabled tells whether a handler called Enable on the event at all, whichever way it
    // decided.
    update.SetEventObject(dialog.FindWindow(ID_IMAGEPROP_ROTATION));
    dialog.GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetSetEnabled());

    Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_PATH)->SetValue("/edited");
    Find<wxTextCtrl>(&dialog, Custom(F_TITLE))->SetValue("New title");
    place->SetValue(wxString(L"Troms\u00f8"));
    Find<wxTextCtrl>(&dialog, Custom(F_RATING))->SetValue("42");
    Find<wxTextCtrl>(&dialog, Custom(F_NOTES))->SetValue("line one\nline two");
    // Positions in the sorted list: 1 takes the entry out of beta, 2 puts it into Charlie, as the
    // category checks at the end expect.
    categories->Check(1, false);
    categories->Check(2, true);
    // The position in the rotation list is itself the stored value: selection 2 reads back as
    // GetThumbRotation() 2.
    Find<wxComboBox>(&dialog, ID_IMAGEPROP_ROTATION)->SetSelection(2);
    Press(&dialog, wxID_OK);
    ASSERT_EQ(wxID_OK, dialog.GetReturnCode());

    // The record was changed by Ok, the catalog was not; without this call the read below would
    // return the old entry.
    ASSERT_TRUE(c.photheca->UpdateImage(record.get())) << c.photheca->GetLastErrorText();
    std::unique_ptr<ptImageInfo> back = c.Read(c.ids[0]);
    EXPECT_EQ("/edited", T(back->GetPath()));
    EXPECT_EQ("img1.jpg", T(back->GetFilename()));
    EXPECT_EQ(2, back->GetThumbRotation());
    EXPECT_EQ("New title", c.Value(c.ids[0], F_TITLE));
    EXPECT_EQ(wxString(L"Troms\u00f8"), c.Value(c.ids[0], F_PLACE));
    EXPECT_EQ("42", c.Value(c.ids[0], F_RATING).Trim(false));
    EXPECT_EQ("line one\nline two", c.Value(c.ids[0], F_NOTES));
    // The shot date was shown but not edited, and must come through the write unchanged.
    EXPECT_EQ("20200301000000", c.Value(c.ids[0], F_SHOT));
    // An empty time stays empty: the present the control showed is not stored.
    EXPECT_EQ("", c.Value(c.ids[0], F_CLOCK));
    EXPECT_EQ("", c.Value(c.ids[0], F_STAMP));
    EXPECT_FALSE(back->IsInCategory(c.catBeta));
    EXPECT_TRUE(back->IsInCategory(c.catCharlie));
    // The returned array belongs to the caller, hence the unique_ptr.
    std::unique_ptr<wxArrayString> choices(c.photheca->GetCustomFieldChoices(c.attr[F_PLACE]));
    EXPECT_NE(wxNOT_FOUND, choices->Index(wxString(L"Troms\u00f8")))
        << "a new String List value is a choice";
}

// Every way out of the dialog other than an accepted Ok must leave the record as it was read,
// including edits that were good in themselves.
TEST_P(ImagePropDialogTest, CancelAndRefusedValuesLeaveTheRecordUntouched) {
    const struct {
        int id;
        wxString text;
        const char* message;  // a fragment of the logged error
        bool xbaseOnly;
    } cases[] = {
        {Custom(F_RATING), "200", "Number must be between", false},
        // Four-byte letters: more bytes than the XBase file name field holds (200). A
        // custom text of its field's 40 characters always fits its 254 bytes.
        {ID_IMAGEPROP_FILENAME, wxString(wxUniChar(0x1F600), 60), "'Filename'", true},
    };
    for (const auto& k : cases) {
        // The file name has 60 characters, under the control's limit of 100, but takes 60 x 4 =
        // 240 bytes, over the 200 the XBase field holds. SQL has no such byte limit, so there is
        // nothing to refuse.
        if (k.xbaseOnly && GetParam() != XBASE) continue;
        std::unique_ptr<ptImageInfo> record = c.Read(c.ids[1]);
        ImagePropDialog dialog(nullptr, record.get(), c.photheca.get(), nullptr, wxSize(64, 64),
                               nullptr, 0, nullptr);
        dialog.InitDialog();
        // A good edit made beside the bad one. It must not reach the record either, so the dialog
        // has to check every field before it writes the first; a write as it goes would leave
        // "/changed" behind.
        Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_PATH)->SetValue("/changed");
        Find<wxTextCtrl>(&dialog, k.id)->SetValue(k.text);
        lvtest::LogCapture log;
        Press(&dialog, wxID_OK);
        EXPECT_EQ(0, dialog.GetReturnCode()) << k.message << ": the dialog stays open";
        EXPECT_TRUE(log.Mentions(k.message)) << k.message;
        EXPECT_EQ("/pictures", T(record->GetPath())) << k.message;
        wxString title;
        record->GetCustomValue(c.attr[F_TITLE], title);
        // Trim(true) strips the right side, where a stored text may be padded with blanks.
        EXPECT_EQ("Title 2", title.Trim(true));
    }
    std::unique_ptr<ptImageInfo> record = c.Read(c.ids[1]);
    {
        ImagePropDialog dialog(nullptr, record.get(), c.photheca.get(), nullptr, wxSize(64, 64),
                               nullptr, 0, nullptr);
        dialog.InitDialog();
        Find<wxTextCtrl>(&dialog, ID_IMAGEPROP_PATH)->SetValue("/changed");
        Press(&dialog, wxID_CANCEL);
    }
    // Looked at after the dialog is destroyed, so closing it has written nothing to the record
    // either.
    EXPECT_EQ("/pictures", T(record->GetPath()));
}

// Each change has its own box. The test ticks some boxes and fills in other fields without ticking
// theirs; only the ticked ones may reach the entries.
TEST_P(ImagePropDialogTest, MultipleEntriesTakeOnlyTheTickedChanges) {
    wxArrayLong ids;
    for (long id : c.ids) ids.Add(id);
    // The script acts as the user when EditImageProperties shows its dialog, and counts the
    // dialogs in script.shown. It has to exist before that call, or nobody would answer the
    // dialog.
    DialogScript script([&](wxDialog* d) {
        auto* dialog = dynamic_cast<ImagePropDialog*>(d);
        EXPECT_EQ("Image Properties: Multiple Images", dialog->GetTitle());
        // Multiple mode has no file name control; each entry keeps its own name, as the loop at
        // the end checks.
        EXPECT_EQ(nullptr, dialog->FindWindow(ID_IMAGEPROP_FILENAME));
        EXPECT_EQ("", Find<wxTextCtrl>(dialog, Custom(F_TITLE))->GetValue()) << "no entry's value";
        // The path field follows its change box.
        wxUpdateUIEvent off(ID_IMAGEPROP_PATH);
        off.SetEventObject(dialog->FindWindow(ID_IMAGEPROP_PATH));
        dialog->GetEventHandler()->ProcessEvent(off);
        // Both halves are needed: GetEnabled() is also false on an event that no handler touched,
        // so GetSetEnabled() must show that the dialog really decided to switch the control off.
        EXPECT_TRUE(off.GetSetEnabled() && !off.GetEnabled());
        dialog->GoverningBox(ID_IMAGEPROP_PATH)->SetValue(true);
        wxUpdateUIEvent on(ID_IMAGEPROP_PATH);
        on.SetEventObject(dialog->FindWindow(ID_IMAGEPROP_PATH));
        dialog->GetEventHandler()->ProcessEvent(on);
        EXPECT_TRUE(on.GetSetEnabled() && on.GetEnabled());

        Find<wxTextCtrl>(dialog, ID_IMAGEPROP_PATH)->SetValue("/multi");
        // Typed with the volume's box left off, so this text must be dropped and the volume stay
        // empty.
        Find<wxTextCtrl>(dialog, ID_IMAGEPROP_VOLUME)->SetValue("not ticked");
        dialog->GoverningBox(Custom(F_TITLE))->SetValue(true);
        Find<wxTextCtrl>(dialog, Custom(F_TITLE))->SetValue("Same");
        Find<wxTextCtrl>(dialog, Custom(F_NOTES))->SetValue("not ticked either");
        // The list of categories to add has its box ticked, the list to remove has not. Alpha is
        // therefore added, while the tick on beta in the second list has no effect and the entries
        // stay in beta.
        dialog->GoverningBox(ID_IMAGEPROP_CATEGORIES)->SetValue(true);
        Find<wxCheckListBox>(dialog, ID_IMAGEPROP_CATEGORIES)->Check(0);         // alpha
        Find<wxCheckListBox>(dialog, ID_IMAGEPROP_REMOVE_CATEGORIES)->Check(1);  // box off
        Press(dialog, wxID_OK);
        return dialog->GetReturnCode();
    });
    // Here the function reads and stores the entries itself, unlike the single dialog above, where
    // the test calls UpdateImage.
    EXPECT_TRUE(EditImageProperties(nullptr, c.photheca.get(), nullptr, wxSize(64, 64), ids));
    EXPECT_EQ(1, script.shown);
    for (long id : c.ids) {
        std::unique_ptr<ptImageInfo> info = c.Read(id);
        EXPECT_EQ("/multi", T(info->GetPath()));
        EXPECT_EQ("", T(info->GetVolume()));
        EXPECT_EQ(wxString::Format("img%ld.jpg", id), T(info->GetFilename()));
        EXPECT_EQ("Same", c.Value(id, F_TITLE));
        EXPECT_EQ("", c.Value(id, F_NOTES));
        EXPECT_EQ("20200301000000", c.Value(id, F_SHOT)) << "an unticked date is kept";
        EXPECT_TRUE(info->IsInCategory(c.catAlpha));
        EXPECT_TRUE(info->IsInCategory(c.catBeta));
    }
}

// The defaults belong to no image, so the dialog has no path control; what it does offer is stored
// by the call itself and read back through GetDefaultImageInfo.
TEST_P(ImagePropDialogTest, DefaultsEditOnlyRotationCustomValuesAndCategories) {
    DialogScript script([&](wxDialog* d) {
        EXPECT_EQ("Image Properties: Defaults", d->GetTitle());
        EXPECT_EQ(nullptr, d->FindWindow(ID_IMAGEPROP_PATH));
        Find<wxComboBox>(d, ID_IMAGEPROP_ROTATION)->SetSelection(1);
        Find<wxTextCtrl>(d, Custom(F_TITLE))->SetValue("Default title");
        // Position 2 of the sorted list is Charlie.
        Find<wxCheckListBox>(d, ID_IMAGEPROP_CATEGORIES)->Check(2);
        // Page keys.
        wxCommandEvent key(wxEVT_MENU, ID_PAGE_CATEGORIES);
        d->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(2, dynamic_cast<ImagePropDialog*>(d)->GetNotebook()->GetSelection());
        Press(d, wxID_OK);
        return d->GetReturnCode();
    });
    EXPECT_TRUE(EditCatalogDefaultImageProperties(nullptr, c.photheca.get()));
    std::unique_ptr<ptImageInfo> defaults(c.photheca->GetDefaultImageInfo());
    EXPECT_EQ(1, defaults->GetThumbRotation());
    EXPECT_TRUE(defaults->IsInCategory(c.catCharlie));
    wxString title;
    defaults->GetCustomValue(c.attr[F_TITLE], title);
    EXPECT_EQ("Default title", title.Trim(true));
}

TEST_P(ImagePropDialogTest, InsertRoadSkipAndCancelWriteNothing) {
    // The casts give the three ids one type; a braced list in a range for cannot be deduced from
    // differing enum types.
    for (int button : {int(ID_IMAGEPROP_SKIP), int(wxID_CANCEL), int(wxID_OK)}) {
        // The record is read again for each button, so the path starts as "/pictures" each time.
        std::unique_ptr<ptImageInfo> record = c.Read(c.ids[2]);
        DialogScript script([&](wxDialog* d) {
            EXPECT_EQ("Skip this Image", d->FindWindow(ID_IMAGEPROP_SKIP)->GetLabel());
            EXPECT_EQ("Cancel Insert", d->FindWindow(wxID_CANCEL)->GetLabel());
            Find<wxTextCtrl>(d, ID_IMAGEPROP_PATH)->SetValue("/insert");
            Press(d, button);
            return d->GetReturnCode();
        });
        const int result = EditInsertedImageProperties(nullptr, c.photheca.get(), nullptr,
                                                       wxSize(64, 64), record.get(), nullptr);
        // The caller gets the pressed button's id and not just yes or no, because it has to tell
        // skipping one image from ending the whole insert.
        EXPECT_EQ(button, result);
        EXPECT_EQ(button == wxID_OK ? "/insert" : "/pictures", T(record->GetPath())) << button;
    }
}

INSTANTIATE_TEST_SUITE_P(BothStorages, ImagePropDialogTest, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(StorageName(info.param));
                         });

// Stands outside the storage fixture and runs on SQL alone, as it needs users, rights and a login
// before the dialog is opened.
TEST(ImagePropDialogReadOnly, ShowsEverythingAndWritesNothing) {
    Catalog c(SQL);
    // The order matters: the user and its rights are set up while the catalog can still be
    // changed. Once the viewer is logged in, IsReadOnly() holds and nothing more can be set up.
    ASSERT_TRUE(c.photheca->SetUserPassword("Administrator", "secret"));
    ASSERT_TRUE(c.photheca->AddUser("viewer", "look"));
    ASSERT_TRUE(c.photheca->SetUserPerms("viewer", PERM_READ));
    ASSERT_TRUE(c.photheca->SetLoginRequired(true));
    ASSERT_TRUE(c.photheca->LoginUser("viewer", "look")) << c.photheca->GetLastErrorText();
    ASSERT_TRUE(c.photheca->IsReadOnly());

    wxArrayLong ids;
    ids.Add(c.ids[0]);
    ids.Add(c.ids[1]);
    DialogScript script([&](wxDialog* d) {
        // The flags must equal IMAGEPROP_READONLY exactly: although two ids are passed, the
        // multiple flag must not be set.
        EXPECT_EQ(IMAGEPROP_READONLY, dynamic_cast<ImagePropDialog*>(d)->GetFlags())
            << "several entries of a read-only catalog: the first, read-only";
        auto* path = Find<wxTextCtrl>(d, ID_IMAGEPROP_PATH);
        EXPECT_EQ("/pictures", path->GetValue());
        EXPECT_FALSE(path->IsEditable());
        EXPECT_FALSE(Find<wxTextCtrl>(d, Custom(F_TITLE))->IsEditable());
        wxUpdateUIEvent update(Custom(F_PLACE));
        update.SetEventObject(d->FindWindow(Custom(F_PLACE)));
        d->GetEventHandler()->ProcessEvent(update);
        // Text fields are made read-only by style and keep their enabled state, but other controls
        // such as this combo box are switched off through the update event.
        EXPECT_TRUE(update.GetSetEnabled() && !update.GetEnabled());
        // SetValue works from code even on a field the user cannot edit. Ok is thus pressed with
        // changed values in the controls, and must still write none of them.
        path->SetValue("/not/written");
        Find<wxComboBox>(d, Custom(F_PLACE))->SetValue("Nowhere");
        Press(d, wxID_OK);
        return d->GetReturnCode();
    });
    // False although Ok was pressed, since nothing was changed.
    EXPECT_FALSE(EditImageProperties(nullptr, c.photheca.get(), nullptr, wxSize(64, 64), ids));
    EXPECT_EQ(1, script.shown);
    c.photheca->LoginUser("Administrator", "secret");
    EXPECT_EQ("/pictures", T(c.Read(c.ids[0])->GetPath()));
    // An accepted new value would have joined the field's choices, as it does in the single mode
    // test, so the list is checked besides the entry.
    std::unique_ptr<wxArrayString> choices(c.photheca->GetCustomFieldChoices(c.attr[F_PLACE]));
    EXPECT_EQ(wxNOT_FOUND, choices->Index("Nowhere"));
}

// An entry whose categories cannot be read (its Photheca's index of categories by entry
// has a damaged leaf between its first and its last, which the open does not read) is
// not shown in the dialog: Ok there would store it without them. Nothing is written.
TEST(ImagePropDialogDamagedIndex, AnEntryWhoseCategoriesCannotBeReadIsNeitherShownNorStored) {
    // Builds its own catalog instead of using the fixture's, because three entries would fit in
    // one index node and leave no inner leaf to damage.
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File("dmg.phb");
    {
        // The block closes this catalog before its files are edited, so no cached page can
        // overwrite the damage later.
        xbPhotheca catalog;
        ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        const long category = catalog.AddCategory("Harbour", 0);
        // A thousand entries make the index by entry grow past one node. All are in the same
        // category, so each has a key there.
        for (long n = 1; n <= 1000; ++n) {
            auto* cats = new wxArrayLong;
            cats->Add(category);
            std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
                0, wxString::Format("h%ld.jpg", n), "/p", "", 34, 640, 480, 1000, 0,
                wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(), wxDateTime::Now(),
                new CustomValueArray, cats));
            ASSERT_TRUE(catalog.AddImage(record.get(), nullptr, nullptr));
        }
    }
    ndxdamage::IndexFile byEntry(dir.File("dmg_category1.ndx"));
    const std::uint32_t leaf = byEntry.Middle(ndxdamage::kToLeaf);
    // In an index of a single node the leaf would be the root, and the damage would no longer be
    // one that the open passes by.
    ASSERT_NE(leaf, byEntry.Root());
    // Takes the entry from the middle key of the leaf, whose first ten characters are the entry's
    // id. This must come before the damage, while the leaf's keys can still be counted and read.
    const long id = std::atol(byEntry.Key(leaf, byEntry.Keys(leaf) / 2).substr(0, 10).c_str());
    ndxdamage::Put32(byEntry.bytes, byEntry.Node(leaf), 0x6B6B6B6Bu);
    byEntry.Save();
    // The snapshot is taken after the damage, so the comparison at the end shows only what opening
    // and editing did to the files.
    std::vector<std::pair<std::string, std::string>> before;
    for (const char* table : {"dmg_imageinfo.dbf", "dmg_category.dbf", "dmg_fulltext.dbf",
                              "dmg_attrvalue.dbf", "dmg_category1.ndx"})
        before.push_back({table, lvtest::ReadFile(dir.File(table))});

    xbPhotheca catalog;
    ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
    // No dialog is expected. If one did appear, this would press Ok, the very step that could
    // store the entry without its categories, and script.shown would count it.
    DialogScript script([&](wxDialog* d) {
        Press(d, wxID_OK);
        return d->GetReturnCode();
    });
    wxArrayLong ids;
    ids.Add(id);
    lvtest::LogCapture log;
    EXPECT_FALSE(EditImageProperties(nullptr, &catalog, nullptr, wxSize(64, 64), ids));
    EXPECT_EQ(0, script.shown) << "the dialog showed entry " << id;
    EXPECT_TRUE(log.Mentions("dmg_category1.ndx")) << "the damaged index is named";
    // Closed before the files are compared, so that any write still held back would have reached
    // them.
    catalog.Close();
    for (const auto& file : before)
        EXPECT_TRUE(
            ndxdamage::UnchangedButMarked(file.second, lvtest::ReadFile(dir.File(file.first))))
            << file.first << " was written";
}
