// kvKeepGridSelectionReadable: the selected rows of a grid stay readable
// when the grid has not the focus. The toolkit paints them then in the
// button-shadow colour (a light grey in most themes) and keeps the
// selection's text colour (white on the focused selection's dark one): white
// on light grey. While the grid has no focus its selected text takes the
// button text colour, made to be read on that grey; with the focus it takes
// the selection text colour again.
//
// Thread: GUI thread only.
#ifndef FOUNDATION_GRID_SELECTION_H
#define FOUNDATION_GRID_SELECTION_H

class wxGrid;

void kvKeepGridSelectionReadable(wxGrid* grid);

#endif  // FOUNDATION_GRID_SELECTION_H
