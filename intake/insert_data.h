// InsertData: the options of one insert of image files, carried from the
// insert command through the Insert Files dialog to every file's insert.
//
// The command builds it on its stack for the frame's catalog, puts the names
// it was given into `files`, hands it to the dialog, whose OK replaces the
// list and sets the six options, and inserts from it. It is never copied or
// stored.
//
// Ownership: the record owns `defaults` (the catalog's entry of default
// properties, read fresh when it is built) and deletes it with itself.
#ifndef INTAKE_INSERT_DATA_H
#define INTAKE_INSERT_DATA_H

#include "catalog/image_info.h"

#include <wx/arrstr.h>

#include <memory>

class ptPhotheca;

struct InsertData {
    // Empty list, every option false, `defaults` read from the catalog (null
    // without a catalog, or when it has no entry of default properties).
    explicit InsertData(ptPhotheca* catalog = nullptr);
    InsertData(const InsertData&) = delete;
    InsertData& operator=(const InsertData&) = delete;

    ptPhotheca* photheca;  // not owned
    wxArrayString files;   // full paths, in insertion order
    bool editProperties = false;
    bool copyFiles = false;
    bool removeFiles = false;
    bool useDefaults = false;
    bool ignoreMetaData = false;
    bool skipDups = false;
    std::unique_ptr<ptImageInfo> defaults;
};

#endif  // INTAKE_INSERT_DATA_H
