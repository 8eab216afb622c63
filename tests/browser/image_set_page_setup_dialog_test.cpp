// The contact-sheet page setup dialog over a real catalog: what it shows from
// the stores, the order in which Ok reports faults, what Ok stores where, and
// that Cancel stores nothing.
#include "browser/image_set_page_setup_dialog.h"

#include "browser/image_set_page_settings.h"
#include "browser/select_fields_dialog.h"
#include "catalog/xb_photheca.h"

#include "dialog_expect.h"
#include "frame_fixture.h"
#include "screen_helpers.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/fileconf.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace lvtest {
namespace {

// Reports read-only whatever the file itself allows, so the read-only path can be taken with a
// catalog that MakeCatalog has just written. Only the last test uses it.
class ReadOnlyXb : public xbPhotheca {
public:
    bool IsReadOnly() override { return true; }
};

// Both catalogs are created with no entries, and only Family.phb is opened here; Other.phb waits
// for the read-only test. The dialog is handed a catalog but no config object, so the fixture
// makes its own wxFileConfig the global one, where tests can plant values and look for what Ok
// wrote.
class PageSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeCatalog(Storage::XBase, m_dir.File("Family.phb"), 0));
        ASSERT_TRUE(MakeCatalog(Storage::XBase, m_dir.File("Other.phb"), 0));
        ASSERT_TRUE(m_catalog.Open(m_dir.File("Family.phb")));
        m_config = std::make_unique<wxFileConfig>(wxString(), wxString(), m_dir.File("c.ini"),
                                                  wxString(), wxCONFIG_USE_LOCAL_FILE);
        // Set returns the object that was global before and takes no ownership of the new one,
        // which stays with m_config.
        m_previous = wxConfigBase::Set(m_config.get());
    }
    // Runs before the members are destroyed, so the global pointer no longer refers to m_config's
    // object when that is deleted.
    void TearDown() override { wxConfigBase::Set(m_previous); }

    // Sends the button event straight to the dialog and handles it before returning, so the result
    // can be checked on the next line without an event loop. The dialog is not modal here, so Ok
    // and Cancel show up in GetReturnCode.
    static void Press(wxWindow* dialog, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->ProcessWindowEvent(click);
    }
    // Asks the dialog's update handler for its decision instead of waiting for idle time.
    // GetSetEnabled says that a handler decided at all, GetEnabled what it decided; the control
    // itself is not touched.
    static bool StartPageEnabled(PageSetupDialog& dialog) {
        wxUpdateUIEvent update(ID_PAGE_SETUP_START_PAGE);
        update.SetEventObject(dialog.GetStartPageField());
        dialog.GetEventHandler()->ProcessEvent(update);
        return update.GetSetEnabled() && update.GetEnabled();
    }
    // Reads the boxes in enum order, which relies on LayoutField counting up from 0 to
    // LAYOUT_COUNT. The defaults come out as four margins, then rows, columns and padding.
    static std::vector<wxString> Layout(PageSetupDialog& dialog) {
        std::vector<wxString> texts;
        for (int i = 0; i < PageSetupDialog::LAYOUT_COUNT; ++i)
            texts.push_back(
                dialog.GetLayoutField(static_cast<PageSetupDialog::LayoutField>(i))->GetValue());
        return texts;
    }

    // Declared first and so destroyed last: the config and the catalog, whose files lie in this
    // folder, are gone before it is.
    ScopedTempDir m_dir;
    xbPhotheca m_catalog;
    std::unique_ptr<wxFileConfig> m_config;
    wxConfigBase* m_previous = nullptr;
};

TEST_F(PageSetupDialogTest, ShowsTheDefaultsAndThePageNumberFieldFollowsItsBox) {
    PageSetupDialog dialog(nullptr, &m_catalog);
    // The dialog is not shown in this test, so the step that fills the controls is called by hand.
    dialog.InitDialog();
    EXPECT_EQ(Layout(dialog),
              (std::vector<wxString>{"0.5", "0.5", "0.5", "0.5", "5", "4", "0.125"}));
    EXPECT_EQ("", dialog.GetHeaderField()->GetValue());
    EXPECT_EQ("", dialog.GetFooterField()->GetValue());
    EXPECT_EQ("1", dialog.GetStartPageField()->GetValue());
    EXPECT_FALSE(dialog.GetPageNumbersBox()->GetValue());
    EXPECT_TRUE(dialog.GetThumbnailsBox()->GetValue());
    EXPECT_FALSE(dialog.GetSaveDefaultBox()->GetValue());
    EXPECT_EQ(10, dialog.GetSettings().Font.GetPointSize());
    EXPECT_FALSE(StartPageEnabled(dialog));
    dialog.GetPageNumbersBox()->SetValue(true);
    EXPECT_TRUE(StartPageEnabled(dialog));

    // A stored third of an inch shows with six significant digits.
    m_catalog.WriteConfig("/ImageSetPrintout/LMargin", "0.333333333");
    // The first dialog filled its boxes before the write, so a second one is needed to read the
    // stored margin.
    PageSetupDialog again(nullptr, &m_catalog);
    again.InitDialog();
    EXPECT_EQ("0.333333", again.GetLayoutField(PageSetupDialog::LEFT)->GetValue());
}

