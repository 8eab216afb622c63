// Where the Acquire Images and Insert command saves an acquired image
// before it enters the Photheca.
//
// GUI thread (no windows).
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
