// Small helpers of the application shell. See app_utils.h.
#include "app/app_utils.h"

#include "foundation/platform_helpers.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>

wxString MakeAbsolutePath(const wxString& path) {
    wxFileName name(path);
    if (name.IsAbsolute()) return name.GetFullPath();
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

wxString GetDefaultPhothecaFolder() {
    const wxString documents = GetDocumentsFolder();
    if (documents.empty()) return "My Phothecas";
    wxFileName folder = wxFileName::DirName(documents);
    folder.AppendDir("My Phothecas");
    return folder.GetPath();
}

void AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                          const wxBitmap& bitmap, wxMenu* submenu) {
    auto* item = new wxMenuItem(menu, id, label, help, wxITEM_NORMAL, submenu);
    if (bitmap.IsOk()) item->SetBitmap(bitmap);
    menu->Append(item);
}

wxString GetChosenPath(const wxFileDialog& dialog) {
    const wxString name = dialog.GetFilename();
    if (name.empty()) return wxString();
    return wxFileName(dialog.GetDirectory(), name).GetFullPath();
}

wxString InsertThousandsSeparators(const wxString& text) {
    wxString result;
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        result += text[i];
        const size_t right = length - i - 1;
        if (right > 0 && right % 3 == 0) result += ',';
    }
    return result;
}

wxArrayString SplitDelimitedLine(const wxString& line, wxUniChar delimiter, wxUniChar quote,
                                 wxUniChar escape) {
    wxArrayString fields;
    wxString field;
    bool inQuotes = false;
    for (wxString::const_iterator it = line.begin(); it != line.end(); ++it) {
        const wxUniChar c = *it;
        if (c == escape) {
            if (++it == line.end()) break;
            const wxUniChar next = *it;
            field += next == 'n' ? wxUniChar('\n') : next == 'r' ? wxUniChar('\r') : next;
        } else if (c == quote) {
            inQuotes = !inQuotes;
        } else if (c == delimiter && !inQuotes) {
            fields.Add(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.Add(field);
    return fields;
}

wxString QuoteDelimitedField(const wxString& field, wxUniChar quote, wxUniChar escape) {
    wxString result(quote);
    for (wxUniChar c : field) {
        if (c == '\n') {
            result << escape << 'n';
        } else if (c == '\r') {
            result << escape << 'r';
        } else {
            if (c == escape || c == quote) result += escape;
            result += c;
        }
    }
    result += quote;
    return result;
}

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
