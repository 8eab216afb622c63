// Small text helpers of the browser. See browser_text.h.
#include "browser/browser_text.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

wxString JoinIntArray(const wxArrayInt& values, const wxString& separator) {
    wxString text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += separator;
        text += wxString::Format("%d", values[i]);
    }
    return text;
}

wxArrayInt SplitIntArray(const wxString& text, const wxString& separator) {
    wxArrayInt values;
    if (text.empty()) return values;
    wxStringTokenizer pieces(text, separator, wxTOKEN_RET_EMPTY_ALL);
    while (pieces.HasMoreTokens()) {
        long value = 0;
        if (!pieces.GetNextToken().Trim(true).Trim(false).ToCLong(&value)) value = 0;
        values.push_back(static_cast<int>(value));
    }
    return values;
}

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
