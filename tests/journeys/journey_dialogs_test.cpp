// Journeys through dialogs answered with the mouse and the keyboard through
// the X server:
//  - the custom-field editor, from File > Photheca Properties > Custom Fields:
//    a String List field with two choices, each typed into the value entry;
//    the greyed Remove of the choice list clicked does nothing; sqlite3 reads
//    the field and its choices back;
//  - Tools > Pack of an XBase Photheca over a slow storage: Abort in its
//    progress window, clicked with the mouse, stops the pack at its next
//    step; dbfread reads the entries back;
//  - Yes/No/All, Move Images to Folder and File Type, each shown as its
//    command shows it and answered on its visible controls; a greyed quality
//    slider clicked with the mouse keeps its value.
#include "admin/custom_field_dialog.h"
#include "admin/photheca_prop_dialog.h"
#include "app/catalog_progress_dialog.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/progress.h"
#include "catalog/xb_photheca.h"
#include "foundation/small_widgets.h"
#include "intake/image_dialogs.h"
#include "intake/yes_no_all_dialog.h"

#include "journey_fixture.h"
#include "real_input.h"
#include "slow_progress.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace journeys {
namespace {

// A value entry (the toolkit's text entry dialog): `text` typed, then Ok.
DialogScript::Answer TypeValue(const wxString& text) {
    return Later([text](wxDialog* dialog) {
        std::vector<wxTextCtrl*> fields = TextControls(dialog);
        ASSERT_EQ(fields.size(), 1u) << dialog->GetTitle().utf8_string();
        UserType(fields[0], text);
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the value entry";
    });
}

class Dialogs : public JourneyTest {};

TEST_F(Dialogs, CustomFieldEditorMakesAStringListWithTypedChoices) {
    if (!Passed("journey1")) GTEST_SKIP() << "builds on the SQL Photheca of journey 1";
    const std::string catalog = PathOf("fields.phx");
    ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(PathOf("studio.phx")), wxString::FromUTF8(catalog)));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(catalog), nullptr);
    m_dialogs.Add(Later([this](wxDialog* dialog) {
        auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
        ASSERT_NE(properties, nullptr);
        ClickTab(properties->GetNotebook(), 1);
        m_dialogs.AddNext(Later([this](wxDialog* field) {
            ASSERT_NE(dynamic_cast<CustomFieldDialog*>(field), nullptr);
            std::vector<wxTextCtrl*> fields = TextControls(field);
            ASSERT_FALSE(fields.empty());
            UserType(fields[0], "Motiv");
            UserSelect(FindChild<wxComboBox>(field, ID_FIELD_TYPE), "String List");
            auto* strings = FindChild<wxListBox>(field, ID_FIELD_STRINGS);
            ASSERT_NE(strings, nullptr);
            for (const char* value : {"Hafen", "Bruecke"}) {
                m_dialogs.AddNext(TypeValue(wxString::FromUTF8(value)));
                UserClick(field->FindWindow(ID_FIELD_STRING_ADD));
            }
            ASSERT_EQ(strings->GetCount(), 2u);
            // No choice is selected: Remove is greyed and its click removes nothing.
            ASSERT_EQ(strings->GetSelection(), wxNOT_FOUND);
            const int shown = m_dialogs.Shown();
            ClickGreyed(field->FindWindow(ID_FIELD_STRING_REMOVE));
            EXPECT_EQ(strings->GetCount(), 2u) << "the greyed Remove removed a choice";
            EXPECT_EQ(m_dialogs.Shown(), shown);
            UserClick(field->FindWindow(wxID_OK));
            EXPECT_FALSE(field->IsModal()) << "Ok did not end the field editor";
        }));
        UserClick(dialog->FindWindow(ID_FIELD_ADD));
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the properties";
    }));
    Command(ID_PHOTHECA_PROPERTIES);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    Stop();
    EXPECT_EQ(SqliteQuery(catalog, "select type from attr where desc = 'Motiv'"),
              std::to_string(CUSTOM_FIELD_STRING_LIST) + "\n");
    EXPECT_EQ(SqliteQuery(catalog,
                          "select s.value from attrstring s join attr a on a.attrid = s.attrid "
                          "where a.desc = 'Motiv' order by s.value"),
              "Bruecke\nHafen\n");
}

// The program's progress window slowed as over a storage that reads slowly,
// counting the pack's steps (its second row) and whether the window said stop.
class CountingReport : public SlowReport {
public:
    CountingReport(wxWindow* parent, int* steps, bool* stopped)
        : SlowReport(parent), m_steps(steps), m_stopped(stopped) {}
    bool Update(int row, int position, const wxString& text) override {
        if (row == 1) ++*m_steps;
        const bool goOn = SlowReport::Update(row, position, text);
        if (!goOn) *m_stopped = true;
        return goOn;
    }

private:
    int* m_steps;
    bool* m_stopped;
};

// Clicks, with the mouse, the Abort button of the first shown progress window
// of rows once it is up, checking at every tick.
class AbortWhenShown : public wxTimer {
public:
    void Notify() override {
        if (m_clicked) return;
        for (wxWindow* top : wxTopLevelWindows) {
            auto* progress = dynamic_cast<ProgressDialog*>(top);
            if (progress == nullptr || !progress->IsShownOnScreen()) continue;
            auto* abort = FindChild<wxButton>(progress);
            if (abort == nullptr || !abort->IsShownOnScreen() || !abort->IsEnabled()) continue;
            m_label = abort->GetLabelText().utf8_string();
            const wxRect rect = abort->GetScreenRect();
            if (rect.width < 4 || rect.height < 4) continue;
            wxUIActionSimulator sim;
            sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            sim.MouseClick();
            m_clicked = true;
            return;
        }
    }
    bool Clicked() const { return m_clicked; }
    const std::string& Label() const { return m_label; }

private:
    bool m_clicked = false;
    std::string m_label;
};

