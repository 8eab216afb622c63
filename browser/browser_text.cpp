// Small text helpers of the browser. See browser_text.h.
#include "browser/browser_text.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

// The integer parse gates the fraction parse, so "abc" or "1.5" keeps 0.0, while "1572864" divides
// to 1.5 megabytes.
wxString FormatDataSize(const wxString& sizeText) {
    double megabytes = 0.0;
    long long whole = 0;
    if (sizeText.ToLongLong(&whole) && whole != 0) {
        double value = 0.0;
        if (sizeText.ToCDouble(&value)) megabytes = value / 1048576.0;
    }
    return FormatDataSizeText(sizeText, megabytes);
}

wxString FormatSelectionStatus(size_t count, std::uint64_t bytes) {
    // The count is narrowed because %d reads an int from the argument list.
    return wxString::Format(_("%d images selected - %s"), static_cast<int>(count),
                            FormatByteCount(bytes));
}
