// ImageSetFrameContext: what a command of the image-set frame may read of
// its frame and ask of it. ImageSetChildFrame implements it; the commands
// that other modules attach to the frame's command table (image_set_commands.h)
// see the frame only through it, as the editor's operations see theirs.
//
// Thread: GUI thread only.
//
// Invariants:
//  (1) GetSelection and GetShownIds are live: they change when the frame's
//      selection or shown order changes; a command that changes either while
//      it works copies them first.
//  (2) A module's state slot lives as long as the frame and is empty until
//      the module fills it.
#ifndef BROWSER_IMAGE_SET_FRAME_CONTEXT_H
#define BROWSER_IMAGE_SET_FRAME_CONTEXT_H

#include <wx/dynarray.h>
#include <wx/gdicmn.h>

#include <memory>

class PhothecaDocument;
class ptImageSet;
class ptPhotheca;
class wxWindow;

class ImageSetFrameContext {
public:
    virtual ~ImageSetFrameContext() = default;

    // The catalog and document of the shown set; null while there is none.
    // A command tells the views what it changed through the document
    // (PhothecaDocument::NotifyViews).
    virtual ptPhotheca* GetPhotheca() const = 0;
    virtual PhothecaDocument* GetPhothecaDocument() const = 0;
    virtual ptImageSet* GetImageSet() const = 0;
    // The selected entries' ids (invariant 1).
    virtual const wxArrayLong& GetSelection() const = 0;
    // The shown order: position r shows entry GetShownIds()[r] (invariant 1).
    virtual const wxArrayLong& GetShownIds() const = 0;
    // The category the frame shows alone, or -1 for all.
    virtual long GetShownCategory() const = 0;
    // The thumbnail window's thumbnail size; the catalog's (or 128 x 128)
    // while there is no window.
    virtual wxSize GetThumbnailSize() const = 0;
    // Whether the shown set's catalog was opened read-only.
    virtual bool IsReadOnly() const = 0;

    // Makes `position` of the shown order current (-1: none).
    virtual void GoToImage(int position) = 0;
    // Repaints the frame, its thumbnails and its grid.
    virtual void RefreshAll() = 0;
    // The window a command's dialogs and progress belong to: the frame.
    virtual wxWindow* GetDialogParent() = 0;

    // The per-frame state slot of `module` (invariant 2), one per name.
    virtual std::shared_ptr<void>& ModuleState(const char* module) = 0;
};

#endif  // BROWSER_IMAGE_SET_FRAME_CONTEXT_H
