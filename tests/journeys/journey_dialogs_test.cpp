// Journeys through dialogs answered with the mouse and the keyboard through
// the X server:
//  - the custom-field editor, from File > Photheca Properties > Custom Fields:
//    a String List field with two choices, each typed into the value entry;
//    the greyed Remove of the choice list clicked does nothing; sqlite3 reads
//    the field and its choices back; a Number field's range typed with a
//    decimal comma is refused at Ok with how to write it;
//  - Preferences > Meta Data Mapping > Add: Ok with every box empty is
//    refused naming the description's box, and no blank map is stored;
//  - Tools > Pack of an XBase Photheca over a slow storage: Abort in its
//    progress window, clicked with the mouse, stops the pack at its next
//    step; dbfread reads the entries back;
//  - the query dialog of New View > Query: two rows joined by "Or", each
//    field, condition and value chosen and typed on its row, the query saved
//    under a typed name (sqlite3 reads it) and loaded again into the rows by
//    a click on its line; a row not in use is greyed and its click does
//    nothing;
//  - the query walk over a slow XBase Photheca: Cancel in its progress window
//    clicked with the mouse ends the walk;
//  - the image library's progress window over a long image operation:
//    Cancel clicked with the mouse makes the next report answer stop;
//  - Acquire Images' options: folder and base name typed, the file type
//    chosen, Copy Files ticked; the greyed Remove Files clicked before that
//    stays unticked;
//  - Yes/No/All, Move Images to Folder and File Type, each shown as its
//    command shows it and answered on its visible controls; a greyed quality
//    slider clicked with the mouse keeps its value.
#include "admin/custom_field_dialog.h"
#include "admin/photheca_prop_dialog.h"
#include "admin/photheca_properties.h"
#include "app/catalog_progress_dialog.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "browser/query_dialog.h"
#include "browser/query_value_panel.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/progress.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "editor/image_child_frame.h"
#include "editor/image_window.h"
#include "editor/operations/effect_dialogs.h"
#include "editor/operations/geometry_dialogs.h"
#include "editor/page_setup_dialog.h"
#include "foundation/image.h"
#include "foundation/progress_dialog.h"
#include "foundation/rtype_ctrl.h"
#include "foundation/small_widgets.h"
#include "foundation/wizard_pager.h"
#include "intake/acquire_data.h"
#include "intake/acquire_images_dialog.h"
#include "intake/extract_data.h"
#include "intake/extract_dialog.h"
#include "intake/image_dialogs.h"
#include "intake/yes_no_all_dialog.h"
#include "sqlstore/sql_photheca.h"
#include "textio/export_dialog.h"
#include "textio/import_dialog.h"
#include "textio/textio_ids.h"
#include "textio/textio_settings.h"

#include "chooser_answers.h"
#include "journey_fixture.h"
#include "journey_pictures.h"
#include "menu_keys.h"
#include "real_input.h"
#include "screen_helpers.h"
#include "slow_progress.h"
#include "step_walk.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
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
    const std::string catalog = PathOf("dialog-fields.phx");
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

// A range typed with a decimal comma into the custom-field editor: the comma
// stays in the box and Ok says how to write the number; written with a
// point it is taken. sqlite3 reads the field's rtype back.
TEST_F(Dialogs, CustomFieldRangeTypedWithADecimalCommaIsRefusedAtOk) {
    lvtest::ProgramLog boxes;
    const std::string catalog = PathOf("dialog-range.phx");
    {
        sqlitePhotheca made(nullptr);
        ASSERT_TRUE(made.Create(wxString::FromUTF8(catalog)));
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(wxString::FromUTF8(catalog)), nullptr);
    Pump();
    ASSERT_NE(ActiveSetFrame(), nullptr);
    m_dialogs.Add(Later([this](wxDialog* dialog) {
        auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
        ASSERT_NE(properties, nullptr);
        ClickTab(properties->GetNotebook(), 1);
        m_dialogs.AddNext(Later([this](wxDialog* shown) {
            auto* field = dynamic_cast<CustomFieldDialog*>(shown);
            ASSERT_NE(field, nullptr);
            UserType(TextControls(field)[0], "Weight");
            UserSelect(FindChild<wxComboBox>(field, ID_FIELD_TYPE), "Number");
            UserType(field->GetDecimals(), "1");
            UserType(field->GetMinValue(), "1,5");
            UserType(field->GetMaxValue(), "3");
            EXPECT_EQ(field->GetMinValue()->GetValue(), "1,5") << "the comma was dropped";
            m_dialogs.AddNext(lvtest::ClickMessageBoxButton(
                "Enter the values with a decimal point, such as 1.5", wxID_OK));
            UserClick(field->FindWindow(wxID_OK));
            for (int round = 0; round < 50 && m_dialogs.Left() != 0; ++round) lvtest::Pump(2);
            EXPECT_EQ(m_dialogs.Left(), 0u) << "Ok said nothing";
            ASSERT_TRUE(field->IsModal()) << "Ok took the comma";
            UserType(field->GetMinValue(), "1.5");
            UserClick(field->FindWindow(wxID_OK));
            EXPECT_FALSE(field->IsModal()) << "Ok did not take the point";
        }));
        UserClick(dialog->FindWindow(ID_FIELD_ADD));
        UserClick(dialog->FindWindow(wxID_OK));
        EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the properties";
    }));
    const lvtest::MenuChoice choice =
        lvtest::ChooseMenuItem(ActiveSetFrame(), "File > Photheca Properties");
    EXPECT_EQ(choice.failure, "");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    Stop();
    EXPECT_EQ(SqliteQuery(catalog, "select rtype from attr where desc = 'Weight'"),
              "8I.D,1.500000 3.000000\n");
}

