// The import's insert of one image file. See import_inserter.h.
#include "textio/import_inserter.h"

#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/image.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <memory>
#include <sys/stat.h>

namespace {

// The number of bytes the catalog holds as the entry's stored image data, -1
// when it holds none (a local-file entry reads the file itself: not a copy).
long StoredDataSize(ptPhotheca& catalog, long id) {
    if (catalog.GetStorageType(id) == 0) return -1;
    std::unique_ptr<wxInputStream> stored(catalog.GetImageStream(id, nullptr));
    if (!stored) return -1;
    long total = 0;
    char buffer[65536];
    while (stored->CanRead()) {
        stored->Read(buffer, sizeof buffer);
        const size_t got = stored->LastRead();
        if (got == 0) break;
        total += static_cast<long>(got);
    }
    return total;
}

// Removes `path` only when its stored copy has the file's size and the path is
// still a regular file of that size.
void RemoveStoredFile(const wxString& path, long storedSize, long fileSize) {
    struct stat status;
    if (storedSize != fileSize || lstat(path.fn_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<long>(status.st_size) != fileSize) {
        wxLogError(_("The image file '%s' was kept: its stored copy could not be confirmed"), path);
        return;
    }
    if (!wxRemoveFile(path)) wxLogError(_("Unable to remove '%s'"), path);
}

}  // namespace

bool CatalogImageInserter::InsertImageFile(const wxString& path, bool& /*stop*/,
                                           const ImportInsertOptions& options,
                                           ptImageInfo& prepared) {
    struct stat status;
    if (path.empty() || !wxFileName::FileExists(path)) {
        wxLogError(_("Invalid or missing image file '%s'"), path);
        return false;
    }
    if (stat(path.fn_str(), &status) != 0) {
        wxLogError(_("Unable to stat '%s'"), path);
        return false;
    }
    if (options.skipDups) {
        std::unique_ptr<ptImageInfo> existing(m_catalog.FindImage(path));
        if (existing) return false;
    }
    const wxSize box = m_catalog.GetThumbDimensions();
    imImage image(path, wxEmptyString, 0, 0, box.GetWidth(), box.GetHeight());
    if (!image.Ok() || image.GetWidth() <= 0 || image.GetHeight() <= 0) {
        wxLogError(_("Unsupported or invalid image file '%s'"), path);
        return false;
    }
    // The size hint may give a reduced image: take the real size from the header.
    wxSize full = imImage::GetImageSize(path);
    if (full.GetWidth() <= 0 || full.GetHeight() <= 0)
        full = wxSize(image.GetWidth(), image.GetHeight());

    const wxFileName name(path);
    const long fileSize = static_cast<long>(status.st_size);
    const wxDateTime modified(static_cast<time_t>(status.st_mtime));
    const CustomValueArray* values = prepared.GetCustomValues();
    const wxArrayLong* categories = prepared.GetCategories();
    std::unique_ptr<ptImageInfo> record(m_catalog.CreateImageInfo(
        0, name.GetFullName(), name.GetPath(), wxString(), ImageTypeFromExtension(name.GetExt()),
        full.GetWidth(), full.GetHeight(), fileSize, prepared.GetThumbRotation(), modified,
        modified, wxDateTime::Now(), wxDateTime::Now(),
        values != nullptr ? new CustomValueArray(*values) : new CustomValueArray,
        categories != nullptr ? new wxArrayLong(*categories) : new wxArrayLong));
    if (!record) return false;

    wxMemoryOutputStream thumbBytes;
    imImage thumb = image.ScaleToFit(box);
    std::unique_ptr<wxMemoryInputStream> thumbStream;
    if (thumb.Ok() && thumb.SaveFile(thumbBytes, "JPEG", 75))
        thumbStream = std::make_unique<wxMemoryInputStream>(thumbBytes);
    std::unique_ptr<wxFileInputStream> data;
    if (options.copyFiles) {
        data = std::make_unique<wxFileInputStream>(path);
        if (!data->IsOk()) {
            wxLogError(_("Unable to open '%s'"), path);
            return false;
        }
    }
    if (!m_catalog.AddImage(record.get(), data.get(), thumbStream.get())) {
        wxLogError("%s", m_catalog.GetLastErrorText());
        return false;
    }
    if (options.copyFiles && options.removeFiles) {
        data.reset();
        RemoveStoredFile(path, StoredDataSize(m_catalog, record->GetImageId()), fileSize);
    }
    return true;
}
