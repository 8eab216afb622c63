// ExtractData: the options of the extract images command, kept in the
// program configuration under "ExtractData/" between runs.
//
// A plain record: the command makes one per run, loads it, lets the extract
// dialog edit it and saves it after the run (with the next free number in
// StartNum). The image type is stored by its format name.
//
// Thread: GUI thread (the configuration object).
#ifndef INTAKE_EXTRACT_DATA_H
#define INTAKE_EXTRACT_DATA_H

#include <wx/string.h>

struct ExtractData {
    bool Rename = false;
    bool Resize = false;
    bool MaintainAspectRatio = false;
    bool Convert = false;
    wxString Filename;
    wxString Path;
    int ImageType = 0;
    int Filter = -1;
    int Quality = 75;
    int StartNum = 0;
    int Padding = 0;
    int Width = 0;
    int Height = 0;

    // Reads every field from "ExtractData/<field>" of the current
    // configuration; missing keys give 0, 0, 1, 0, "", "", code 0, 0, 75, 0,
    // 1, 1, 1 (in field order). Numbers are taken as stored.
    void Load();
    // Writes all thirteen keys (flags as 0/1, the type as ImageTypeName of the
    // code, "" when it has none) and flushes the configuration.
    void Save() const;
};

#endif  // INTAKE_EXTRACT_DATA_H