bool MakeXBaseCatalog(const std::string& path, int count) {
    xbPhotheca catalog;
    if (!catalog.Create(wxString::FromUTF8(path))) return false;
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, wxString::Format("p%03d.jpg", i), "/nowhere", wxString(),
                                    ImageTypeFromExtension("jpg"), 64, 48, 1000L + i, 0, when, when,
                                    when, when, nullptr, nullptr));
        if (!catalog.AddImage(info.get(), nullptr, nullptr)) return false;
    }
    return catalog.Close();
}

TEST_F(Dialogs, AbortInThePackProgressStopsThePackAtItsNextStep) {
    const std::string catalog = PathOf("abort.phb");
    ASSERT_TRUE(MakeXBaseCatalog(catalog, 40));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(catalog), nullptr);
    int steps = 0;
    bool stopped = false;
    ptProgress::SetFactory([&](wxWindow* parent) {
        return std::make_unique<CountingReport>(parent, &steps, &stopped);
    });
    AbortWhenShown abort;
    abort.Start(50);
    Command(ID_PACK_PHOTHECA);
    abort.Stop();
    InstallCatalogProgress();
    ASSERT_TRUE(abort.Clicked()) << "no progress window with a button came up";
    EXPECT_EQ(abort.Label(), "Abort");
    EXPECT_TRUE(stopped) << "the window did not answer stop after Abort";
    // A whole pack reports its twelve steps; an aborted one stops early.
    EXPECT_LT(steps, 12);
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<ProgressDialog*>(top), nullptr) << "the progress window stayed";
    Stop();
    // Every entry is still there.
    const std::string rows = DbfRows(PathOf("abort_imageinfo.dbf"), {"FILENAME"});
    size_t entries = 0;
    for (size_t at = rows.find(".jpg"); at != std::string::npos; at = rows.find(".jpg", at + 1))
        ++entries;
    EXPECT_EQ(entries, 40u) << rows;
}

TEST_F(Dialogs, YesNoAllAnswersTheButtonClicked) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    const struct {
        int id;
        int answer;
    } cases[] = {{ID_YESNOALL_YESTOALL, YESNOALL_YESTOALL},
                 {ID_YESNOALL_NO, YESNOALL_NO},
                 {wxID_OK, YESNOALL_YES},
                 {wxID_CANCEL, YESNOALL_CANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        m_dialogs.Add(Later([id = c.id](wxDialog* dialog) { UserClick(dialog->FindWindow(id)); }));
        EXPECT_EQ(AskYesNoAll(Frame(), "Overwrite 'p001.jpg'?", "Lumivault Studio",
                              wxDefaultPosition, wxDefaultSize,
                              YESNOALL_YES | YESNOALL_NO | YESNOALL_YESTOALL | YESNOALL_CANCEL),
                  c.answer);
        EXPECT_EQ(m_dialogs.Left(), 0u);
    }
}

TEST_F(Dialogs, MoveImagesTakesTheTypedFolderAndTheTickedOverwrite) {
    const std::string folder = PathOf("moved");
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    MoveImagesDialog dialog(Frame());
    m_dialogs.Add(Later([&](wxDialog*) {
        UserType(dialog.m_path, wxString::FromUTF8(folder));
        UserCheck(dialog.m_overwrite, !dialog.m_overwrite->GetValue());
        UserClick(dialog.FindWindow(wxID_OK));
    }));
    const bool overwrite = dialog.GetOverwrite();
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetFolder(), wxString::FromUTF8(folder));
    EXPECT_EQ(dialog.GetOverwrite(), !overwrite);
}

TEST_F(Dialogs, FileTypeTakesTheChosenTypeAndGreysTheQualityWhereNoneApplies) {
    // A writable format without a quality, as the type list names it.
    int without = 0;
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr && without == 0;
         ++row)
        if (row->writable != 0 && row->quality == 0 && IsImageFormatWritable(row->code))
            without = row->code;
    ASSERT_NE(without, 0);
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    int type = IMAGE_TYPE_JPEG;
    int quality = 60;
    FileTypeDialog dialog(Frame(), "Select image storage type", &type, &quality);
    m_dialogs.Add(Later([&](wxDialog*) {
        auto* slider = FindChild<wxSlider>(&dialog);
        ASSERT_NE(slider, nullptr);
        EXPECT_TRUE(slider->IsEnabled()) << "JPEG takes a quality";
        UserSelect(dialog.m_typeCombo, ImageFormatDescription(without));
        ClickGreyed(slider);
        EXPECT_EQ(slider->GetValue(), 60) << "the greyed slider moved";
        UserSelect(dialog.m_typeCombo, ImageFormatDescription(IMAGE_TYPE_JPEG));
        EXPECT_TRUE(slider->IsEnabled());
        UserSelect(dialog.m_typeCombo, ImageFormatDescription(without));
        UserClick(dialog.FindWindow(wxID_OK));
    }));
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(type, without);
    EXPECT_EQ(quality, 60);
}

}  // namespace
}  // namespace journeys
