// Journey 3: queries over the inserted pictures: a new view by a custom
// field (saved as a named query on the way), a new view by a keyword with
// non-ASCII letters, sorting that view, and a category set on its whole
// selection through the properties of multiple images.
#include "admin/image_prop_dialog.h"
#include "admin/image_properties.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include "journey_fixture.h"
#include "journey_query_steps.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/filedlg.h>

#include <memory>

namespace journeys {
namespace {

class Query : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!Passed("journey2")) GTEST_SKIP() << "builds on the pictures of journey 2";
    }
};

TEST_F(Query, ByCustomFieldAndKeywordSavedSortedAndCategorised) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* all = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(all, nullptr);
    ExpectGridShowsValues(all->GetGrid(), "the Photheca reopened");
    ptPhotheca* catalog = all->GetPhotheca();
    const std::string zoe = "Zoë Müller";
    // The expected size of both query views is counted by walking the whole set, independently of
    // the query code; an entry without info or without a Credit value is left out.
    const long byZoe = [&] {
        long count = 0;
        for (long i = 0; i < all->GetImageSet()->GetCount(); ++i) {
            std::unique_ptr<ptImageInfo> info(all->GetImageSet()->GetImageInfo(i));
            wxString value;
            if (info && info->GetCustomValue(catalog->GetCustomFieldId("Credit"), value) &&
                value.utf8_string() == zoe)
                ++count;
        }
        return count;
    }();
    // At least two, or the sort would have nothing to order and the properties dialog would not
    // open for multiple images.
    ASSERT_GT(byZoe, 1);
    {
        SCOPED_TRACE("a new category from the category tree's menu");
        m_dialogs.Add(EnterText(wxString::FromUTF8("Porträts")));
        Command(ID_ADD_CATEGORY);
        EXPECT_GT(catalog->GetCategoryId(wxString::FromUTF8("Porträts")), 0);
    }
    {
        SCOPED_TRACE("New View > Query by the custom field, saved on the way");
        // One command, two dialogs: the query's answer queues the one for the name itself, and
        // zero left afterwards shows that both came up.
        m_dialogs.Add(AskQuery(m_dialogs, "Credit", wxString::FromUTF8(zoe),
                               wxString::FromUTF8("Zoë's pictures")));
        Command(ID_NEW_VIEW_QUERY);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        ImageSetChildFrame* view = ActiveSetFrame();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view, all);
        EXPECT_EQ(view->GetImageSet()->GetCount(), byZoe);
        EXPECT_NE(catalog->GetQueryNames().Index(wxString::FromUTF8("Zoë's pictures")),
                  wxNOT_FOUND);
    }
    ImageSetChildFrame* byKeyword = nullptr;
    {
        SCOPED_TRACE("New View > Query by a keyword with non-ASCII letters, typed in capitals");
        all->Activate();
        Pump();
        m_dialogs.Add(AskQuery(m_dialogs, "Keyword", wxString::FromUTF8("MÜLLER")));
        Command(ID_NEW_VIEW_QUERY);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        byKeyword = ActiveSetFrame();
        ASSERT_NE(byKeyword, nullptr);
        // The same number is expected as for Credit, so the Ü typed in capitals has to match as
        // well as the ASCII letters.
        EXPECT_EQ(byKeyword->GetImageSet()->GetCount(), byZoe);
    }
    {
        SCOPED_TRACE("View > Sort by Datasize");
        // The 7 depends on the order of the sort commands; inserting one before Datasize would
        // pick another sort here.
        Command(ID_SORT_GENERAL_FIRST + 7);
        // Starts below zero so that the first entry passes; equal neighbours are allowed. Sizes
        // 900, 900, 1200 pass, 900 followed by 800 fails.
        long previous = -1;
        // Checked first, because an empty list would pass the loop without a comparison.
        ASSERT_EQ(static_cast<long>(byKeyword->GetShownIds().size()), byZoe);
        for (long id : byKeyword->GetShownIds()) {
            std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(id));
            ASSERT_TRUE(info);
            EXPECT_LE(previous, info->GetDataSize()) << "entry " << id;
            previous = info->GetDataSize();
        }
    }
    {
        SCOPED_TRACE("Select All, then the category on every selected entry");
        Command(wxID_SELECTALL);
        EXPECT_EQ(static_cast<long>(byKeyword->GetSelection().size()), byZoe);
        m_dialogs.Add(Later([](wxDialog* d) {
            auto* dialog = dynamic_cast<ImagePropDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the image properties expected";
            EXPECT_EQ(dialog->GetTitle(), "Image Properties: Multiple Images");
            // SetValue and Check send no events, so Ok has to take the choice from the state of
            // the boxes.
            dialog->GoverningBox(ID_IMAGEPROP_CATEGORIES)->SetValue(true);
            auto* categories = FindChild<wxCheckListBox>(dialog, ID_IMAGEPROP_CATEGORIES);
            ASSERT_NE(categories, nullptr);
            const int index = categories->FindString(wxString::FromUTF8("Porträts"));
            ASSERT_NE(index, wxNOT_FOUND);
            categories->Check(index);
            Press(dialog, wxID_OK);
        }));
        Command(ID_EDIT_IMAGE_PROPERTIES);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    CheckScreenshot("journey3");
    Stop();
    {
        SCOPED_TRACE("the saved query and the categories read by sqlite3");
        const std::string path = PathOf("studio.phx");
        // A single row: only the first query was given a name, the keyword query was not saved.
        EXPECT_EQ(SqliteQuery(path, "select desc from query"), "Zoë's pictures\n");
        EXPECT_EQ(SqliteQuery(path,
                              "select count(*) from category c join catdef d on d.catid = "
                              "c.catid where d.desc = 'Porträts'"),
                  std::to_string(byZoe) + "\n");
        // Counts pairs of category link and Credit value: equal to byZoe when each of these
        // pictures has one category; a second category on one of them would add one.
        EXPECT_EQ(SqliteQuery(path,
                              "select count(*) from category c join attrvalue v on v.imageid = "
                              "c.imageid join attr a on a.attrid = v.attrid where a.desc = "
                              "'Credit' and v.value = 'Zoë Müller'"),
                  std::to_string(byZoe) + "\n");
    }
    // EXPECT failures do not end the test, so the mark depends on HasFailure; a journey can ask
    // for it with Passed, as this one does for journey2.
    if (!HasFailure()) MarkPassed("journey3");
}