// The dialogs of the image-set frame's menus that open with the keyboard in
// a text field holding a text, each chosen through the menu bar: the text is
// selected, so that what is typed at once ("7" here) replaces it. Edit Custom
// Field is reached from File > Photheca Properties > Custom Fields, its
// field's line chosen with the keys and Edit clicked or Alt+E typed; its
// Description opens holding the field's name.
TEST_F(Dialogs, DialogsOpeningInATextFieldHaveItsTextSelected) {
    const std::string catalog = PathOf("selected-texts.phx");
    const std::string picture = PathOf("selected-texts.jpg");
    ASSERT_TRUE(WritePicture(picture, 3, 120, 90));
    {
        sqlitePhotheca made;
        ASSERT_NE(StorePictureEntry(made, catalog, picture, ImageTypeFromExtension("jpg"), 120, 90),
                  0);
        ASSERT_TRUE(made.Close());
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(catalog);
    ASSERT_NE(frame, nullptr);
    // Edit Custom Field, opened over Photheca Properties; `inner` is run in it.
    auto customField = [this](bool byKeys, wxDialog* dialog,
                              const std::function<void(wxDialog*)>& inner) {
        auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
        ASSERT_NE(properties, nullptr);
        ClickTab(properties->GetNotebook(), 1);
        auto* list = FindChild<wxListBox>(properties, ID_FIELD_LIST);
        ASSERT_NE(list, nullptr);
        UserClick(list);
        UserKey(WXK_HOME);
        UserKey(WXK_DOWN);
        m_dialogs.AddNext(Later([inner](wxDialog* field) {
            ASSERT_NE(dynamic_cast<CustomFieldDialog*>(field), nullptr);
            inner(field);
        }));
        if (byKeys)
            UserKey('e', wxMOD_ALT);
        else
            UserClick(properties->FindWindow(ID_FIELD_EDIT));
        UserKey(WXK_ESCAPE);
    };
    using namespace std::placeholders;
    const struct {
        const char* path;
        const char* within;  // the way on from the dialog the menu opens
        // Null: the dialog the menu opens is the one checked.
        std::function<void(wxDialog*, const std::function<void(wxDialog*)>&)> reach;
    } rows[] = {
        {"File > Photheca Properties", "Custom Fields, Edit clicked",
         std::bind(customField, false, _1, _2)},
        {"File > Photheca Properties", "Custom Fields, Alt+E",
         std::bind(customField, true, _1, _2)},
        {"File > Page Setup", "", nullptr},
        {"View > Thumbnail Size...", "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " " + row.within);
        std::string before, after;
        auto check = [&](wxDialog* dialog) {
            // The keyboard may pass a control on its way to the one the
            // dialog starts in (a notebook's tabs).
            RunLoopUntil(
                [&] {
                    return dynamic_cast<wxTextCtrl*>(lvtest::KeyboardControl(dialog)) != nullptr;
                },
                std::chrono::seconds(5));
            auto* field = dynamic_cast<wxTextCtrl*>(lvtest::KeyboardControl(dialog));
            ASSERT_NE(field, nullptr)
                << "the keyboard is not in a text field but in "
                << (lvtest::KeyboardControl(dialog) == nullptr
                        ? std::string("nothing")
                        : wxString(lvtest::KeyboardControl(dialog)->GetClassInfo()->GetClassName())
                              .utf8_string());
            before = field->GetValue().utf8_string();
            wxUIActionSimulator().Text("7");
            lvtest::Pump(3);
            after = field->GetValue().utf8_string();
            UserKey(WXK_ESCAPE);
        };
        m_dialogs.Add(Later([&](wxDialog* dialog) {
            if (row.reach)
                row.reach(dialog, check);
            else
                check(dialog);
        }));
        ClickThumbnail(frame->GetImageSetWindow(), 0, false);
        EXPECT_EQ("", lvtest::ChooseMenuItem(frame, row.path).failure);
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u) << "no dialog";
        m_dialogs.Clear();
        EXPECT_NE(before, "") << "the field opened empty";
        EXPECT_EQ(after, "7") << "typed over \"" << before << "\"";
    }
}

// Preferences > Meta Data Mapping > Add, Ok with every box empty: refused,
// naming the description's box, and no blank map reaches the list; with a
// description typed the map is taken. Python reads the settings file back.
TEST_F(Dialogs, AnEmptyMetaDataMapIsRefusedNamingItsBox) {
    lvtest::ProgramLog boxes;
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(Later([this](wxDialog* preferences) {
        auto* notebook = FindChild<wxNotebook>(preferences);
        ASSERT_NE(notebook, nullptr);
        ClickTab(notebook, 2);
        auto* maps = FindChild<wxListBox>(preferences, 3117);
        ASSERT_NE(maps, nullptr);
        ASSERT_EQ(maps->GetCount(), 0u);
        m_dialogs.AddNext(Later([this](wxDialog* map) {
            m_dialogs.AddNext(
                lvtest::ClickMessageBoxButton("Meta Data Desc cannot be empty!", wxID_OK));
            UserClick(map->FindWindow(wxID_OK));
            for (int round = 0; round < 50 && m_dialogs.Left() != 0; ++round) lvtest::Pump(2);
            EXPECT_EQ(m_dialogs.Left(), 0u) << "Ok said nothing";
            ASSERT_TRUE(map->IsModal()) << "Ok took the empty map";
            UserType(TextControls(map)[0], "EXIF:Model");
            UserClick(map->FindWindow(wxID_OK));
            EXPECT_FALSE(map->IsModal()) << "Ok did not take the map";
        }));
        UserClick(preferences->FindWindow(3118));  // Add
        ASSERT_EQ(maps->GetCount(), 1u);
        EXPECT_EQ(maps->GetString(0), "EXIF:Model");
        UserClick(preferences->FindWindow(wxID_OK));
        EXPECT_FALSE(preferences->IsModal()) << "Ok did not end the preferences";
    }));
    const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(Frame(), "File > Preferences");
    EXPECT_EQ(choice.failure, "");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    Stop();
    // The settings file holds the map typed, and no blank one.
    EXPECT_EQ(StoredSetting("MetaDataMaps", "0"), "0\\nEXIF:Model\\n\n");
    EXPECT_EQ(StoredSetting("MetaDataMaps", "1"), "<none>\n");
}

// The program's progress window slowed as over a storage that reads slowly,
// counting the pack's steps (its second row) and whether the window said stop.
class CountingReport : public SlowReport {
public:
    CountingReport(wxWindow* parent, int* steps, bool* stopped, int row = 1)
        : SlowReport(parent), m_steps(steps), m_stopped(stopped), m_row(row) {}
    bool Update(int row, int position, const wxString& text) override {
        if (row == m_row) ++*m_steps;
        const bool goOn = SlowReport::Update(row, position, text);
        if (!goOn) *m_stopped = true;
        return goOn;
    }

private:
    int* m_steps;
    bool* m_stopped;
    int m_row;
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
    const std::string catalog = PathOf("dialog-abort.phb");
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
    const std::string rows = DbfRows(PathOf("dialog-abort_imageinfo.dbf"), {"FILENAME"});
    size_t entries = 0;
    for (size_t at = rows.find(".jpg"); at != std::string::npos; at = rows.find(".jpg", at + 1))
        ++entries;
    EXPECT_EQ(entries, 40u) << rows;
}

// Entry i's caption: "harbour" for every fifth, "fog" for the one after it,
// "meadow" for the rest.
wxString CaptionOf(int i) {
    return i % 5 == 0 ? "harbour" : i % 5 == 1 ? "fog" : "meadow";
}

// A catalog of `count` entries with the custom field Caption.
bool FillCatalog(ptPhotheca& catalog, int count) {
    const long caption = catalog.AddCustomField("Caption", "A60", CUSTOM_FIELD_STRING, 10, 0);
    if (caption <= 0) return false;
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    catalog.BeginTransaction();
    for (int i = 0; i < count; ++i) {
        auto* values = new CustomValueArray;
        values->Add(new CustomValue(caption, CaptionOf(i)));
        std::unique_ptr<ptImageInfo> info(
            catalog.CreateImageInfo(0, wxString::Format("q%04d.jpg", i), "/nowhere", wxString(),
                                    ImageTypeFromExtension("jpg"), 64, 48, 1000L + i, 0, when, when,
                                    when, when, values, nullptr));
        if (!catalog.AddImage(info.get(), nullptr, nullptr)) return false;
    }
    catalog.CommitTransaction();
    return catalog.Close();
}

// A new catalog of the storage `Catalog` at `path`, with the Caption field and
// `count` entries (FillCatalog), closed again.
template <class Catalog>
bool MakeFilledCatalog(const std::string& path, int count) {
    Catalog catalog;
    return catalog.Create(wxString::FromUTF8(path)) && FillCatalog(catalog, count);
}

// The row's value typed into its text box.
void TypeRowValue(QueryDialog* dialog, int row, const wxString& text) {
    QueryValuePanel* panel = dialog->GetValuePanel(row);
    ASSERT_NE(panel, nullptr);
    UserType(panel->GetTextCtrl(), text);
}

// Row `row` filled as the user fills it: the field and the condition chosen
// from their lists, the value typed.
void FillRowByHand(QueryDialog* dialog, int row, const wxString& field, int op,
                   const wxString& value) {
    SCOPED_TRACE("row " + std::to_string(row));
    UserSelect(dialog->GetFieldCombo(row), field);
    UserSelect(dialog->GetConditionCombo(row), QueryOperatorName(op));
    EXPECT_EQ(dialog->GetSelectedOperator(row), op);
    TypeRowValue(dialog, row, value);
}

TEST_F(Dialogs, QueryRowsValuesAndASavedQueryByHand) {
    const std::string path = PathOf("dialog-query.phx");
    ASSERT_TRUE(MakeFilledCatalog<sqlitePhotheca>(path, 30));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(path), nullptr);
    {
        SCOPED_TRACE("New View > Query: Caption is harbour Or Caption is fog, saved");
        m_dialogs.Add(Later([this](wxDialog* d) {
            auto* dialog = dynamic_cast<QueryDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the query dialog expected";
            // Row 2 is not in use: its field list is greyed and a click on it
            // chooses nothing.
            ClickGreyed(dialog->GetFieldCombo(2));
            EXPECT_FALSE(dialog->IsRowInUse(2));
            FillRowByHand(dialog, 0, "Caption", QUERY_OP_EQUAL, "harbour");
            ChooseByKeys(dialog->GetLogOpCombo(1), "Or");
            SettleInput();
            EXPECT_TRUE(dialog->IsRowInUse(1));
            FillRowByHand(dialog, 1, "Caption", QUERY_OP_EQUAL, "fog");
            m_dialogs.AddNext(TypeValue("Harbour or fog"));
            UserClick(dialog->FindWindow(ID_QUERY_SAVE));
            UserClick(dialog->FindWindow(wxID_OK));
            EXPECT_FALSE(dialog->IsModal()) << "Ok did not end the query dialog";
        }));
        Command(ID_NEW_VIEW_QUERY);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        ImageSetChildFrame* view = ActiveSetFrame();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(std::to_string(view->GetImageSet()->GetCount()) + "\n",
                  SqliteQuery(path,
                              "select count(*) from attrvalue v join attr a on a.attrid = "
                              "v.attrid where a.desc = 'Caption' and v.value in ('harbour', "
                              "'fog')"));
        EXPECT_EQ(SqliteQuery(path, "select desc from query"), "Harbour or fog\n");
    }
    {
        SCOPED_TRACE("New View > Query: Load Query, its line clicked, then Cancel");
        const size_t views =
            App().m_docManager->GetDocumentsVector().front()->GetViewsVector().size();
        m_dialogs.Add(Later([this](wxDialog* d) {
            auto* dialog = dynamic_cast<QueryDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the query dialog expected";
            m_dialogs.AddNext(Later([](wxDialog* choice) {
                ClickLine(FindChild<wxListBox>(choice), 0);
                UserClick(choice->FindWindow(wxID_OK));
                EXPECT_FALSE(choice->IsModal()) << "Ok did not end the choice";
            }));
            UserClick(dialog->FindWindow(ID_QUERY_LOAD));
            EXPECT_TRUE(dialog->IsRowInUse(1));
            EXPECT_EQ(dialog->GetFieldCombo(1)->GetValue(), "Caption");
            EXPECT_EQ(dialog->GetValuePanel(1)->GetValue().Trim(), "fog");
            EXPECT_EQ(dialog->GetValuePanel(0)->GetValue().Trim(), "harbour");
            UserClick(dialog->FindWindow(wxID_CANCEL));
            EXPECT_FALSE(dialog->IsModal()) << "Cancel did not end the query dialog";
        }));
        Command(ID_NEW_VIEW_QUERY);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(App().m_docManager->GetDocumentsVector().front()->GetViewsVector().size(), views)
            << "Cancel opened a view";
    }
}

