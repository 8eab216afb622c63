// The loops of the image commands that change entries and files, apart from
// their windows: delete, copy or move into the Photheca, move to a folder,
// update thumbnails and update an entry's image from a file.
//
// Each loop walks its list of ids by position, reports progress and asks
// its questions through ImageOpsPrompter (the commands answer with dialogs,
// the tests directly) and reports every failure to the framework's error
// log, naming the file or entry. The caller locks the catalog around a loop
// and repaints or notifies the views afterwards.
//
// Moves never lose an image: the data is copied, the copy is checked
// against the source's size, the entry is updated, and only then is the
// source removed; a failure at any step leaves the source and the entry as
// they were.
//
// Thread: GUI thread.
#ifndef INTAKE_IMAGE_FILE_OPS_H
#define INTAKE_IMAGE_FILE_OPS_H

#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <functional>

class ptPhotheca;
class wxInputStream;

class ImageOpsPrompter {
public:
    virtual ~ImageOpsPrompter() = default;
    // Shows value and message; false once the user pressed abort.
    virtual bool Progress(int value, const wxString& message) = 0;
    // The path of the entry's image file, letting the user find a missing one;
    // empty when there is none (or the data lies inside the database).
    virtual wxString LocateImageFile(ptPhotheca* catalog, long id) = 0;
    // The entry's image data, letting the user find a missing file; null
    // when there is none. The caller owns the stream.
    virtual wxInputStream* OpenImageData(ptPhotheca* catalog, long id) = 0;
    // Move to folder: `target` exists and may not be overwritten. A new full
    // path to try, or empty to end the whole command.
    virtual wxString AskNewTarget(const wxString& target) = 0;
};

// Deletes the entries (with their files when removeFiles); progress before
// each entry ("Deleting image %010ld..."), abort stops before it. Logs the
// catalog's error text for each refused entry and "Unable to remove '%s'"
// for each local file that was to go and is still there. Returns the number
// of entries deleted.
int DeleteImagesRun(ptPhotheca* catalog, const wxArrayLong& ids, bool removeFiles,
                    ImageOpsPrompter& prompter);

// Copy (move false) or Move Images into Photheca: stores the data of every
// local-file entry (storage type 0) in the catalog; with move, deletes the
// source once the stored copy is complete. Returns the number stored.
int StoreImagesInCatalogRun(ptPhotheca* catalog, const wxArrayLong& ids, bool move,
                            ImageOpsPrompter& prompter);

// What Move Images to Folder reports back.
struct MoveResult {
    int moved = 0;       // entries pointed at a new file
    bool ended = false;  // the run ended early (cancel, a failed copy or update)
};

// Move Images to Folder into `folder`: naming option 0 the entry's file
// name, 1 the id (MoveFileName). An existing target is replaced only with
// `overwrite`, and never when this run wrote it itself. An empty (or blank)
// folder is refused with an error before anything moves.
MoveResult MoveImagesToFolderRun(ptPhotheca* catalog, const wxArrayLong& ids,
                                 const wxString& folder, bool overwrite, int namingOption,
                                 ImageOpsPrompter& prompter);

// Makes a new stored thumbnail for the entry from its image data (no
// locating: a missing file asks nothing): decoded at the catalog's thumbnail
// size, every profile stripped, stored as JPEG. False, with the old
// thumbnail kept, when any step fails.
bool RebuildEntryThumbnail(ptPhotheca* catalog, long id);

// Update Thumbnail(s): RebuildEntryThumbnail for each id, then `dropCached`
// (the cached bitmap goes whatever the outcome). Returns the number rebuilt.
int UpdateThumbnailsRun(ptPhotheca* catalog, const wxArrayLong& ids, ImageOpsPrompter& prompter,
                        const std::function<void(long id)>& dropCached);

enum class UpdateFromFileResult {
    Updated,
    NotStored,     // the entry's image is not stored inside the Photheca
    CannotAccess,  // the file's status cannot be read
    NotAnImage,    // the file does not decode
    Failed,        // the catalog refused (logged); the entry keeps its values
};

// Update Image from File: replaces the stored image of an entry of storage
// type 1 with the file's bytes and brings its size, data size, type, image
// dates and thumbnail in line. Everything that can fail without changing the
// catalog (status, decoding, the thumbnail) comes first, and picture, record
// and thumbnail are then one change (ptPhotheca::ReplaceImageFromFile), so a
// file that cannot be read changes nothing and a kill leaves all old or all new.
UpdateFromFileResult UpdateImageFromFileRun(ptPhotheca* catalog, long id, const wxString& path);

// The file's creation time where the file system keeps one, else its last
// modification time; invalid when the file cannot be read.
wxDateTime FileCreationTime(const wxString& path);

#endif  // INTAKE_IMAGE_FILE_OPS_H