// Shown, each inches box shows its value whole: the default padding "0.125"
// and a stored margin of "0.0625" as much as "0.5".
TEST_F(PageSetupDialogTest, InchesBoxesShowTheirValuesWhole) {
    // Planted in the config, not in the catalog: with no margin of its own, the catalog lets this
    // value through to the box.
    m_config->Write("/ImageSetPrintout/LMargin", "0.0625");
    PageSetupDialog dialog(nullptr, &m_catalog);
    dialog.InitDialog();
    dialog.Show();
    Pump();
    const PageSetupDialog::LayoutField inches[] = {PageSetupDialog::LEFT, PageSetupDialog::RIGHT,
                                                   PageSetupDialog::TOP, PageSetupDialog::BOTTOM,
                                                   PageSetupDialog::PADDING};
    for (PageSetupDialog::LayoutField which : inches) {
        wxTextCtrl* box = dialog.GetLayoutField(which);
        SCOPED_TRACE(box->GetValue().utf8_string());
        // GetSizeFromTextSize adds the control's own borders to the pixel width of the text, so
        // the box must hold the text and its frame together.
        EXPECT_GE(box->GetSize().x,
                  box->GetSizeFromTextSize(box->GetTextExtent(box->GetValue()).x).x);
        // A floor for short values: "0.5" alone would pass the check above in a very narrow box.
        EXPECT_GE(box->GetSize().x, 50);
    }
    EXPECT_EQ(dialog.GetLayoutField(PageSetupDialog::PADDING)->GetValue(), "0.125");
    EXPECT_EQ(dialog.GetLayoutField(PageSetupDialog::LEFT)->GetValue(), "0.0625");
    SaveScreenshot(&dialog, "page-setup");
    dialog.Hide();
}

// Three faults are present from the start: left margin 4, rows 0 and start page 0. Each Ok may
// report only the first one left, which fixes the order as margin, rows, start page.
TEST_F(PageSetupDialogTest, OkReportsOneFaultAtATimeThenStoresEverything) {
    PageSetupDialog dialog(nullptr, &m_catalog);
    dialog.InitDialog();
    dialog.GetLayoutField(PageSetupDialog::LEFT)->SetValue("4");
    dialog.GetLayoutField(PageSetupDialog::ROWS)->SetValue("0");
    dialog.GetStartPageField()->SetValue("0");  // disabled, still checked
    dialog.GetHeaderField()->SetValue("Holiday");
    // Each row cures the fault that the row before it reported, so the first row has nothing to
    // fix. The start page, reported last, is cured after the loop.
    const struct {
        wxTextCtrl* fix;  // corrected before this Ok
        const char* value;
        const char* reported;
    } steps[] = {
        {nullptr, "", "between 0 and 3"},
        {dialog.GetLayoutField(PageSetupDialog::LEFT), "1.25", "between 1 and 99"},
        {dialog.GetLayoutField(PageSetupDialog::ROWS), "7", "between 1 and 999"},
    };
    for (const auto& step : steps) {
        if (step.fix != nullptr) step.fix->SetValue(step.value);
        // A new capture for each pass, so the count of 1 covers this Ok alone.
        LogCapture log(LogCapture::PassOn::Yes);
        Press(&dialog, wxID_OK);
        // An accepted Ok would have left wxID_OK here; 0 means the dialog is still waiting.
        EXPECT_EQ(0, dialog.GetReturnCode()) << step.reported;
        ASSERT_EQ(1u, log.Errors().size()) << step.reported;
        EXPECT_NE(std::string::npos, log.Errors()[0].find(step.reported)) << log.Errors()[0];
        // 5 is the fallback passed in. The box holds 0 in the first two passes and 7 in the third,
        // so a stored row count would differ from it.
        EXPECT_EQ(5, m_catalog.GetConfigLong("/ImageSetPrintout/Rows", 5)) << "nothing stored";
        EXPECT_FALSE(m_catalog.HasConfig("/ImageSetPrintout/LMargin"));
    }
    dialog.GetStartPageField()->SetValue("3");
    Press(&dialog, wxID_OK);
    ASSERT_EQ(wxID_OK, dialog.GetReturnCode());
    // The fallback is now 0, which no accepted entry can equal, so a missing key fails the check.
    EXPECT_EQ(7, m_catalog.GetConfigLong("/ImageSetPrintout/Rows", 0));
    EXPECT_EQ(3, m_catalog.GetConfigLong("/ImageSetPrintout/StartPageNum", 0));
    // Typed as "1.25" and stored with six decimals; the reopened dialog below drops the trailing
    // zeros again.
    EXPECT_EQ("1.250000", m_catalog.GetConfig("/ImageSetPrintout/LMargin", ""));
    const wxString header = m_catalog.GetConfig("/ImageSetPrintout/Header", "");
    // The header is stored padded with blanks to a fixed 100 characters: 7 for "Holiday" and 93
    // more. The reopened dialog must show it without them.
    EXPECT_EQ(100u, header.length());
    EXPECT_TRUE(header.StartsWith("Holiday   "));
    EXPECT_FALSE(m_config->HasEntry("/ImageSetPrintout/Rows")) << "not saved as the default";

    PageSetupDialog reopened(nullptr, &m_catalog);
    reopened.InitDialog();
    EXPECT_EQ("Holiday", reopened.GetHeaderField()->GetValue());
    EXPECT_EQ("1.25", reopened.GetLayoutField(PageSetupDialog::LEFT)->GetValue());
}

