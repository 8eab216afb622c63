// Small helpers of the application shell. See app_utils.h.
#include "app/app_utils.h"

#include "app/application.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "foundation/choice_dialog.h"
#include "foundation/message_box.h"
#include "foundation/platform_helpers.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include <climits>
#include <cstdlib>
#include <string>

// An absolute path takes the early return before Normalize runs, so "/a/../b" keeps its "..".
// Folding happens only for the paths that are still relative here.
wxString MakeAbsolutePath(const wxString& path) {
    wxFileName name(path);
    if (name.IsAbsolute()) return name.GetFullPath();
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

wxString GetDefaultPhothecaFolder() {
    const wxString documents = GetDocumentsFolder();
    // Without a documents folder the result is a relative name, which resolves against whatever
    // the current folder is when it is used.
    if (documents.empty()) return "My Phothecas";
    // DirName takes the whole string as folders. The plain constructor would read the last
    // component as a file name, which GetPath leaves out, so "/data/Documents" would give
    // "/data/My Phothecas".
    wxFileName folder = wxFileName::DirName(documents);
    folder.AppendDir("My Phothecas");
    return folder.GetPath();
}

void AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                          const wxBitmap& bitmap, wxMenu* submenu) {
    auto* item = new wxMenuItem(menu, id, label, help, wxITEM_NORMAL, submenu);
    if (bitmap.IsOk()) item->SetBitmap(bitmap);
    // The menu owns the item from here on, so the caller must not delete it.
    menu->Append(item);
}

wxString InsertThousandsSeparators(const wxString& text) {
    wxString result;
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        result += text[i];
        // Counts the characters still to come: in "1048576" a comma follows index 0 (6 left) and
        // index 3 (3 left). The test for zero prevents a comma at the end. A sign counts as a
        // character, so "-123456" would become "-,123,456".
        const size_t right = length - i - 1;
        if (right > 0 && right % 3 == 0) result += ',';
    }
    return result;
}

wxString FormatDataSizeText(const wxString& digits, double megabytes) {
    return wxString::Format("%s bytes (%.2fMB)", InsertThousandsSeparators(digits), megabytes);
}

wxString FormatByteCount(std::uint64_t bytes) {
    // The cast makes the argument match "%llu" whatever type std::uint64_t is on the platform.
    // 1572864 gives "1,572,864 bytes (1.50MB)".
    return FormatDataSizeText(wxString::Format("%llu", static_cast<unsigned long long>(bytes)),
                              static_cast<double>(bytes) / 1048576.0);
}

