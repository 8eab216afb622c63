// What the image-set frame's insert commands share (intake/ only): the
// properties dialog and the meta-data question of the frame, for the one-file
// insert and the batch.
#ifndef INTAKE_FRAME_INSERT_H
#define INTAKE_FRAME_INSERT_H

#include "intake/insert_file.h"
#include "intake/meta_data_apply.h"

class ImageSetFrameContext;

// The frame's properties dialog (with "Skip this Image" and "Cancel Insert")
// at the thumbnail window's thumbnail size.
class FrameInsertHooks : public InsertFileHooks {
public:
    explicit FrameInsertHooks(ImageSetFrameContext& frame) : m_frame(frame) {}
    int EditProperties(ptImageInfo* record, imImage* thumbnail) override;
    wxSize DialogThumbnailSize(const wxSize& catalogSize) override;

private:
    ImageSetFrameContext& m_frame;
};

// The meta-data applier of the frame: the program's maps, the frame's action
// state and the meta-data action dialog over the frame.
MetaDataApplier MakeFrameApplier(ImageSetFrameContext& frame, ptPhotheca* catalog);

#endif  // INTAKE_FRAME_INSERT_H
