// Editing image properties, for the modules above admin/: the image-set frame
// (View/Edit Image Properties, grid activation), the insert road, the insert,
// import and acquire dialogs' default properties. Each function runs the image
// properties dialog (admin/image_prop_dialog.h) modally in the right mode and,
// where the opener is the one that writes, writes its result.
//
// Errors of the catalog go to the framework's error log, each naming the
// entry; the functions themselves return only what the caller must act on.
//
// Thread: GUI thread.
//
// Usage:
//   - frame command or grid activation, over the selected ids:
//       if (EditImageProperties(frame, catalog, &document->GetThumbnailCache(),
//                               thumbSize, ids))
//           document->NotifyViews(HINT_ENTRIES_CHANGED);
//   - inserting one file with properties editing (record filled from the file
//     and the defaults; `image` the file's picture, scaled to the thumbnail):
//       switch (EditInsertedImageProperties(parent, catalog, cache, size, record, &image)) {
//           case wxID_OK: add the entry with `record`; break;
//           case ID_IMAGEPROP_SKIP: skip this file; break;
//           default: cancel the insert (this file and the ones after it);
//       }
//   - an insert or import wizard's default properties held in its options:
//       EditDefaultImageProperties(wizard, catalog, options.defaults);
//   - the acquire dialog's default properties, stored at once:
//       EditCatalogDefaultImageProperties(dialog, catalog);
#ifndef ADMIN_EDIT_IMAGE_PROPERTIES_H
#define ADMIN_EDIT_IMAGE_PROPERTIES_H

#include "admin/image_properties.h"

#include <wx/dynarray.h>
#include <wx/gdicmn.h>

class ThumbnailCache;
class imImage;
class ptImageInfo;
class ptPhotheca;
class wxWindow;

// View/Edit Image Properties and grid activation over `ids` (selection order;
// empty does nothing). One id, or a read-only catalog (the first id shown,
// read-only): the entry is edited and written with UpdateImage. Several ids
// in a writable catalog: the multiple-images dialog, whose changes go to
// every entry (ApplyImagePropChanges). True when the dialog was accepted on
// a writable catalog, so that the caller updates its views (hint code 1),
// also when some writes failed (they are logged).
bool EditImageProperties(wxWindow* parent, ptPhotheca* catalog, ThumbnailCache* cache,
                         const wxSize& thumbSize, const wxArrayLong& ids);

// The insert of one file: edits `record` (not written) with "Skip this
// Image" and "Cancel Insert". Returns wxID_OK (add the entry with the record
// as it now is), ID_IMAGEPROP_SKIP (do not add this file, go on) or
// wxID_CANCEL (do not add it and stop the insert). `image` may be null.
int EditInsertedImageProperties(wxWindow* parent, ptPhotheca* catalog, ThumbnailCache* cache,
                                const wxSize& thumbSize, ptImageInfo* record, imImage* image);

// The default properties held by a wizard's options: edits `record` in place
// (128 x 128 placeholder, nothing written). wxID_OK when accepted.
int EditDefaultImageProperties(wxWindow* parent, ptPhotheca* catalog, ptImageInfo* record);

// The catalog's own default properties: reads them, edits them and, when
// accepted, stores them with SetDefaultImageInfo. False when they could not
// be read ("Unable to get default image properties!") or stored (the
// catalog's text), both logged; true otherwise, also after Cancel.
bool EditCatalogDefaultImageProperties(wxWindow* parent, ptPhotheca* catalog);

#endif  // ADMIN_EDIT_IMAGE_PROPERTIES_H
