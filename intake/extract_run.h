// The extraction loop of the extract images command, apart from its windows.
//
// ExtractImagesRun writes the image of each listed entry into the folder of
// the options: byte for byte when neither resizing nor converting, else
// decoded, resized, converted and encoded again. Each file is written beside
// its target under a temporary name and renamed into place only when it is
// complete, so a failed or cancelled image never leaves a partial picture.
// An image is never written over its own source file.
//
// The questions (existing file, read and write failures) and the progress
// report go through ExtractPrompter, so the loop runs without a display in
// tests; the command answers them with dialogs.
//
// Thread: GUI thread.
#ifndef INTAKE_EXTRACT_RUN_H
#define INTAKE_EXTRACT_RUN_H

#include <wx/dynarray.h>
#include <wx/string.h>

#include <functional>

class ptPhotheca;
class wxInputStream;
struct ExtractData;

// The answers of the questions: the bits of the yes/no/all question.
enum ExtractAnswer { EXTRACT_YES = 1, EXTRACT_NO = 2, EXTRACT_YES_TO_ALL = 4, EXTRACT_CANCEL = 8 };

class ExtractPrompter {
public:
    virtual ~ExtractPrompter() = default;
    // "<path> exists, overwrite?": Yes, No, Yes to All or Cancel.
    virtual int AskOverwrite(const wxString& path) = 0;
    // "ERROR:  unable to read/write ...\nIgnore error and continue?" (the
    // text given): Yes, No or Yes to All.
    virtual int AskFailure(const wxString& message) = 0;
    // Shows value (the position of the image) and message; false once the
    // user asked to stop (the current image is still finished).
    virtual bool Progress(int value, const wxString& message) = 0;
};

struct ExtractResult {
    int nextNumber = 0;  // the counter after the run: the next free number
    int written = 0;     // files written
};

// Opens the data of an entry (the command lets the user locate a missing
// file); null when there is none. The caller owns the stream.
using ImageStreamOpener = std::function<wxInputStream*(long id)>;

// Runs the loop over `ids` (read anew before each image) with the options
// of `data`; the caller locks the catalog and saves the options.
ExtractResult ExtractImagesRun(ptPhotheca* catalog, const wxArrayLong& ids, const ExtractData& data,
                               ExtractPrompter& prompter, const ImageStreamOpener& open);

#endif  // INTAKE_EXTRACT_RUN_H