// Tab (Shift+Tab with wxMOD_SHIFT), and the keyboard is in `expected` itself.
void TabTo(wxWindow* expected, const std::string& what, int modifiers = 0) {
    UserKey(WXK_TAB, modifiers);
    EXPECT_EQ(wxWindow::FindFocus(), expected) << "Tab did not go on to " << what;
}

// The line `text` of the list that has the keyboard, chosen with the arrow
// keys from the line it shows.
void ChooseWithArrows(wxComboBox* combo, const wxString& text) {
    const int target = combo->FindString(text, true);
    ASSERT_NE(target, wxNOT_FOUND) << text.utf8_string();
    ASSERT_EQ(wxWindow::FindFocus(), combo) << "the list does not have the keyboard";
    const int from = std::max(combo->GetSelection(), 0);
    for (int n = from; n < target; ++n) UserKey(WXK_DOWN);
    for (int n = from; n > target; --n) UserKey(WXK_UP);
    EXPECT_EQ(combo->GetSelection(), target) << "the arrows did not choose " << text.utf8_string();
}

// Query and Find from the keyboard alone: each of a row's three lists (LogOp,
// Field, Condition) is one Tab stop that the list itself holds, the arrow keys
// choose in it, and the rows so filled make the query.
TEST_F(Dialogs, QueryRowListsTakeOneTabStopEachAndChooseByKeys) {
    const std::string path = PathOf("dialog-query-keys.phx");
    ASSERT_TRUE(MakeFilledCatalog<sqlitePhotheca>(path, 30));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    const struct {
        const char* menu;
        bool run;  // Ok and the new view checked; else Cancel.
    } openers[] = {{"Edit > Find Image", false}, {"Edit > Query Photheca...", true}};
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.menu);
        m_dialogs.Add(Later([&opener](wxDialog* d) {
            auto* dialog = dynamic_cast<QueryDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the query dialog expected";
            // A click in row 0's value gives the dialog the X focus and the
            // keyboard; Shift+Tab goes back through the condition list to
            // the field list, one stop each.
            UserClick(dialog->GetValuePanel(0)->GetTextCtrl());
            TabTo(dialog->GetConditionCombo(0), "back to the condition list", wxMOD_SHIFT);
            TabTo(dialog->GetFieldCombo(0), "back to the field list", wxMOD_SHIFT);
            const wxString values[] = {"harbour", "fog"};
            for (int row = 0; row < 2; ++row) {
                SCOPED_TRACE("row " + std::to_string(row));
                if (row > 0) {
                    TabTo(dialog->GetLogOpCombo(row), "the LogOp list");
                    ChooseWithArrows(dialog->GetLogOpCombo(row), "Or");
                    TabTo(dialog->GetFieldCombo(row), "the field list");
                }
                ChooseWithArrows(dialog->GetFieldCombo(row), "Caption");
                TabTo(dialog->GetConditionCombo(row), "the condition list");
                ChooseWithArrows(dialog->GetConditionCombo(row), QueryOperatorName(QUERY_OP_EQUAL));
                TabTo(dialog->GetValuePanel(row)->GetTextCtrl(), "the value");
                wxUIActionSimulator().Text(values[row].utf8_str());
                SettleInput();
            }
            TabTo(dialog->GetLogOpCombo(2), "row 2's LogOp list");
            UserClick(dialog->FindWindow(opener.run ? wxID_OK : wxID_CANCEL));
            EXPECT_FALSE(dialog->IsModal()) << "the dialog did not end";
        }));
        const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(frame, opener.menu);
        EXPECT_EQ(choice.failure, "");
        ASSERT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
    }
    ImageSetChildFrame* view = ActiveSetFrame();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view, frame) << "the query opened no view";
    EXPECT_EQ(std::to_string(view->GetImageSet()->GetCount()) + "\n",
              SqliteQuery(path,
                          "select count(*) from attrvalue v join attr a on a.attrid = v.attrid "
                          "where a.desc = 'Caption' and v.value in ('harbour', 'fog')"));
    Stop();
}

