// The extract options record. See extract_data.h.
#include "intake/extract_data.h"

#include "catalog/image_types.h"

#include <wx/config.h>

namespace {

// Moves the extract options between an ExtractData record and the current wxConfigBase, one entry
// per field. Load and Save build their entry names with the same helper, so a field returns in the
// next run only while both spell it alike.
const char kGroup[] = "ExtractData/";

wxString Key(const char* field) {
    return wxString(kGroup) + field;
}

int ReadInt(wxConfigBase* config, const char* field, long defaultValue) {
    return static_cast<int>(config->ReadLong(Key(field), defaultValue));
}

}  // namespace

void ExtractData::Load() {
    wxConfigBase* config = wxConfigBase::Get();
    Rename = ReadInt(config, "Rename", 0) != 0;
    Resize = ReadInt(config, "Resize", 0) != 0;
    // The one flag that is on when its key is missing, although the record's own initial value is
    // false.
    MaintainAspectRatio = ReadInt(config, "MaintainAspectRatio", 1) != 0;
    Convert = ReadInt(config, "Convert", 0) != 0;
    Filename = config->Read(Key("Filename"), wxString());
    Path = config->Read(Key("Path"), wxString());
    ImageType = ImageTypeFromName(config->Read(Key("ImageType"), wxString()));
    Width = ReadInt(config, "Width", 1);
    Height = ReadInt(config, "Height", 1);
    StartNum = ReadInt(config, "StartNum", 0);
    Padding = ReadInt(config, "Padding", 1);
    Quality = ReadInt(config, "Quality", 75);
    // A stored -1 means no filter and comes back as -1, while a missing key gives 0, the first
    // filter of the list.
    Filter = ReadInt(config, "Filter", 0);
}

void ExtractData::Save() const {
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(Key("Rename"), Rename ? 1L : 0L);
    config->Write(Key("Resize"), Resize ? 1L : 0L);
    config->Write(Key("MaintainAspectRatio"), MaintainAspectRatio ? 1L : 0L);
    config->Write(Key("Convert"), Convert ? 1L : 0L);
    config->Write(Key("Filename"), Filename);
    config->Write(Key("Path"), Path);
    const char* typeName = ImageTypeName(ImageType);
    config->Write(Key("ImageType"), typeName != nullptr ? wxString(typeName) : wxString());
    config->Write(Key("Width"), static_cast<long>(Width));
    config->Write(Key("Height"), static_cast<long>(Height));
    config->Write(Key("StartNum"), static_cast<long>(StartNum));
    config->Write(Key("Padding"), static_cast<long>(Padding));
    config->Write(Key("Quality"), static_cast<long>(Quality));
    config->Write(Key("Filter"), static_cast<long>(Filter));
    // Write may only change the configuration in memory; Flush sends it to permanent storage.
    config->Flush();
}
