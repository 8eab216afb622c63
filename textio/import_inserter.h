// The import's insert of one image file into a catalog, used by the frame's
// "Import from Text File" command.
//
// The entry is built from the file: name with extension, folder, image type
// (by extension), width and height (from the image), data size and the file's
// modification time as both image dates; from the prepared record it takes
// only the thumbnail rotation, custom values and categories. The thumbnail is
// the image scaled to fit the catalog's thumbnail size, stored as JPEG. Meta
// data maps are not applied.
//
// Invariants:
//  (1) With removeFiles, a file is removed only when copyFiles was set, the
//      catalog accepted the entry, the stored data has the file's size, and
//      the path is a regular file (not a link); otherwise it stays.
//  (2) Each failure reports itself to the error log with the file's path.
//
// Thread: GUI thread.
#ifndef TEXTIO_IMPORT_INSERTER_H
#define TEXTIO_IMPORT_INSERTER_H

#include "textio/text_import.h"

class ptPhotheca;

class CatalogImageInserter : public ImportImageInserter {
public:
    // `catalog` is not owned and must outlive the inserter.
    explicit CatalogImageInserter(ptPhotheca& catalog) : m_catalog(catalog) {}

    bool InsertImageFile(const wxString& path, bool& stop, const ImportInsertOptions& options,
                         ptImageInfo& prepared) override;

private:
    ptPhotheca& m_catalog;
};

#endif  // TEXTIO_IMPORT_INSERTER_H