wxArrayString SplitDelimitedLine(const wxString& line, wxUniChar delimiter, wxUniChar quote,
                                 wxUniChar escape) {
    wxArrayString fields;
    wxString field;
    bool inQuotes = false;
    for (wxString::const_iterator it = line.begin(); it != line.end(); ++it) {
        const wxUniChar c = *it;
        // The escape is tested first, so it works inside and outside quotes and shields a quote or
        // delimiter after it. Were `escape` and `quote` the same character, the quote branch would
        // never run.
        if (c == escape) {
            // Leaves the loop before its own increment could step past the end; the field
            // collected so far is still added below.
            if (++it == line.end()) break;
            const wxUniChar next = *it;
            field += next == 'n' ? wxUniChar('\n') : next == 'r' ? wxUniChar('\r') : next;
        } else if (c == quote) {
            // Inside quotes a doubled quote is one quote character of the value,
            // as spreadsheets write it.
            wxString::const_iterator next = it + 1;
            if (inQuotes && next != line.end() && *next == quote) {
                field += c;
                // Stands on the second quote, which the loop's increment then passes: "a""b" in
                // quotes reads as a"b.
                it = next;
            } else {
                // A quote may switch the state in mid-field: with a comma as delimiter, ab"c,d"e
                // is the one field abc,de. An unclosed quote makes the rest of the line part of
                // its field.
                inQuotes = !inQuotes;
            }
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
            // Written as escape plus letter, a line break never splits the record over two lines.
            // A literal escape is itself doubled below, so a backslash followed by "n" in the
            // value is not read back as a line feed.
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

wxString JoinIntArray(const wxArrayInt& values, wxUniChar separator) {
    wxString text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += separator;
        text += wxString::Format("%d", values[i]);
    }
    return text;
}

namespace {

// The leading decimal integer of `piece` (0 without digits), kept in int.
int LeadingInteger(const wxString& piece) {
    const std::string bytes = piece.utf8_string();
    // strtol saturates on overflow, and the two tests below narrow a wider long: "3000000000"
    // gives 2147483647 instead of a wrapped number.
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

wxArrayInt SplitIntArray(const wxString& text, wxUniChar separator) {
    wxArrayInt values;
    if (text.empty()) return values;
    if (wxIsspace(separator)) {
        // wxTOKEN_STRTOK merges neighbouring separators, so a text of blanks only gives an empty
        // list here, unlike ";;", which gives a single 0.
        wxStringTokenizer pieces(text, wxString(separator), wxTOKEN_STRTOK);
        while (pieces.HasMoreTokens()) values.push_back(LeadingInteger(pieces.GetNextToken()));
        return values;
    }
    // Separators at the end are cut before the walk: "1;;2;;" is read as "1;;2".
    size_t end = text.length();
    while (end > 0 && text[end - 1] == separator) --end;
    if (end == 0) {
        values.push_back(0);
        return values;
    }
    wxString piece;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == separator) {
            values.push_back(LeadingInteger(piece));
            piece.clear();
        } else {
            piece += text[i];
        }
    }
    // The character before `end` is no separator, so the last piece is never empty and still has
    // to be added after the loop.
    values.push_back(LeadingInteger(piece));
    return values;
}

wxString AbbreviatePath(const wxString& text, unsigned limit) {
    if (text.length() <= limit) return text;
    // The guard keeps the unsigned subtraction from wrapping below 6. With limit 12,
    // "/data/pics/x.jpg" becomes "/da.../x.jpg": 3 + 3 + 6 characters.
    const size_t tail = limit > 6 ? limit - 6 : 0;
    return text.Left(3) + "..." + text.Right(tail);
}

void ShowMessageText(const wxString& text) {
    PhothecaApp* app = GetApplication();
    // GetApplication gives null when the running application object is not a PhothecaApp; the box
    // then has an empty title.
    wxMessageBox(text.Left(1023), app != nullptr ? app->m_appTitle : wxString(),
                 wxOK | wxICON_EXCLAMATION);
}

void WriteColourSetting(const wxString& key, const wxColour& colour) {
    // REQUIRES: an installed configuration. PhothecaApp's constructor turns off creation on
    // demand, so Get returns null before StartUp sets one and after ReleaseState removes it.
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(key + "_Red", static_cast<long>(colour.Red()));
    config->Write(key + "_Green", static_cast<long>(colour.Green()));
    config->Write(key + "_Blue", static_cast<long>(colour.Blue()));
    config->Flush();
}

wxColour ReadColourSetting(const wxString& key, const wxColour& fallback) {
    wxConfigBase* config = wxConfigBase::Get();
    // Each component falls back on its own, so a partly stored colour mixes stored and fallback
    // values. Alpha is not stored, and the result is opaque.
    const long blue = config->ReadLong(key + "_Blue", fallback.Blue());
    const long green = config->ReadLong(key + "_Green", fallback.Green());
    const long red = config->ReadLong(key + "_Red", fallback.Red());
    // The mask wraps rather than clamps: a stored 266 becomes 10, and -1 becomes 255.
    return wxColour(static_cast<unsigned char>(red & 0xFF),
                    static_cast<unsigned char>(green & 0xFF),
                    static_cast<unsigned char>(blue & 0xFF));
}

ptPhotheca* SelectOpenPhotheca(wxWindow* parent) {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_docManager == nullptr) return nullptr;
    wxArrayString names;
    // Documents of other kinds are left out, so positions in `names` need not match positions in
    // the document manager's list.
    for (wxDocument* document : app->m_docManager->GetDocumentsVector())
        if (dynamic_cast<PhothecaDocument*>(document) != nullptr)
            names.push_back(document->GetFilename());
    if (names.empty()) {
        wxLogError(_("No Photheca's open!"));
        return nullptr;
    }
    kvChoiceDialog dialog(parent, wxString(), _("Select Photheca"), names);
    dialog.Centre(wxBOTH);
    if (kvShowModalOver(dialog, dialog.GetParent()) != wxID_OK) return nullptr;
    const int index = dialog.GetSelection();
    if (index < 0 || index >= static_cast<int>(names.size())) return nullptr;
    // The path, not the index, leads back to the document. The list is fetched again because
    // events run while the dialog is open; if the chosen document is gone by then, the result is
    // null.
    const wxString chosen = names[index];
    for (wxDocument* document : app->m_docManager->GetDocumentsVector()) {
        if (document->GetFilename() != chosen) continue;
        auto* photheca = dynamic_cast<PhothecaDocument*>(document);
        // The first document with the chosen path decides, even if it is of another kind; the
        // result is then null.
        return photheca != nullptr ? photheca->GetPhotheca() : nullptr;
    }
    return nullptr;
}