// Lets the program run until `done` holds (or two seconds have gone); whether
// it holds.
bool RunUntil(const std::function<bool()>& done) {
    const wxLongLong end = wxGetLocalTimeMillis() + 2000;
    while (!done() && wxGetLocalTimeMillis() < end) lvtest::Pump(1);
    return done();
}

// The read-only lists of `window` that the keyboard can reach now.
void ReadOnlyLists(wxWindow* window, std::vector<wxComboBox*>& lists) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
        auto* combo = dynamic_cast<wxComboBox*>(child);
        if (combo != nullptr && combo->HasFlag(wxCB_READONLY))
            lists.push_back(combo);
        else
            ReadOnlyLists(child, lists);
    }
}

// The name of the list `list`: the label made before it, or its id.
std::string ListName(wxComboBox* list) {
    wxString name = wxString::Format("#%d", list->GetId());
    for (wxWindow* sibling : list->GetParent()->GetChildren()) {
        if (sibling == list) break;
        if (dynamic_cast<wxStaticText*>(sibling) != nullptr) name = sibling->GetLabel();
    }
    return name.utf8_string();
}

// How many of GTK's widgets inside `list` (its entry, its arrow button) can
// take the keyboard: the stops of its own that GTK's focus chain gives it.
int FocusableWidgetsIn(wxComboBox* list) {
    using Callback = void (*)(void*, void*);
    static auto forall = reinterpret_cast<void (*)(void*, Callback, void*)>(
        dlsym(RTLD_DEFAULT, "gtk_container_forall"));
    static auto canFocus =
        reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_can_focus"));
    static auto isA = reinterpret_cast<int (*)(void*, unsigned long)>(
        dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static auto containerType =
        reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
    if (forall == nullptr || canFocus == nullptr || isA == nullptr || containerType == nullptr)
        return -1;
    // Each widget once: GTK's combo box hands its entry over twice, as its
    // child and inside its own box.
    std::set<void*> focusable;
    struct Walk {
        static void Visit(void* widget, void* data) {
            if (canFocus(widget) != 0) static_cast<std::set<void*>*>(data)->insert(widget);
            if (isA(widget, containerType()) != 0) forall(widget, &Walk::Visit, data);
        }
    };
    forall(list->GetHandle(), &Walk::Visit, &focusable);
    return static_cast<int>(focusable.size());
}

// One Tab from each read-only list below `within` that has the keyboard: the
// lists ("Name\n" each) that Tab left the keyboard in, their second stop, and
// those GTK gives more than one stop ("Name (2 stops)\n"); `found` receives
// how many lists there are.
std::string ListsTabStaysIn(wxWindow* within, size_t& found) {
    wxWindow* top = wxGetTopLevelParent(within);
    // Without a window manager a click gives a window the X keyboard;
    // raising it does the same.
    top->Raise();
    // Active, with the X keyboard: a dialog's own start of the keyboard
    // (kvStartKeyboardIn) has run then.
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    for (int i = 0; i < 200 && (lvtest::FocusedWindow() != lvtest::XidOf(top) ||
                                (window != nullptr && !window->IsActive()));
         ++i) {
        lvtest::Pump(2);
        wxMilliSleep(10);
    }
    SettleInput();
    std::vector<wxComboBox*> lists;
    ReadOnlyLists(within, lists);
    found = lists.size();
    std::string stayed;
    for (wxComboBox* list : lists) {
        const int stops = FocusableWidgetsIn(list);
        if (stops != 1) stayed += ListName(list) + " (" + std::to_string(stops) + " stops)\n";
        list->SetFocus();
        SettleInput();
        if (lvtest::KeyboardControl(top) != list) {
            stayed += ListName(list) + " (never had the keyboard)\n";
            continue;
        }
        UserKey(WXK_TAB);
        if (lvtest::KeyboardControl(top) == list) stayed += ListName(list) + "\n";
    }
    return stayed;
}

// The check box of `dialog` labelled `label` (mnemonics left out), or null.
wxCheckBox* CheckBoxLabelled(wxWindow* within, const wxString& label) {
    for (wxWindow* child : within->GetChildren()) {
        auto* check = dynamic_cast<wxCheckBox*>(child);
        if (check != nullptr && wxStripMenuCodes(check->GetLabel()) == label) return check;
        if (wxCheckBox* below = CheckBoxLabelled(child, label)) return below;
    }
    return nullptr;
}

// Every read-only list is one Tab stop: in each dialog that holds such lists,
// chosen from the menu bar of the image-set frame or of the editor (Add
// Noise's type, a custom field's type from Photheca Properties > Custom
// Fields > Add, the import and export separators, Extract's filter and type
// once Resize and Convert are ticked, the editor's Page Setup units, and
// Resize's filter and, with Physical Print Size chosen, its units) and in the tool bar (the sort
// box), one Tab takes the keyboard from each list on to the next control, and GTK's focus chain
// holds one widget of the list; GTK made the list's arrow button a second stop.
TEST_F(Dialogs, EveryReadOnlyListIsOneTabStop) {
    const std::string path = PathOf("dialog-lists.phx");
    ASSERT_TRUE(
        MakePicturedCatalog(lvtest::Storage::Sql, path, PathOf("dialog-lists-pictures"), 2));
    WriteSetting("ShowSplash", 0L);
    WriteSetting(kKeyUseWizards, 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    // The editor's frame of the first entry's picture, opened by Edit > Edit
    // Image when a row first needs it.
    imImageChildFrame* editor = nullptr;
    auto activate = [&](wxMDIChildFrame* child) {
        if (child != nullptr && Frame()->GetActiveChild() != child) {
            child->Activate();
            RunUntil([&] { return Frame()->GetActiveChild() == child; });
        }
        return child;
    };
    auto frameFor = [&](bool inEditor) -> wxFrame* {
        activate(frame);
        // The first entry selected, for the items that work on a selection.
        frame->GetImageSetWindow()->SetFocus();
        ClickThumbnail(frame->GetImageSetWindow(), 0, false);
        Pump();
        if (!inEditor) return frame;
        if (editor == nullptr) {
            EXPECT_EQ("", lvtest::ChooseMenuItem(frame, "Edit > Edit Image").failure);
            RunUntil([&] { return dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild()); });
            editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
        }
        activate(editor);
        if (editor != nullptr) editor->GetImageWindow()->SetFocus();
        Pump();
        return editor;
    };
    // The lists of the dialog up now, walked; the dialog then cancelled.
    std::string stayed = "not shown";
    size_t found = 0;
    auto walk = [&](wxDialog* shown) {
        stayed = ListsTabStaysIn(shown, found);
        shown->EndModal(wxID_CANCEL);
    };
    const struct {
        const char* path;
        bool inEditor;
        // Readies the dialog the item opens (null: nothing to do) and walks
        // the lists of the dialog that holds them.
        std::function<void(wxDialog*)> steps;
        int lists;  // read-only lists the dialog shows
    } rows[] = {
        {"Image > Enhancements > Add Noise...", true, walk, 1},
        {"File > Photheca Properties", false,
         [&](wxDialog* dialog) {
             auto* properties = dynamic_cast<PhothecaPropDialog*>(dialog);
             ASSERT_NE(properties, nullptr);
             ClickTab(properties->GetNotebook(), 1);
             m_dialogs.AddNext(Later([&](wxDialog* field) {
                 EXPECT_NE(dynamic_cast<CustomFieldDialog*>(field), nullptr);
                 walk(field);
             }));
             UserClick(dialog->FindWindow(ID_FIELD_ADD));
             UserClick(dialog->FindWindow(wxID_CANCEL));
         },
         1},
        {"File > Import from Text File", false, walk, 3},
        {"File > Export to Text File", false, walk, 3},
        {"File > Extract Image(s)", false,
         [&](wxDialog* dialog) {
             for (const char* label : {"Resize", "Convert"}) {
                 wxCheckBox* check = CheckBoxLabelled(dialog, label);
                 ASSERT_NE(check, nullptr) << label;
                 if (!check->GetValue()) UserClick(check);
                 EXPECT_TRUE(check->GetValue()) << label << " not ticked";
             }
             walk(dialog);
         },
         2},
        {"File > Page Setup", true, walk, 1},
        {"Image > Resize...", true,
         [&](wxDialog* dialog) {
             // The units list serves the print size.
             auto* print =
                 dynamic_cast<wxRadioButton*>(dialog->FindWindow(imResizeDialog::ID_PRINT_RADIO));
             ASSERT_NE(print, nullptr);
             UserClick(print);
             EXPECT_TRUE(print->GetValue()) << "Physical Print Size not chosen";
             walk(dialog);
         },
         2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        stayed = "not shown";
        found = 0;
        wxFrame* from = frameFor(row.inEditor);
        ASSERT_NE(from, nullptr);
        m_dialogs.Add(Later(row.steps));
        EXPECT_EQ(lvtest::ChooseMenuItem(from, row.path).failure, "");
        Pump();
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_EQ(found, static_cast<size_t>(row.lists)) << "read-only lists the dialog shows";
        EXPECT_EQ(stayed, "") << "lists Tab stopped in twice";
    }
    activate(frame);

    SCOPED_TRACE("the sort box");
    ASSERT_NE(frame->GetSortBox(), nullptr);
    wxToolBar* tools = Frame()->GetToolBar();
    ASSERT_NE(tools, nullptr);
    found = 0;
    EXPECT_EQ(ListsTabStaysIn(tools, found), "");
    EXPECT_EQ(found, 1u) << "the tool bar's read-only lists";
    Stop();
}

// The text of `field` and its selection: "text [from,to)".
std::string FieldState(wxTextCtrl* field) {
    long from = 0, to = 0;
    field->GetSelection(&from, &to);
    return field->GetValue().utf8_string() + " [" + std::to_string(from) + "," +
           std::to_string(to) + ")";
}

// Waits until `field` of `dialog` has the keyboard (or two seconds have gone).
bool KeyboardReaches(wxDialog* dialog, wxWindow* field) {
    return RunUntil([&] { return lvtest::KeyboardControl(dialog) == field; });
}

// A character a number field refuses changes nothing: View > Thumbnail Size's
// Width, opened from the menu bar with its number selected, and the import
// wizard's First Data Line, reached by Tab with its number selected, each
// take a letter, a Space and a full stop typed through the X server; the
// field keeps its text and its selection, the locked Height and both sliders
// keep theirs. A digit typed then replaces the number, as the keys reach the
// field.
TEST_F(Dialogs, ARefusedCharacterLeavesANumberFieldAndItsPartnersAsTheyWere) {
    const std::string path = PathOf("dialog-refused-keys.phx");
    ASSERT_TRUE(MakeFilledCatalog<sqlitePhotheca>(path, 2));
    const std::string text = PathOf("dialog-refused-keys.csv");
    {
        FILE* out = std::fopen(text.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs("Filename,Path\npic0.jpg,here\n", out);
        ASSERT_EQ(0, std::fclose(out));
    }
    WriteSetting("ShowSplash", 0L);
    WriteSetting(kKeyUseWizards, 1L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    const struct {
        const char* name;
        int key;
    } refused[] = {{"z", 'z'}, {"Space", WXK_SPACE}, {"full stop", '.'}};
    {
        SCOPED_TRACE("View > Thumbnail Size");
        m_dialogs.Add(Later([&](wxDialog* dialog) {
            auto* width = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_THUMB_WIDTH_TEXT));
            auto* height = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_THUMB_HEIGHT_TEXT));
            auto* widthSlider = dynamic_cast<wxSlider*>(dialog->FindWindow(ID_THUMB_WIDTH_SLIDER));
            auto* heightSlider =
                dynamic_cast<wxSlider*>(dialog->FindWindow(ID_THUMB_HEIGHT_SLIDER));
            ASSERT_TRUE(width && height && widthSlider && heightSlider) << "a control is missing";
            ASSERT_TRUE(KeyboardReaches(dialog, width)) << "the dialog opened without Width";
            auto all = [&] {
                return "Width " + FieldState(width) + " Height " +
                       height->GetValue().utf8_string() + " sliders " +
                       std::to_string(widthSlider->GetValue()) + " " +
                       std::to_string(heightSlider->GetValue());
            };
            const std::string before = all();
            ASSERT_EQ(FieldState(width), "128 [0,3)") << "Width opened without its number selected";
            for (const auto& key : refused) {
                UserKey(key.key);
                EXPECT_EQ(all(), before) << "after " << key.name;
            }
            UserKey('9');
            EXPECT_EQ(width->GetValue(), "9") << "a digit did not replace the number";
            EXPECT_EQ(height->GetValue(), "9") << "the locked Height did not follow";
            UserClick(dialog->FindWindow(wxID_CANCEL));
        }));
        EXPECT_EQ(lvtest::ChooseMenuItem(frame, "View > Thumbnail Size...").failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
    }
    {
        SCOPED_TRACE("the import wizard's First Data Line");
        m_dialogs.Add(Later([&](wxDialog* dialog) {
            auto* pager = FindChild<kvWizardPager>(dialog);
            auto* firstLine =
                dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_TEXTIO_FIRST_DATA_LINE));
            ASSERT_TRUE(pager && firstLine) << "not the import wizard";
            // The input file typed where the keyboard starts; Alt+N turns to
            // the file's properties.
            ASSERT_TRUE(RunUntil([&] { return lvtest::KeyboardControl(dialog) != nullptr; }));
            wxUIActionSimulator().Text(text.c_str());
            SettleInput();
            UserKey('n', wxMOD_ALT);
            ASSERT_TRUE(RunUntil([&] { return pager->GetCurrentPage() == 1; }))
                << "Alt+N did not turn to the properties";
            // Into the field by a click, out by Shift+Tab and back by Tab,
            // which selects its number.
            UserClick(firstLine);
            ASSERT_TRUE(KeyboardReaches(dialog, firstLine));
            UserKey(WXK_TAB, wxMOD_SHIFT);
            UserKey(WXK_TAB);
            ASSERT_TRUE(KeyboardReaches(dialog, firstLine)) << "Tab did not come back";
            const std::string before = FieldState(firstLine);
            const wxString number = firstLine->GetValue();
            ASSERT_FALSE(number.empty());
            ASSERT_EQ(before, number.utf8_string() + " [0," + std::to_string(number.length()) + ")")
                << "Tab into the field did not select its number";
            for (const auto& key : refused) {
                UserKey(key.key);
                EXPECT_EQ(FieldState(firstLine), before) << "after " << key.name;
            }
            UserKey('5');
            EXPECT_EQ(firstLine->GetValue(), "5") << "a digit did not replace the number";
            UserKey(WXK_ESCAPE);
        }));
        EXPECT_EQ(lvtest::ChooseMenuItem(frame, "File > Import from Text File").failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
    }
    Stop();
}

