// Small text helpers of the browser: the data-size texts of thumbnails, grid
// and status line. Field lists (JoinIntArray/SplitIntArray) and thousands
// separators (InsertThousandsSeparators) are the shell's, app/app_utils.h, as is
// the one form of a data-size text (FormatDataSizeText).
//
// Every number is written and read in the C locale.
#ifndef BROWSER_BROWSER_TEXT_H
#define BROWSER_BROWSER_TEXT_H

#include "app/app_utils.h"

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstdint>

// (Integer lists: JoinIntArray and SplitIntArray of app/app_utils.h.)
// The data-size text (FormatDataSizeText of app/app_utils.h) for a decimal
// size text (empty or no number: 0.00MB).
wxString FormatDataSize(const wxString& sizeText);
// "%d images selected - " (translated) and the data-size text of `bytes`.
wxString FormatSelectionStatus(size_t count, std::uint64_t bytes);

#endif  // BROWSER_BROWSER_TEXT_H
