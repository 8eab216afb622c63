// Small text helpers of the browser. See browser_text.h.
#include "browser/browser_text.h"

#include <wx/intl.h>

wxString FormatDataSize(const wxString& sizeText) {
    double megabytes = 0.0;
    long long whole = 0;
    if (sizeText.ToLongLong(&whole) && whole != 0) {
        double value = 0.0;
        if (sizeText.ToCDouble(&value)) megabytes = value / 1048576.0;
    }
    return wxString::Format("%s bytes (%.2fMB)", InsertThousandsSeparators(sizeText), megabytes);
}

wxString FormatSelectionStatus(size_t count, std::uint64_t bytes) {
    const wxString digits = wxString::Format("%llu", static_cast<unsigned long long>(bytes));
    return wxString::Format(_("%d images selected - %s bytes (%.2fMB)"), static_cast<int>(count),
                            InsertThousandsSeparators(digits),
                            static_cast<double>(bytes) / 1048576.0);
}
