// Small text helpers of the browser: the data-size texts of thumbnails, grid
// and status line. Field lists (JoinIntArray/SplitIntArray) and thousands
// separators (InsertThousandsSeparators) are the shell's, app/app_utils.h.
//
// Every number is written and read in the C locale.
#ifndef BROWSER_BROWSER_TEXT_H
#define BROWSER_BROWSER_TEXT_H

#include "app/app_utils.h"

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstdint>

// (Integer lists: JoinIntArray and SplitIntArray of app/app_utils.h.)
// "%s bytes (%.2fMB)" for a decimal size text (empty or no number: 0.00).
wxString FormatDataSize(const wxString& sizeText);
// "%d images selected - %s bytes (%.2fMB)" (translated).
wxString FormatSelectionStatus(size_t count, std::uint64_t bytes);

#endif  // BROWSER_BROWSER_TEXT_H
