// The box the program's log shows several messages in: the last message is
// shown whole however long it is, every message whole under Details, and the
// box passes the layout check. The log target is the one the application
// makes for itself, as the program's flush reaches it.
#include "dialog_script.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

// The texts of every label and text box in `window`, joined.
wxString ShownTexts(wxWindow* window) {
    wxString texts;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            texts << label->GetLabelText() << '\n';
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) texts << text->GetValue() << '\n';
        texts << ShownTexts(child);
    }
    return texts;
}

TEST(LogMessages, SeveralMessagesShowTheirWholeText) {
    const wxString first =
        "Unable to read the meta data of 'beach.jpg': the file ends before its last marker";
    const wxString last =
        "The meta data of 'flower_lumivault_2024_summer_holiday.jpg' give Description a value of "
        "250 characters, more than the 100 the field takes; the value was left out";
    std::unique_ptr<wxLog> target(wxTheApp->GetTraits()->CreateLogTarget());
    wxLog* previous = wxLog::SetActiveTarget(target.get());
    wxString shown;
    int boxes = 0;
    {
        lvtest::DialogScript script([&](wxDialog* dialog) {
            ++boxes;
            shown = ShownTexts(dialog);
            return wxID_OK;
        });
        wxLogWarning("%s", first);
        wxLogWarning("%s", last);
        wxLog::FlushActive();
    }
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(boxes, 1);
    // The label wraps the last message over lines: its words, in order.
    wxString flat = shown;
    flat.Replace("\n", " ");
    while (flat.Replace("  ", " ") > 0) {
    }
    EXPECT_NE(flat.find(last), wxString::npos) << shown.utf8_string();
    EXPECT_NE(flat.find(first), wxString::npos) << shown.utf8_string();
}

}  // namespace
