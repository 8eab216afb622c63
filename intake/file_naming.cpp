// File names of extract and move. See file_naming.h.
#include "intake/file_naming.h"

#include "catalog/image_types.h"
#include "intake/extract_data.h"

#include <wx/filename.h>

#include <sys/stat.h>

namespace {

// The part after the last "/": a stored name never brings a folder along.
wxString LastComponent(const wxString& name) {
    // Searches from the right: "a/b.jpg" gives "b.jpg", and "a/" gives an empty name, which the
    // callers then refuse.
    const int slash = name.Find('/', true);
    return slash == wxNOT_FOUND ? name : name.Mid(static_cast<size_t>(slash) + 1);
}

// Splits at the last dot: the name part before it and the extension after it.
void SplitAtLastDot(const wxString& name, wxString& base, wxString& extension) {
    // "a.tar.gz" splits into "a.tar" and "gz"; ".raw" gives an empty base.
    const int dot = name.Find('.', true);
    if (dot == wxNOT_FOUND) {
        base = name;
        extension.clear();
        return;
    }
    base = name.Left(static_cast<size_t>(dot));
    extension = name.Mid(static_cast<size_t>(dot) + 1);
}

wxString TypeExtension(int type) {
    const char* extension = ImageFormatExtension(type);
    return extension != nullptr ? wxString(extension) : wxString();
}

// Turns an unacceptable name into the empty string, which stands for a refusal.
wxString Plain(const wxString& name) {
    return IsPlainFileName(name) ? name : wxString();
}

}  // namespace

bool IsPlainFileName(const wxString& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (wxUniChar c : name) {
        if (c == '/' || c.GetValue() < 32 || c.GetValue() == 127) return false;
    }
    return true;
}

wxString ExtractFolder(const wxString& path) {
    // The length test keeps the root "/" whole; one trailing slash is dropped.
    if (path.length() > 1 && path.EndsWith("/")) return path.Left(path.length() - 1);
    return path;
}

int ExtractNumberWidth(int count, int padding) {
    // A count of 12 needs two digits, so padding 1 gives 2 and padding 4 stays 4.
    const int digits = static_cast<int>(wxString::Format("%d", count).length());
    return padding > digits ? padding : digits;
}

wxString ExtractFileName(const ExtractData& data, int count, int numberWidth,
                         const wxString& entryFileName, int targetType, int* counter) {
    wxString base;
    wxString extension;
    if (data.Rename) {
        const wxString name = LastComponent(data.Filename);
        SplitAtLastDot(name, base, extension);
        if (extension.empty()) extension = TypeExtension(targetType);
        if (count > 1) {
            // With width 3 and counter 7, "trip.jpg" becomes "trip007.jpg"; the width is a
            // minimum, so longer numbers are printed whole.
            base += wxString::Format("%0*d", numberWidth, *counter);
            ++*counter;
        }
        // Tests the name as entered, because a number and an extension would make an acceptable
        // name out of an empty one.
        if (!IsPlainFileName(name)) return wxString();
    } else {
        wxString name = entryFileName;
        name.Trim(true);
        name = LastComponent(name);
        if (!IsPlainFileName(name)) return wxString();
        SplitAtLastDot(name, base, extension);
        // The entry's own extension is kept unless converting is on or there is none.
        if (extension.empty() || data.Convert) extension = TypeExtension(targetType);
    }
    return Plain(base + "." + extension);
}

wxString MoveFileName(int namingOption, const wxString& entryFileName, long imageId,
                      int imageType) {
    // Image 42 gets "0000000042." plus the type's extension.
    if (namingOption == 1)
        return Plain(wxString::Format("%010ld.", imageId) + TypeExtension(imageType));
    wxString name = entryFileName;
    return Plain(name.Trim(true));
}

bool IsSameFile(const wxString& first, const wxString& second) {
    struct stat a {};
    struct stat b {};
    // Device and inode together identify a file, so links to the same data count as equal even
    // under different paths. When either stat fails, for instance because a file is missing, the
    // normalized paths decide.
    if (::stat(first.fn_str(), &a) == 0 && ::stat(second.fn_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    wxFileName one(first);
    wxFileName two(second);
    one.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    two.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return one.GetFullPath() == two.GetFullPath();
}
