// AcquireData: the options of the image-set frame's Acquire Images command,
// filled by AcquireImagesDialog (acquire_images_dialog.h) and read by the
// command. A plain record; the frame owns it, the dialog keeps a pointer.
#ifndef INTAKE_ACQUIRE_DATA_H
#define INTAKE_ACQUIRE_DATA_H

#include <wx/string.h>

struct AcquireData {
    wxString scanFolder;          // folder the acquired images are saved in
    wxString scanBase;            // file-name prefix of the saved images
    bool editImage = false;       // open each image in the editor before the insert
    bool editProperties = false;  // show the properties dialog for each insert
    bool copyFiles = false;       // store the image data inside the Photheca
    bool removeFiles = false;     // delete the saved file once stored (with copyFiles)
    bool ignoreMetaData = false;  // do not map EXIF meta data to custom fields
    bool useDefaults = false;     // new entries get the Photheca's default properties
    int imageType = 34;           // image type code of the saved files ("JPEG")
    int quality = 75;             // save quality, 1 to 100
};

#endif  // INTAKE_ACQUIRE_DATA_H