// The keyboard works in a query's view at once: Ctrl+O, pressed right after
// the view opened, opens the file chooser, and no key goes to a window that
// is not on the screen yet (which the toolkit reports as a critical, failing
// the journey).
TEST_F(Query, AShortcutWorksRightAfterAQueryViewOpens) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* all = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(all, nullptr);
    m_dialogs.Add(AskQuery(m_dialogs, "Credit", wxString::FromUTF8("Zoë Müller")));
    Command(ID_NEW_VIEW_QUERY);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    ImageSetChildFrame* view = ActiveSetFrame();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, all);
    bool chooser = false;
    // The answer returns the dialog's result at once, without driving its controls; Cancel keeps a
    // file from being opened.
    m_dialogs.Add([&chooser](wxDialog* dialog) {
        chooser = dynamic_cast<wxFileDialog*>(dialog) != nullptr;
        return static_cast<int>(wxID_CANCEL);
    });
    // No Pump before the key: it would give the new view time to appear and hide what is tested
    // here.
    UserKey('O', wxMOD_CONTROL);
    // Ends as soon as the answer is used; if no dialog comes, it gives up after 20 rounds with at
    // least 200 ms of waiting.
    for (int n = 0; n < 20 && m_dialogs.Left() != 0; ++n) {
        Pump();
        wxMilliSleep(10);
    }
    EXPECT_EQ(m_dialogs.Left(), 0u) << "Ctrl+O opened nothing in the new view";
    EXPECT_TRUE(chooser) << "Ctrl+O opened another dialog than the file chooser";
    // The answer refers to the local `chooser`, so an unused one must go before the test ends.
    m_dialogs.Clear();
    Stop();
}

}  // namespace
}  // namespace journeys