// The query dialog of Edit > Query Photheca, chosen from the menu bar. A
// keyword with a space is refused in the dialog's own words at Ok and at
// Save Query alike, the dialog staying up. Save Query follows the right to
// save queries: the administrator's is there (the same refusal), a user who
// may only write sees it greyed and a click on it asks nothing.
TEST_F(Dialogs, QueryRefusesSpacedKeywordsAndSaveQueryFollowsTheUsersRight) {
    const std::string path = PathOf("dialog-query-rights.phx");
    ASSERT_TRUE(MakeFilledCatalog<sqlitePhotheca>(path, 5));
    {
        sqlitePhotheca users;
        ASSERT_TRUE(users.Open(wxString::FromUTF8(path)));
        ASSERT_TRUE(users.AddUser("Schreiber", "schreib"));
        ASSERT_TRUE(users.SetUserPerms("Schreiber", PERM_WRITE));
        ASSERT_TRUE(users.SetUserPassword("Administrator", "chef"));
        ASSERT_TRUE(users.SetLoginRequired(true));
        ASSERT_TRUE(users.Close());
    }
    const wxString refusal =
        "Keywords cannot contain spaces, use separate conditions for multiple keywords";
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    struct Round {
        const char* user;
        const char* password;
        bool maySave;
    } rounds[] = {{"Administrator", "chef", true}, {"Schreiber", "schreib", false}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.user);
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(path)));
        m_dialogs.Add(LogIn(round.user, round.password));
        Command(wxID_OPEN);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        ImageSetChildFrame* frame = ActiveSetFrame();
        ASSERT_NE(frame, nullptr);
        const size_t views =
            App().m_docManager->GetDocumentsVector().front()->GetViewsVector().size();
        m_dialogs.Add(Later([&](wxDialog* d) {
            auto* dialog = dynamic_cast<QueryDialog*>(d);
            ASSERT_NE(dialog, nullptr) << "the query dialog expected";
            FillRowByHand(dialog, 0, "Keyword", QUERY_OP_EQUAL, "two words");
            m_dialogs.AddNext(lvtest::ClickMessageBoxButton(refusal, wxID_OK));
            UserClick(dialog->FindWindow(wxID_OK));
            EXPECT_EQ(m_dialogs.Left(), 0u) << "Ok did not refuse the keyword";
            EXPECT_TRUE(dialog->IsModal()) << "Ok ended the dialog";
            wxWindow* save = dialog->FindWindow(ID_QUERY_SAVE);
            const int shown = m_dialogs.Shown();
            if (round.maySave) {
                m_dialogs.AddNext(lvtest::ClickMessageBoxButton(refusal, wxID_OK));
                UserClick(save);
                EXPECT_EQ(m_dialogs.Left(), 0u) << "Save Query did not refuse the keyword";
                EXPECT_EQ(m_dialogs.Shown(), shown + 1) << "Save Query asked more than the refusal";
            } else {
                ClickGreyed(save);
                EXPECT_EQ(m_dialogs.Shown(), shown) << "the greyed Save Query asked something";
            }
            EXPECT_TRUE(dialog->IsModal());
            UserClick(dialog->FindWindow(wxID_CANCEL));
            EXPECT_FALSE(dialog->IsModal()) << "Cancel did not end the query dialog";
        }));
        const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(frame, "Edit > Query Photheca...");
        EXPECT_EQ(choice.failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        m_dialogs.Clear();
        EXPECT_EQ(App().m_docManager->GetDocumentsVector().front()->GetViewsVector().size(), views)
            << "a refused query opened a view";
        EXPECT_EQ(SqliteQuery(path, "select count(*) from query"), "0\n");
        ASSERT_TRUE(App().m_docManager->CloseDocuments());
    }
    Stop();
}

