// The intake module's commands of the image-set frame: insert, extract, delete, the updates
// (thumbnails, image from a file or the clipboard, meta data), copying or moving image files into
// the Photheca or to a folder, and Acquire Images and Insert. Each is a free function over the
// frame's context (browser/image_set_frame_context.h); AttachIntakeFrameCommands attaches them to
// their ids of the frame's command table.
//
// The state these commands keep per frame (the meta-data answer and the
// acquisition settings) lives in the frame's "intake" state slot.
//
// GUI thread only.
//
// Invariants:
//  (1) IntakeStateOf gives the same state for the life of the frame; the
//      first call makes it.
//  (2) The meta-data answer is METADATA_IGNORE at the start of every batch
//      (insert, update meta data, text import) so that each batch asks its
//      questions afresh.
#ifndef INTAKE_FRAME_COMMANDS_H
#define INTAKE_FRAME_COMMANDS_H

#include "foundation/image.h"
#include "intake/meta_data_apply.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <memory>

struct AcquireData;
class FrameActionRegistry;
class ImageSetFrameContext;
class ptImageInfo;
class ptPhotheca;

struct IntakeFrameState {
    // The meta-data action state of the running batch (meta_data_apply.h).
    int metaDataAction = METADATA_IGNORE;
    // The Acquire Images options, kept for the frame's life (made by the
    // first acquisition).
    std::shared_ptr<AcquireData> acquireData;
};

// The intake state of `frame` (invariant 1).
IntakeFrameState& IntakeStateOf(ImageSetFrameContext& frame);

// Attaches every command below to its id, and InsertImages to the road of
// files dropped on a frame.
void AttachIntakeFrameCommands(FrameActionRegistry& registry);

// ---- inserting (frame_insert.cpp, insert_images.cpp) ----

// Inserts one image file into the frame's catalog; true when the entry was
// added. `cancel` is set when the user cancels the properties dialog.
bool InsertImageFile(ImageSetFrameContext& frame, const wxString& fileName, bool editProperties,
                     bool* cancel, bool copyFiles, bool removeFiles, ptImageInfo* templateRecord,
                     bool ignoreMetaData, bool skipDups);
// The image's attributes and EXIF tags to custom values of `record`, with
// the frame's meta-data questions.
void ApplyMetaData(ImageSetFrameContext& frame, ptPhotheca* catalog, ptImageInfo* record,
                   const imImage& image);
void ApplyMetaDataField(ImageSetFrameContext& frame, ptPhotheca* catalog, ptImageInfo* record,
                        const wxString& name, const wxString& value);
// The Insert Files dialog over `names` (files or folders), then the batch.
// Names that are no longer there are listed in a box first; when none of
// `names` is left, nothing opens after that box.
void InsertImages(ImageSetFrameContext& frame, const wxArrayString& names);

// ---- the image commands (frame_commands.cpp, paste_image.cpp) ----

void ExtractImages(ImageSetFrameContext& frame);
// Deletes the listed entries after the Delete Images dialog confirmed.
void DeleteImages(ImageSetFrameContext& frame, const wxArrayLong& ids);
void UpdateThumbnails(ImageSetFrameContext& frame);
// Asks for a file and replaces the one selected entry's image from it.
void UpdateImageFromChosenFile(ImageSetFrameContext& frame);
// Replaces the stored image of entry `id` from the file at `path`; the
// caller notifies the views, naming `id` among the changed pictures.
void UpdateImageFromFile(ImageSetFrameContext& frame, ptPhotheca* catalog, long id,
                         const wxString& path);
// Copies (or moves) the selected entries' external files into the catalog;
// the two commands ask first.
void StoreImagesInPhotheca(ImageSetFrameContext& frame, bool move);
void CopyImagesInto(ImageSetFrameContext& frame);
void MoveImagesInto(ImageSetFrameContext& frame);
void MoveImagesToFolder(ImageSetFrameContext& frame);
void UpdateMetaData(ImageSetFrameContext& frame);
// The clipboard's picture replaces the one selected entry's stored image.
void PasteImage(ImageSetFrameContext& frame);

// ---- acquisition (acquire_frame.cpp) ----

void AcquireAndInsert(ImageSetFrameContext& frame);
// One image from the application's provider with the source's own window;
// true when it arrived (the provider holds it).
bool AcquireOneImage();
// Saves `image` under the next free name of the frame's acquisition
// settings and inserts the file; false only when no name was free or the
// user cancelled the insert.
bool InsertAcquiredImage(ImageSetFrameContext& frame, imImage image);

#endif  // INTAKE_FRAME_COMMANDS_H
