// kvKeepGridSelectionReadable; see grid_selection.h.
#include "foundation/grid_selection.h"

#include <wx/grid.h>
#include <wx/settings.h>

namespace {

// The colour is looked up at each focus change, so a new theme shows from the next one.
void UseSelectionText(wxGrid* grid, bool focused) {
    grid->SetSelectionForeground(
        wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_BTNTEXT));
    // Setting the colour alone repaints nothing.
    grid->GetGridWindow()->Refresh();
}

}  // namespace

void kvKeepGridSelectionReadable(wxGrid* grid) {
    // Focus events do not propagate to parents, so the handlers sit on the cell window.
    wxWindow* cells = grid->GetGridWindow();
    cells->Bind(wxEVT_SET_FOCUS, [grid](wxFocusEvent& event) {
        UseSelectionText(grid, true);
        // Lets the grid's own focus handling run too.
        event.Skip();
    });
    cells->Bind(wxEVT_KILL_FOCUS, [grid](wxFocusEvent& event) {
        UseSelectionText(grid, false);
        event.Skip();
    });
    // Sets the starting colour, before any focus event.
    UseSelectionText(grid, grid->HasFocus());
}
