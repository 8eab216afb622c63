// The import's insert of one image file: the program's one insert road
// (intake/insert_file.h), the same the insert command takes.
//
// The road builds the entry from the file (name, folder, volume label, type,
// size, dates), takes from the prepared record only its thumbnail rotation,
// custom values and categories, applies the meta data unless the options
// ignore it, stores the file's data on request and removes the file only
// after the catalog added the entry with its data stored. It never shows the
// properties dialog: the import asks for none.
//
// Thread: GUI thread.
#ifndef TEXTIO_IMPORT_INSERTER_H
#define TEXTIO_IMPORT_INSERTER_H

#include "textio/text_import.h"

class ImageSetFrameContext;
class InsertFileHooks;
class MetaDataApplier;

// The frame command's insert: the frame's InsertImageFile
// (intake/frame_commands.h), with the frame's meta-data maps, action state
// and questions.
class FrameImageInserter : public ImportImageInserter {
public:
    // `frame` is not owned and must outlive the inserter.
    explicit FrameImageInserter(ImageSetFrameContext& frame) : m_frame(frame) {}

    bool InsertImageFile(const wxString& path, bool& stop, const ImportInsertOptions& options,
                         ptImageInfo& prepared) override;

private:
    ImageSetFrameContext& m_frame;
};

// The same road into a catalog without a frame, with the caller's hooks and
// meta-data applier.
class CatalogRoadInserter : public ImportImageInserter {
public:
    // Nothing is owned; all three must outlive the inserter.
    CatalogRoadInserter(ptPhotheca& catalog, InsertFileHooks& hooks, MetaDataApplier& applier)
        : m_catalog(catalog), m_hooks(hooks), m_applier(applier) {}

    bool InsertImageFile(const wxString& path, bool& stop, const ImportInsertOptions& options,
                         ptImageInfo& prepared) override;

private:
    ptPhotheca& m_catalog;
    InsertFileHooks& m_hooks;
    MetaDataApplier& m_applier;
};

#endif  // TEXTIO_IMPORT_INSERTER_H
