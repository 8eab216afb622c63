// The one check of a whole Photheca that every test of a kill, a refusal or
// damage ends with, for either storage (leveldb's paranoid checks, SQLite's
// integrity_check): every entry's record against its picture, its thumbnail
// and the keys the catalog finds it by, and the catalog's folders against the
// files its entries account for.
//
// What is checked, through the catalog interface and a listing of the folders:
//  - every entry of GetAllImages reads (GetImageInfo), GetImageCount counts them;
//  - a picture the catalog keeps (storage type 1 or 2) reads whole as a stream
//    of the record's data size; its file, when it has one, has that size too,
//    and (with `dimensions`) `gm identify` reads the record's width and height
//    from it;
//  - the thumbnail reads without an error (and is not empty with `thumbnails`);
//  - the keys: FindImage of the entry's file finds an entry of that file, each
//    category lists exactly the entries whose records name it, and every
//    keyword of an entry's custom values finds it (HasKeyword);
//  - no file of a name the catalog does not account for: in the catalog's
//    folder a journal, a "-journal" or a hidden or leftover name of the
//    catalog's; in the XBase images and thumbnails folders and in an SQL
//    image folder a name of the catalog's that no entry's picture or
//    thumbnail has (the SQL folder's owner mark ".<name>.owner" excepted).
//
// Linked by the test binaries of catalog/ and of every folder above it: over
// catalog/ (both storages' objects are used through ptPhotheca, the XBase one
// also through its own public names) and the standard library.
#ifndef TESTS_SUPPORT_WHOLE_PHOTHECA_CHECK_H
#define TESTS_SUPPORT_WHOLE_PHOTHECA_CHECK_H

#include <string>
#include <vector>

class ptPhotheca;

namespace lvtest {

struct WholeCheckOptions {
    // The pictures are real image files: `gm identify` must read the
    // record's width and height from each one that lies in a file.
    bool dimensions = false;
    // Every entry has a thumbnail of at least one byte.
    bool thumbnails = false;
};

// The faults found, each a line naming the entry or file; empty when the
// Photheca is whole. REQUIRES: `catalog` open.
std::vector<std::string> WholePhothecaFaults(ptPhotheca& catalog,
                                             const WholeCheckOptions& options = {});

// Adds a test failure per fault, each prefixed by `when`; true when there was none.
bool ExpectWholePhotheca(ptPhotheca& catalog, const std::string& when,
                         const WholeCheckOptions& options = {});

}  // namespace lvtest

#endif  // TESTS_SUPPORT_WHOLE_PHOTHECA_CHECK_H