TEST_F(Dialogs, CancelInTheQueryWalkProgressEndsTheWalk) {
    const std::string path = PathOf("dialog-walk.phb");
    ASSERT_TRUE(MakeFilledCatalog<xbPhotheca>(path, 3000));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenThroughMenu(path), nullptr);
    const size_t views = App().m_docManager->GetDocumentsVector().front()->GetViewsVector().size();
    int updates = 0;
    bool stopped = false;
    ptProgress::SetFactory([&](wxWindow* parent) {
        return std::make_unique<CountingReport>(parent, &updates, &stopped, 0);
    });
    lvtest::CancelProgressWhenShown cancel;
    cancel.Start(50);
    m_dialogs.Add(Later([](wxDialog* d) {
        auto* dialog = dynamic_cast<QueryDialog*>(d);
        ASSERT_NE(dialog, nullptr) << "the query dialog expected";
        FillRowByHand(dialog, 0, "Caption", QUERY_OP_EQUAL, "fog");
        UserClick(dialog->FindWindow(wxID_OK));
    }));
    // A walk ended early finds nothing: the view is not opened.
    m_dialogs.Add(lvtest::ExpectMessage("No images found matching query!"));
    Command(ID_NEW_VIEW_QUERY);
    RunLoopUntil([&] { return !wxIsBusy() && cancel.Pressed(); }, std::chrono::seconds(30));
    cancel.Stop();
    InstallCatalogProgress();
    ASSERT_EQ(m_dialogs.Left(), 0u);
    ASSERT_TRUE(cancel.Pressed()) << "no progress window came up";
    EXPECT_TRUE(stopped) << "the window did not answer stop after Cancel";
    // The walk reports every hundred records: thirty times when it runs to its end.
    EXPECT_LT(updates, 30);
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<wxGenericProgressDialog*>(top) != nullptr && top->IsShown())
            << "the progress window stayed";
    EXPECT_EQ(App().m_docManager->GetDocumentsVector().front()->GetViewsVector().size(), views);
}

