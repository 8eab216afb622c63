// The import's insert of one image file. See import_inserter.h.
#include "textio/import_inserter.h"

#include "intake/frame_commands.h"
#include "intake/insert_file.h"

namespace {

// Turns the import's choices into the road's options. The result holds the address of `prepared`,
// not a copy, so that record must live until the insert returns.
InsertFileOptions RoadOptions(const ImportInsertOptions& options, ptImageInfo& prepared) {
    InsertFileOptions road;
    road.editProperties = false;
    road.copyFiles = options.copyFiles;
    road.removeFiles = options.removeFiles;
    road.ignoreMetaData = options.ignoreMetaData;
    road.skipDups = options.skipDups;
    road.templateRecord = &prepared;
    return road;
}

}  // namespace

bool FrameImageInserter::InsertImageFile(const wxString& path, bool& stop,
                                         const ImportInsertOptions& options,
                                         ptImageInfo& prepared) {
    // The leading :: is needed: without it the name would find this method itself, whose
    // parameters do not fit the call.
    return ::InsertImageFile(m_frame, path, false, &stop, options.copyFiles, options.removeFiles,
                             &prepared, options.ignoreMetaData, options.skipDups);
}

bool CatalogRoadInserter::InsertImageFile(const wxString& path, bool& stop,
                                          const ImportInsertOptions& options,
                                          ptImageInfo& prepared) {
    // The options are a temporary that lasts until this call ends. `stop` is passed by address, so
    // that the road can set the caller's flag.
    return InsertImageFileInto(&m_catalog, path, RoadOptions(options, prepared), m_hooks, m_applier,
                               &stop);
}
