// Inserting one image file: the road every picture takes into a catalog.
//
// The work falls in two stages so that the reading can run ahead of the
// catalog:
//   - PrepareInsertFile reads everything the file gives: its status, its
//     dimensions (a ping), the volume label, the thumbnail (one decode with
//     the size hint), the meta data and the encoded JPEG thumbnail. It uses
//     no catalog and no window, so it may run on a worker thread.
//   - CommitInsertFile takes the prepared file through the checks in their
//     order, builds the record, applies the template and the meta data, asks
//     for the properties and adds the entry. GUI thread only: every catalog
//     call, every dialog and every message happens here, in the files' order.
// InsertImageFile is the two in one call, as the image-set frame runs it; it
// decodes only after the duplicate test, so a skipped duplicate is never read.
//
// Invariants:
//  (1) The entry is added complete or not at all: a file that fails any step
//      leaves nothing in the catalog but the custom fields that its meta
//      data added.
//  (2) A file is removed from the disk only after the catalog added its entry
//      with the file's data stored in it, and, for a caller that commits
//      entries in groups, only after the group holding that entry committed.
//  (3) Every failure is logged with the file's name, and the result is false;
//      only a cancelled properties dialog sets the cancel flag.
//  (4) The same file gives the same entry whichever road prepared it.
//  (5) An entry describes the file as it was read: a file whose size or
//      modification time changed since it was prepared is refused at commit,
//      and a file is removed only when the bytes stored are, in number and
//      check sum, the bytes on disk after the add.
//  (6) A picture that declares more pixels than the pixel limit is refused
//      before any decode; a damaged file the library still reads is inserted
//      with a warning that names it.
#ifndef INTAKE_INSERT_FILE_H
#define INTAKE_INSERT_FILE_H

#include "catalog/photheca.h"
#include "foundation/image.h"
#include "intake/meta_data_apply.h"

#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class ptImageInfo;

// A file to remove once the entry that stores it is committed, with the size
// and modification time it had when its data were stored.
struct PendingRemoval {
    wxString fileName;
    long size = 0;
    wxDateTime modified;
};

// What the caller asks of one insert.
struct InsertFileOptions {
    bool editProperties = false;
    bool copyFiles = false;
    bool removeFiles = false;  // only with copyFiles
    bool ignoreMetaData = false;
    bool skipDups = false;
    ptImageInfo* templateRecord = nullptr;  // borrowed; may be null
    // With removeFiles: when set, a file that passed the checks is queued
    // here instead of removed, for a caller that commits the entries later
    // (RemoveCommittedFiles); borrowed.
    std::vector<PendingRemoval>* removeLater = nullptr;
};

// What one insert asks of its surroundings.
class InsertFileHooks {
public:
    virtual ~InsertFileHooks() = default;
    // Shows the properties of the record about to be added with "Skip this
    // Image" and "Cancel Insert"; `thumbnail` is the picture to show. Returns
    // wxID_OK (add), ID_IMAGEPROP_SKIP (skip this file) or anything else
    // (cancel the batch). The base answers wxID_OK.
    virtual int EditProperties(ptImageInfo* record, imImage* thumbnail);
    // The largest picture the properties dialog shows (the thumbnail
    // window's thumbnail size). The base answers the catalog's size.
    virtual wxSize DialogThumbnailSize(const wxSize& catalogSize) { return catalogSize; }
    // Called just before the file's data are compared with what was prepared
    // and handed to the catalog (a seam for tests that change the file there).
    virtual void BeforeStore(const wxString& /*fileName*/) {}
};

// The file's creation time (its birth time where the file system keeps one,
// else its modification time), modification time and size. False when the
// file's status cannot be read.
bool ReadFileTimes(const wxString& path, wxDateTime* created, wxDateTime* modified, long* size);

// The folder part as a record stores it (no trailing separator, except the
// root itself) and the file name as base + "." + extension (a trailing "."
// when there is no extension).
void SplitRecordPath(const wxString& fullName, wxString* folder, wxString* fileName);

// Everything read from one file.
struct PreparedInsert {
    wxString fileName;  // as the caller gave it
    bool validName = false;
    bool statOk = false;
    wxDateTime created, modified;
    long dataSize = 0;
    bool decoded = false;  // the fields below were read
    imImage thumbnail;     // not Ok: the file is no image the library reads
    bool thumbnailOk = false;
    wxSize size = wxDefaultSize;  // the ping's; -1 x -1 when it gave none
    wxString format;              // the library's name of the format read
    wxString volume;
    MetaDataPairs metaData;
    std::vector<unsigned char> encoded;  // the stored thumbnail (JPEG)
    bool encodedOk = false;
    bool tooLarge = false;  // declares more pixels than imImage::GetPixelLimit; not decoded
    wxString damage;        // the library's warning about a damaged file it read
    // The file's bytes in the blocks of `dataEncoder` (EncodeInsertFileData),
    // with their check sum when one was asked for; null when not read.
    std::unique_ptr<ptEncodedImageData> data;
    ptImageDataEncoder dataEncoder = nullptr;
    std::vector<unsigned char> dataSum;  // empty: not summed
};

// Reads the file's status and, with `decode`, everything else, for a
// catalog whose thumbnails are at most `thumbBox`. Never logs.
PreparedInsert PrepareInsertFile(const wxString& fileName, const wxSize& thumbBox, bool decode);
// The decoding stage of PrepareInsertFile on a file prepared without it.
// `declared`, when given, is the file's size from a ping the caller made.
void DecodeInsertFile(PreparedInsert& prepared, const wxSize& thumbBox,
                      const wxSize* declared = nullptr);

// Reads the whole file and puts its bytes into `encoder`'s blocks (and sums
// them when `sum`), so that the commit only writes them; any thread. Leaves
// `data` null when the file cannot be read or no longer has the size it was
// prepared with, or memory runs out: the commit then reads the file itself.
void EncodeInsertFileData(PreparedInsert& prepared, ptImageDataEncoder encoder, bool sum);

// The checks, the record and the add, for `prepared` (decoded here when it
// was prepared without). The file's data are stored from `prepared.data`
// when the catalog's encoder made them, else read from the file now.
// `applier` applies the meta data (unless the options
// ignore it). True exactly when the catalog added the entry; *cancel is set
// when the properties dialog was cancelled. REQUIRES: catalog not null.
bool CommitInsertFile(ptPhotheca* catalog, PreparedInsert& prepared,
                      const InsertFileOptions& options, InsertFileHooks& hooks,
                      MetaDataApplier& applier, bool* cancel);

// Removes the queued files whose entries are committed now, each only when its
// size and modification time are still those its stored data had; logs each.
void RemoveCommittedFiles(const std::vector<PendingRemoval>& files);

// PrepareInsertFile without decoding, then CommitInsertFile.
bool InsertImageFileInto(ptPhotheca* catalog, const wxString& fileName,
                         const InsertFileOptions& options, InsertFileHooks& hooks,
                         MetaDataApplier& applier, bool* cancel);

#endif  // INTAKE_INSERT_FILE_H