// The program's own progress window, held at the first update of a report for
// the whole program until the window says stop (its Cancel pressed) or ten
// seconds have gone: it shows at its first update after the program's delay
// and stays on the screen while the test answers it, however fast the work.
class HeldWholeProgramReport : public ptProgress {
public:
    HeldWholeProgramReport(wxWindow* parent, bool* stopped)
        : m_window(CreateWindowProgress(parent)), m_stopped(stopped) {}
    void Begin(const wxString& title, const wxString& text, const std::vector<int>& ranges,
               int flags) override {
        m_hold = (flags & PROGRESS_WHOLE_PROGRAM) != 0;
        m_window->Begin(title, text, ranges, flags);
    }
    bool Update(int row, int position, const wxString& text) override {
        if (!m_hold) return m_window->Update(row, position, text);
        m_hold = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (!m_window->Update(row, position, text)) {
                *m_stopped = true;
                return false;
            }
            wxMilliSleep(10);
        }
        return true;
    }

private:
    std::unique_ptr<ptProgress> m_window;
    bool* m_stopped;
    bool m_hold = false;
};

// Presses Escape through the X server in the first progress window of the
// framework once it is on the screen and has had the X keyboard focus, or
// has been up for five seconds without it; notes what it saw first.
class EscapeInProgressWhenShown : public wxTimer {
public:
    explicit EscapeInProgressWhenShown(wxWindow* mainFrame) : m_mainFrame(mainFrame) {}
    void Notify() override {
        if (m_pressed) return;
        for (wxWindow* top : wxTopLevelWindows) {
            auto* progress = dynamic_cast<wxGenericProgressDialog*>(top);
            if (progress == nullptr || !progress->IsShownOnScreen()) continue;
            const unsigned long xid = lvtest::XidOf(progress);
            if (!m_seen) {
                m_seen = true;
                m_since = std::chrono::steady_clock::now();
                m_title = progress->GetTitle().utf8_string();
                m_owned = lvtest::TransientFor(xid) == lvtest::XidOf(m_mainFrame);
            }
            m_keyboard = lvtest::xinput::Focus() == xid;
            if (!m_keyboard && std::chrono::steady_clock::now() - m_since < std::chrono::seconds(5))
                return;
            lvtest::xinput::Key(0xff1b);  // Escape
            m_pressed = true;
            return;
        }
    }
    bool Seen() const { return m_seen; }
    bool Owned() const { return m_owned; }
    bool HadKeyboard() const { return m_keyboard; }
    bool Pressed() const { return m_pressed; }
    const std::string& Title() const { return m_title; }

private:
    wxWindow* m_mainFrame;
    bool m_seen = false;
    bool m_owned = false;
    bool m_keyboard = false;
    bool m_pressed = false;
    std::string m_title;
    std::chrono::steady_clock::time_point m_since;
};

