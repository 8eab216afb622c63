// Catalogs for the admin tests: a temporary Photheca of either storage with one
// custom field of each type, three categories and three entries.
#ifndef TESTS_ADMIN_ADMIN_FIXTURE_H
#define TESTS_ADMIN_ADMIN_FIXTURE_H

#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "sqlstore/sql_photheca.h"

#include "catalog_fixture.h"
#include "command_output.h"
#include "dialog_script.h"
#include "storage.h"
#include "test_env.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace admintest {

using Storage = lvtest::Storage;
constexpr Storage XBASE = Storage::XBase;
constexpr Storage SQL = Storage::Sql;
using lvtest::StorageName;

// An XBase or SQL catalog whose UpdateImage fails for one image id, either
// before writing (`afterWrite` false) or after the storage wrote the entry
// (`afterWrite` true: what a failure between two statements looks like).
template <class Base>
class Failing : public Base {
public:
    long failId = -1;
    bool afterWrite = false;
    bool UpdateImage(ptImageInfo* info) override {
        if (info->GetImageId() != failId) return Base::UpdateImage(info);
        if (afterWrite) Base::UpdateImage(info);
        this->SetError(PHOTHECA_ERR_DATABASE, "injected failure");
        return false;
    }
};

// Field indexes (display order) of the fixture's custom fields.
enum {
    F_TITLE,   // String "A40"
    F_SHOT,    // Date
    F_CLOCK,   // Time
    F_STAMP,   // Date/Time
    F_PLACE,   // String List "A30"
    F_RATING,  // Number "3I,0 100"
    F_NOTES,   // Memo
    F_COUNT
};

// A Failing catalog of the storage, not created yet.
inline std::unique_ptr<ptPhotheca> NewFailing(Storage storage) {
    if (storage == XBASE) return std::make_unique<Failing<xbPhotheca>>();
    return std::make_unique<Failing<sqlitePhotheca>>();
}

struct Catalog : lvtest::TestCatalog {
    explicit Catalog(Storage storage)
        : lvtest::TestCatalog(storage, NewFailing(storage),
                              {{"Title", "A40", CUSTOM_FIELD_STRING, 0},
                               {"Shot", "", CUSTOM_FIELD_DATE, 1},
                               {"Clock", "", CUSTOM_FIELD_TIME, 2},
                               {"Stamp", "", CUSTOM_FIELD_DATETIME, 3},
                               {"Place", "A30", CUSTOM_FIELD_STRING_LIST, 4},
                               {"Rating", "3I,0 100", CUSTOM_FIELD_NUMBER, 5},
                               {"Notes", "", CUSTOM_FIELD_MEMO, 6}}) {
        if (auto* c = dynamic_cast<Failing<xbPhotheca>*>(photheca.get())) {
            failing = [c](long id, bool after) {
                c->failId = id;
                c->afterWrite = after;
            };
        } else if (auto* c = dynamic_cast<Failing<sqlitePhotheca>*>(photheca.get())) {
            failing = [c](long id, bool after) {
                c->failId = id;
                c->afterWrite = after;
            };
        }
        if (!Ok()) return;
        for (int i = 0; i < F_COUNT; ++i) attr[i] = fieldIds[i];
        photheca->AddCustomFieldChoice(attr[F_PLACE], "Oslo");
        photheca->AddCustomFieldChoice(attr[F_PLACE], "Bergen");
        // Stored out of order: the dialogs sort them without case.
        catCharlie = photheca->AddCategory("Charlie", 0);
        catAlpha = photheca->AddCategory("alpha  ", 0);
        catBeta = photheca->AddCategory("beta", 0);
        for (int n = 1; n <= 3; ++n) {
            const wxDateTime when(1, wxDateTime::Mar, 2020, 10, 0, 0);
            std::unique_ptr<ptImageInfo> info(photheca->CreateImageInfo(
                0, wxString::Format("img%d.jpg", n), "/pictures", "", 1, 640, 480, 1234, 0, when,
                when, when, when, new CustomValueArray, new wxArrayLong));
            info->SetCustomValue(attr[F_TITLE], wxString::Format("Title %d", n));
            info->SetCustomValue(attr[F_SHOT], "20200301000000");
            info->AddCategory(catBeta);
            EXPECT_TRUE(photheca->AddImage(info.get(), nullptr, nullptr))
                << photheca->GetLastErrorText();
            ids.push_back(info->GetImageId());
        }
    }

    std::unique_ptr<ptImageInfo> Read(long id) {
        return std::unique_ptr<ptImageInfo>(photheca->GetImageInfo(id));
    }
    wxString Value(long id, int field) {
        wxString value;
        std::unique_ptr<ptImageInfo> info = Read(id);
        if (info) info->GetCustomValue(attr[field], value);
        return value.Trim(true);
    }

    std::function<void(long, bool)> failing;
    long attr[F_COUNT] = {};
    long catAlpha = 0, catBeta = 0, catCharlie = 0;
};

// The text without trailing blanks (XBase columns come back padded).
inline wxString T(wxString text) {
    return text.Trim(true);
}

using lvtest::Pump;

// Plays the user's part when a dialog is shown modally: `script` fills the
// dialog in, presses its buttons and gives the result (wxID_NONE cancels);
// the dialog's data go to its controls first, as when it is shown.
class DialogScript : public lvtest::DialogScript {
public:
    explicit DialogScript(std::function<int(wxDialog*)> script)
        : lvtest::DialogScript(
              [this, script = std::move(script)](wxDialog* dialog) {
                  ++shown;
                  dialog->InitDialog();
                  return script(dialog);
              },
              true) {}
    int shown = 0;
};

// Clicks the button `id` of `dialog` as the user would.
inline void Press(wxWindow* dialog, int id) {
    lvtest::PressButton(dialog, id);
}

// Clicks `window` with the pointer, as real input through the X server, and
// lets the events arrive.
inline void Click(wxWindow* window) {
    wxUIActionSimulator sim;
    const wxRect rect = window->GetScreenRect();
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    Pump();
    sim.MouseClick();
    Pump();
}

// Types `text` (then Enter when `enter`) into `field` with real key events.
inline void Type(wxWindow* field, const char* text, bool enter) {
    field->SetFocus();
    Pump();
    wxUIActionSimulator sim;
    sim.Text(text);
    if (enter) sim.Char(WXK_RETURN);
    Pump();
}

// The rows of `sql` over the SQLite file at `path` as the sqlite3 program
// prints them ("|" between values, a line feed after each row).
inline std::string SqliteRows(const std::string& path, const std::string& sql) {
    const lvtest::CommandResult result =
        lvtest::RunCommand("sqlite3 -readonly " + lvtest::ShellQuoted(path) + " " +
                           lvtest::ShellQuoted(sql) + " 2>&1");
    EXPECT_EQ(0, result.status) << result.output;
    return result.output;
}

template <class T>
T* Find(wxWindow* dialog, int id) {
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

}  // namespace admintest

#endif  // TESTS_ADMIN_ADMIN_FIXTURE_H