// Covers two levels of cancelling. Cancel in the field chooser must leave the page setup's
// settings alone; Ok there changes them in memory only, and Cancel on the page setup then drops
// that change along with the edited column count.
TEST_F(PageSetupDialogTest, CancelAndCancelledFieldsStoreNothing) {
    {
        PageSetupDialog dialog(nullptr, &m_catalog);
        dialog.InitDialog();
        // The press opens a modal dialog, so its answer has to be arranged beforehand: the lambda
        // gets the dialog, and what it returns becomes the result of ShowModal.
        wxTEST_DIALOG(Press(&dialog, ID_PAGE_SETUP_FIELDS),
                      ExpectDialog<SelectFieldsDialog>([](SelectFieldsDialog* d) {
                          d->GetFieldList()->Check(0, true);
                          return wxID_CANCEL;
                      }));
        EXPECT_TRUE(dialog.GetSettings().Fields.empty());
        wxTEST_DIALOG(Press(&dialog, ID_PAGE_SETUP_FIELDS),
                      ExpectDialog<SelectFieldsDialog>([](SelectFieldsDialog* d) {
                          EXPECT_TRUE(d->GetCenterBox()->IsEnabled());
                          d->GetFieldList()->Check(0, true);
                          d->GetCenterBox()->SetValue(false);
                          // Pressing Ok runs the chooser's own Ok handling before its return code
                          // is passed on; returning wxID_OK directly would skip that.
                          Press(d, wxID_OK);
                          return d->GetReturnCode();
                      }));
        EXPECT_EQ(1u, dialog.GetSettings().Fields.size());
        EXPECT_FALSE(dialog.GetSettings().CenterFields);
        dialog.GetLayoutField(PageSetupDialog::COLS)->SetValue("9");
        Press(&dialog, wxID_CANCEL);
    }
    EXPECT_FALSE(m_catalog.HasConfig("/ImageSetPrintout/Cols"));
    EXPECT_FALSE(m_catalog.HasConfig("/ImageSetPrintout/Fields"));
    PageSetupDialog reopened(nullptr, &m_catalog);
    reopened.InitDialog();
    // 4 is the default, not the 9 typed before Cancel.
    EXPECT_EQ("4", reopened.GetLayoutField(PageSetupDialog::COLS)->GetValue());
    EXPECT_TRUE(reopened.GetSettings().Fields.empty());
}

// With a read-only catalog, Ok writes to the config instead, in a subgroup named after the catalog
// file. The default box adds a second copy directly under /ImageSetPrintout/, which other catalogs
// fall back to.
TEST_F(PageSetupDialogTest, ReadOnlyPhothecaAndTheProgramWideDefault) {
    ReadOnlyXb readOnly;
    ASSERT_TRUE(readOnly.Open(m_dir.File("Other.phb")));
    {
        PageSetupDialog dialog(nullptr, &readOnly);
        dialog.InitDialog();
        dialog.GetLayoutField(PageSetupDialog::ROWS)->SetValue("2");
        dialog.GetSaveDefaultBox()->SetValue(true);
        Press(&dialog, wxID_OK);
        ASSERT_EQ(wxID_OK, dialog.GetReturnCode());
    }
    EXPECT_EQ(2, m_config->ReadLong("/ImageSetPrintout/Other.phb/Rows", 0));
    EXPECT_EQ(2, m_config->ReadLong("/ImageSetPrintout/Rows", 0)) << "saved as the default";
    {
        // Reads the values back from the catalog's own subgroup, while the default box starts
        // unchecked again.
        PageSetupDialog dialog(nullptr, &readOnly);
        dialog.InitDialog();
        EXPECT_EQ("2", dialog.GetLayoutField(PageSetupDialog::ROWS)->GetValue());
        EXPECT_FALSE(dialog.GetSaveDefaultBox()->GetValue()) << "never remembered";
    }
    // A Photheca without its own page setup shows the default.
    PageSetupDialog other(nullptr, &m_catalog);
    // Family.phb has stored nothing, so 2 rows instead of the built-in 5 can only come from the
    // saved default. The font must still be 10 points after that default was written and read.
    other.InitDialog();
    EXPECT_EQ("2", other.GetLayoutField(PageSetupDialog::ROWS)->GetValue());
    EXPECT_EQ(10, other.GetSettings().Font.GetPointSize());
}

}  // namespace
}  // namespace lvtest