// File > Open, chosen through the menu bar, of a Photheca the previous
// version wrote: the window "Opening Photheca" of the update of its indexes
// stands over the main frame (transient for it) with the keyboard, and
// Escape typed through X presses its Cancel: the Photheca opens with the
// indexes not yet updated left as they were, byte for byte (cmp), for the
// next open, and those updated before kept.
TEST_F(Dialogs, EscapeInTheEarlierVersionsOpeningProgressCancelsTheUpdate) {
    const std::string folder = PathOf("dialog-earlier");
    const std::string original = PathOf("dialog-earlier-original");
    for (const std::string& made : {folder, original}) {
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made);
        ASSERT_EQ(
            RunCommand("tar -xJf " + Quoted(LV_EARLIER_PHOTHECA) + " -C " + Quoted(made)).status,
            0);
    }
    // How many index files there are, and how many are as the earlier
    // version left them.
    const std::string unchanged = "cd " + Quoted(original) +
                                  " && ls *.ndx | wc -l && for f in *.ndx; do cmp -s \"$f\" " +
                                  Quoted(folder) + "/\"$f\" && echo \"$f\"; done | wc -l";
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    bool stopped = false;
    ptProgress::SetFactory([&stopped](wxWindow* parent) {
        return std::make_unique<HeldWholeProgramReport>(parent, &stopped);
    });
    EscapeInProgressWhenShown escape(Frame());
    escape.Start(20);
    m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(folder + "/earlier.phb")));
    const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(Frame(), "File > Open");
    escape.Stop();
    InstallCatalogProgress();
    EXPECT_EQ(choice.failure, "");
    EXPECT_EQ(m_dialogs.Left(), 0u);
    ASSERT_TRUE(escape.Seen()) << "no progress window came up";
    EXPECT_EQ(escape.Title(), "Opening Photheca");
    EXPECT_TRUE(escape.Owned()) << "the window does not stand over the main frame";
    EXPECT_TRUE(escape.HadKeyboard()) << "the window never had the keyboard";
    EXPECT_TRUE(stopped) << "Escape did not press Cancel";
    for (wxWindow* top : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<wxGenericProgressDialog*>(top) != nullptr && top->IsShown())
            << "the progress window stayed";
    ASSERT_EQ(App().m_docManager->GetDocumentsVector().size(), 1u) << "the Photheca did not open";
    ASSERT_TRUE(App().m_docManager->CloseDocuments());
    int files = 0, same = 0;
    const std::string counts = RunCommand(unchanged).output;
    ASSERT_EQ(std::sscanf(counts.c_str(), "%d %d", &files, &same), 2) << counts;
    EXPECT_GT(same, 0) << "Cancel did not stop the update";
    EXPECT_LT(same, files) << "no index was updated before Cancel";
    Stop();
}

TEST_F(Dialogs, CancelInTheImageLibraryProgressStopsTheOperation) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    // The editor's window over an operation of 2000 steps of 5 ms, each
    // reported as the image library reports it.
    auto* dialog = new imProgressDialog(Frame(), "Lumivault Studio", "Rotating image...");
    lvtest::CancelProgressWhenShown cancel;
    cancel.Start(50);
    const int kSteps = 2000;
    int step = 0;
    for (; step < kSteps; ++step) {
        wxMilliSleep(5);
        if (!dialog->Progress("Rotating image...", step, kSteps)) break;
    }
    cancel.Stop();
    EXPECT_TRUE(cancel.Pressed()) << "no Cancel on the screen";
    EXPECT_TRUE(dialog->m_aborted);
    EXPECT_LT(step, kSteps) << "the operation ran to its end";
    dialog->Destroy();
    Pump();
}

TEST_F(Dialogs, AcquireOptionsTypedTickedAndChosen) {
    const std::string path = PathOf("dialog-acquire.phx");
    ASSERT_TRUE(MakeFilledCatalog<sqlitePhotheca>(path, 1));
    const std::string folder = PathOf("acquire-scans");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    int without = 0;
    for (const ImageFormat* row = ImageFormatTable; row->description != nullptr && without == 0;
         ++row)
        if (row->writable != 0 && row->quality == 0 && IsImageFormatWritable(row->code))
            without = row->code;
    AcquireData data;
    AcquireImagesDialog dialog(frame, &data, frame->GetPhotheca());
    m_dialogs.Add(Later([&](wxDialog*) {
        UserType(dialog.m_scanFolder, wxString::FromUTF8(folder));
        UserType(dialog.m_scanBase, "scan");
        UserCheck(dialog.m_copyFiles, false);
        // Without Copy Files there is nothing to remove: the box is greyed.
        SettleInput();
        ClickGreyed(dialog.m_removeFiles);
        EXPECT_FALSE(dialog.m_removeFiles->GetValue()) << "the greyed Remove Files was ticked";
        UserCheck(dialog.m_copyFiles, true);
        SettleInput();
        UserCheck(dialog.m_removeFiles, true);
        UserCheck(dialog.m_ignoreMetaData, true);
        ChooseByKeys(dialog.m_imageType, ImageFormatDescription(without));
        SettleInput();
        EXPECT_FALSE(dialog.m_quality->IsEnabled()) << "the type takes no quality";
        UserClick(dialog.FindWindow(wxID_OK));
    }));
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(data.scanFolder, wxString::FromUTF8(folder));
    EXPECT_EQ(data.scanBase, "scan");
    EXPECT_TRUE(data.copyFiles);
    EXPECT_TRUE(data.removeFiles);
    EXPECT_TRUE(data.ignoreMetaData);
    EXPECT_EQ(data.imageType, without);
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
    const std::string folder = PathOf("dialog-moved");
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
