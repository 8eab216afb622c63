// Small text helpers of the browser: integer lists joined by a separator (the
// stored form of field lists), byte counts with thousands separators, and
// (thousands separators: InsertThousandsSeparators of app/app_utils.h) and
// the data-size text of thumbnails, grid and status line.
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
