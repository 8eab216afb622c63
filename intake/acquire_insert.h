// Acquire Images and Insert: the image-set frame's command 3300 scans images
// one at a time from the application's acquisition provider, saves each
// under a numbered name in the chosen folder and inserts that file into the
// frame's Photheca. The command's functions (AcquireAndInsert,
// AcquireOneImage, InsertAcquiredImage in frame_commands.h) are defined in
// acquire_frame.cpp; this header holds their naming rule.
//
// With "Edit Image on Insert" the chain runs partly in the command and partly
// in the handler of the editor view's closing: each image opens in the editor, whose view reports
// its closing to the frame; the frame then inserts or skips the image and
// acquires the next.
//
// GUI thread only.
#ifndef INTAKE_ACQUIRE_INSERT_H
#define INTAKE_ACQUIRE_INSERT_H

#include "intake/acquire_data.h"

#include <wx/string.h>

// The first free name for an acquired image: data.scanFolder, then
// data.scanBase followed by six digits (000000 to 999998, the smallest whose
// file does not exist) and the format table's extension of data.imageType
// (none when the table has none). Empty, after logging "Unable to create
// filename!", when every number is taken.
wxString NextAcquireFileName(const AcquireData& data);

#endif  // INTAKE_ACQUIRE_INSERT_H
