/*
 * Reads all of an open catalog's entries into memory, then holds what the catalog answers about
 * them, and the files on disk, against those records. A Checker serves one pass: its first step
 * fills the entry list that the later steps loop over, and the picture and thumbnail steps also
 * note the files they meet. The folder step comes last because it treats a file missing from those
 * notes as a leftover. Mismatches are gathered as lines of text and the pass goes on, so one run
 * reports as much as it can. The two functions at the end return those lines or turn them into
 * GoogleTest failures.
 */
#include "whole_photheca_check.h"

#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/xb_photheca.h"

#include "command_output.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/stream.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace lvtest {

namespace {

namespace fs = std::filesystem;

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

// Pads the id with zeros to ten digits, so 42 becomes "0000000042".
std::string Id(long id) {
    char text[32];
    std::snprintf(text, sizeof text, "%010ld", id);
    return text;
}

// The bytes a stream gives, -1 when there is no stream or a read fails.
long long StreamBytes(wxInputStream* stream) {
    // Takes ownership, so the stream is deleted on every return and callers pass the catalog's
    // result straight in.
    std::unique_ptr<wxInputStream> owned(stream);
    if (!owned) return -1;
    long long total = 0;
    char buffer[65536];
    while (!owned->Eof()) {
        owned->Read(buffer, sizeof buffer);
        total += static_cast<long long>(owned->LastRead());
        // A read that gives nothing ends the loop even when the stream does not report its end,
        // which would otherwise spin forever.
        if (owned->LastRead() == 0) break;
    }
    // Reaching the end is the normal way out and counts as success. An empty stream therefore
    // gives 0, distinct from the -1 of a missing or failed one.
    const wxStreamError error = owned->GetLastError();
    return error == wxSTREAM_NO_ERROR || error == wxSTREAM_EOF ? total : -1;
}

// The bare names directly inside the folder, in no particular order. The error code overloads keep
// a missing folder from throwing: it simply yields no names.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}

// compare() clamps the length to the text, so a text shorter than `start` is unequal rather than
// an error.
bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first: with a shorter text the subtraction would wrap round and
    // compare() would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An entry's id as the full set lists it, with the record then read by that id. The entry owns the
// record.
struct Entry {
    long id;
    std::unique_ptr<ptImageInfo> record;
};

class Checker {
public:
    Checker(ptPhotheca& catalog, const WholeCheckOptions& options)
        : m_catalog(catalog), m_options(options) {}

    std::vector<std::string> Run() {
        ReadEntries();
        for (const Entry& entry : m_entries) {
            CheckPicture(entry);
            CheckThumbnail(entry);
            CheckFileKey(entry);
            CheckKeywords(entry);
        }
        // The entry loop must be finished here: CheckFolders needs the file sets that CheckPicture
        // and CheckThumbnail fill.
        CheckCategories();
        CheckFolders();
        return m_faults;
    }

private:
    void Fault(const std::string& text) { m_faults.push_back(text); }

    // Fills m_entries, on which every other check rests. An entry that cannot be read is reported
    // here and left out, so the later checks do not look at it.
    void ReadEntries() {
        std::unique_ptr<ptImageSet> all(m_catalog.GetAllImages());
        if (!all) {
            Fault("GetAllImages failed: " + Utf8(m_catalog.GetLastErrorText()));
            return;
        }
        // The set's records, each read again by its id, through the id's key. An
        // XBase set walks the id index in id order up to its table's record count,
        // which still counts the slots a delete leaves to the next add: past the
        // live entries its positions read nothing.
        const bool xbase = dynamic_cast<xbPhotheca*>(&m_catalog) != nullptr;
        const long count = all->GetCount();
        for (long position = 0; position < count; ++position) {
            if (!xbase && m_catalog.IsRecordDeleted(position)) continue;
            std::unique_ptr<ptImageInfo> listed(all->GetImageInfo(position));
            if (!listed) {
                if (xbase) continue;
                Fault("the entry at position " + std::to_string(position) +
                      " does not read: " + Utf8(m_catalog.GetLastErrorText()));
                continue;
            }
            const long id = listed->GetImageId();
            // The second read goes through the id rather than the position, so an entry that is
            // listed but cannot be found by its id shows up.
            std::unique_ptr<ptImageInfo> record(m_catalog.GetImageInfo(id));
            if (!record) {
                Fault("entry " + Id(id) + " is listed but does not read by its id: " +
                      Utf8(m_catalog.GetLastErrorText()));
                continue;
            }
            m_entries.push_back({id, std::move(record)});
        }
        const long counted = m_catalog.GetImageCount();
        // Compared for the SQL storage only. An entry left out above lowers the size too: with a
        // count of 5 and one unreadable entry, 4 is set against 5 and a second fault is added.
        if (!xbase && counted != static_cast<long>(m_entries.size()))
            Fault("GetImageCount says " + std::to_string(counted) + ", the entries are " +
                  std::to_string(m_entries.size()));
    }

    void CheckPicture(const Entry& entry) {
        const int storage = m_catalog.GetStorageType(entry.id);
        // The catalog does not keep such a picture itself, so its file is neither measured nor
        // added to the files accounted for.
        if (storage == STORAGE_LOCAL_FILE) return;
        const long long recorded = entry.record->GetDataSize();
        const long long read = StreamBytes(m_catalog.GetImageStream(entry.id, nullptr));
        // A missing stream or failed read arrives as -1, so it is reported by the same comparison
        // as a wrong length.
        if (read != recorded)
            Fault("entry " + Id(entry.id) + ": the picture reads " + std::to_string(read) +
                  " bytes, the record says " + std::to_string(recorded));
        const wxString file = m_catalog.LocateImageFile(entry.id, nullptr);
        if (file.empty()) return;  // blocks in the database
        // Noted before the size is checked, so a file of the wrong size is not reported a second
        // time as unaccounted for. The normal form drops parts such as "./" by text alone;
        // CheckFolders builds its lookup paths the same way.
        m_pictureFiles.insert(fs::path(Utf8(file)).lexically_normal().string());
        std::error_code error;
        const auto bytes = fs::file_size(Utf8(file), error);
        if (error || static_cast<long long>(bytes) != recorded) {
            Fault("entry " + Id(entry.id) + ": its file " + Utf8(file) + " holds " +
                  (error ? std::string("nothing") : std::to_string(bytes)) +
                  " bytes, the record says " + std::to_string(recorded));
            return;
        }
        if (!m_options.dimensions) return;
        // Error output is merged in, so when the command fails its message appears in the fault.
        const std::string size =
            CommandOutput("gm identify -format '%w %h' " + ShellQuoted(Utf8(file)) + " 2>&1");
        // For a picture of 640 by 480 this is "640 480" and a line feed, the form the command
        // prints; the line feed takes part in the comparison.
        const std::string wanted = std::to_string(entry.record->GetWidth()) + " " +
                                   std::to_string(entry.record->GetHeight()) + "\n";
        if (size != wanted)
            Fault("entry " + Id(entry.id) + ": gm identify reads " + size + " from " + Utf8(file) +
                  ", the record says " + wanted);
    }

    void CheckThumbnail(const Entry& entry) {
        // Clears what earlier calls left behind, so that the error tested below is not one from a
        // previous entry.
        m_catalog.ClearError();
        const long long bytes = StreamBytes(m_catalog.GetThumbnailStream(entry.id));
        const wxString file = m_catalog.GetThumbnailFileName(entry.id);
        if (!file.empty() && wxFileName::FileExists(file))
            m_thumbnailFiles.insert(fs::path(Utf8(file)).lexically_normal().string());
        // No stream and no catalog error means the entry has no thumbnail, which is a fault only
        // when the options demand one. With that option an empty thumbnail of 0 bytes is a fault
        // too.
        if (bytes < 0 && m_catalog.GetLastError() != PHOTHECA_ERR_NONE)
            Fault("entry " + Id(entry.id) +
                  ": the thumbnail does not read: " + Utf8(m_catalog.GetLastErrorText()));
        else if (m_options.thumbnails && bytes <= 0)
            Fault("entry " + Id(entry.id) + ": no thumbnail");
    }

    void CheckFileKey(const Entry& entry) {
        const ptImageInfo& record = *entry.record;
        if (record.GetFilename().empty()) return;
        const wxString path = wxFileName(record.GetPath(), record.GetFilename()).GetFullPath();
        std::unique_ptr<ptImageInfo> found(m_catalog.FindImage(path));
        // Compares name and path, not the id: when two entries record the same file, finding
        // either one is accepted.
        if (!found || found->GetFilename() != record.GetFilename() ||
            found->GetPath() != record.GetPath())
            Fault("entry " + Id(entry.id) + ": FindImage of " + Utf8(path) + " finds " +
                  (found ? "entry " + Id(found->GetImageId()) : std::string("nothing")));
    }

    void CheckKeywords(const Entry& entry) {
        // The words are derived afresh from the record's custom values, with the catalog's own
        // stop words, and each must then lead back to the entry.
        const wxArrayString words = ptExtractKeywords(
            entry.record->GetCustomValues(), m_catalog.GetStopWordFilter(), PT_KEYWORD_LENGTH);
        for (const wxString& word : words)
            if (!m_catalog.HasKeyword(entry.id, word))
                Fault("entry " + Id(entry.id) + ": its keyword '" + Utf8(word) +
                      "' does not find it");
    }

    // Tests membership from both sides: first by asking about each pair of entry and category,
    // then by asking each category for its list of ids.
    void CheckCategories() {
        std::unique_ptr<CategoryDefArray> categories(m_catalog.GetCategories());
        if (!categories) {
            Fault("GetCategories failed: " + Utf8(m_catalog.GetLastErrorText()));
            return;
        }
        // Each entry is in exactly the categories its record names, as the
        // catalog's membership lookup answers.
        for (size_t c = 0; c < categories->GetCount(); ++c) {
            const long category = categories->Item(c).GetId();
            for (const Entry& entry : m_entries) {
                const wxArrayLong* ids = entry.record->GetCategories();
                // A record without a category array counts as being in no category.
                const bool named = ids != nullptr && ids->Index(category) != wxNOT_FOUND;
                // Differing in either direction is a fault: a membership the record does not name,
                // or a named one the lookup denies.
                if (m_catalog.IsImageInCategory(entry.id, category) != named)
                    Fault("entry " + Id(entry.id) + ": its record " +
                          (named ? "names" : "does not name") + " category " +
                          std::to_string(category) + ", the membership lookup says otherwise");
            }
        }
        // A set of ids: the XBase set of all entries has no category filter.
        std::unique_ptr<ptImageSet> all(m_catalog.Query(QueryConditionList("all"), true, nullptr));
        if (!all) return;
        for (size_t c = 0; c < categories->GetCount(); ++c) {
            const long category = categories->Item(c).GetId();
            std::set<long> recorded;
            for (const Entry& entry : m_entries) {
                const wxArrayLong* ids = entry.record->GetCategories();
                if (ids != nullptr && ids->Index(category) != wxNOT_FOUND)
                    recorded.insert(entry.id);
            }
            wxArrayLong members;
            all->GetIdsInCategory(category, members);
            // As a set, the order of the ids and any repeats do not matter. The sets are compared
            // by content, so the fault may show equal sizes: {1, 2} against {1, 3} reads as 2 and
            // 2.
            const std::set<long> listed(members.begin(), members.end());
            if (listed != recorded)
                Fault("category " + std::to_string(category) + " lists " +
                      std::to_string(listed.size()) + " entries, the records name " +
                      std::to_string(recorded.size()));
        }
    }

    // A name of the catalog's own in a folder that no entry accounts for.
    void Unaccounted(const std::string& folder, const std::string& name) {
        Fault("the folder " + folder + " holds " + name + ", which no entry accounts for");
    }

    void CheckFolders() {
        const fs::path catalogFile(Utf8(m_catalog.GetFileName()));
        const std::string folder = catalogFile.parent_path().string();
        // The file name without its extension: "trip.phx" gives "trip", and names starting with
        // "trip_", "trip." or ".trip" are then looked at.
        const std::string base = catalogFile.stem().string();
        auto* xbase = dynamic_cast<xbPhotheca*>(&m_catalog);
        // The catalog's own folder: its settings or database file and, for XBase,
        // its tables and folders; no journal or hidden leftover of the catalog's.
        for (const std::string& name : FileNames(folder)) {
            const bool ours = StartsWith(name, base + "_") || StartsWith(name, base + ".") ||
                              StartsWith(name, "." + base) || StartsWith(name, ".pending-");
            // Other files may share the folder and are passed over, as is the catalog file itself.
            if (!ours || name == catalogFile.filename().string()) continue;
            // The engine's rollback journal: one a kill left is played back (or,
            // emptied, passed over) by the engine itself.
            if (xbase == nullptr && name == catalogFile.filename().string() + "-journal") continue;
            if (xbase != nullptr && StartsWith(name, base + "_")) {
                // What follows the base name and underscore: "trip_words.dbf" leaves "words.dbf",
                // which passes as a table by its ending.
                const std::string rest = name.substr(base.size() + 1);
                if (rest == "images" || rest == "thumbnails" || EndsWith(rest, ".dbf") ||
                    EndsWith(rest, ".ndx") || EndsWith(rest, ".dbt") || EndsWith(rest, ".cpg"))
                    continue;
            }
            // An SQL catalog's folder may be its image folder too, checked below.
            if (xbase == nullptr && Utf8(m_catalog.GetImagePath()) == folder &&
                (StartsWith(name, base + "_") || StartsWith(name, "." + base)))
                continue;
            Unaccounted(folder, name);
        }
        if (xbase != nullptr) {
            for (const char* which : {"images", "thumbnails"}) {
                // These two folders belong to the catalog alone, so every name in them must be
                // known, whatever it starts with.
                const std::string sub = folder + "/" + base + "_" + which;
                const std::set<std::string>& known =
                    std::string(which) == "images" ? m_pictureFiles : m_thumbnailFiles;
                for (const std::string& name : FileNames(sub))
                    if (known.count(fs::path(sub + "/" + name).lexically_normal().string()) == 0)
                        Unaccounted(sub, name);
            }
            return;
        }
        const std::string images = Utf8(m_catalog.GetImagePath());
        // Without an image folder there is nothing further to list.
        if (images.empty()) return;
        for (const std::string& name : FileNames(images)) {
            // The catalog's hidden files: its mark and journal (".<name>.") and
            // a picture's ".new" and ".old" (".<name>_"); ".<name> copy.owner"
            // is another catalog's.
            if (!StartsWith(name, base + "_") && !StartsWith(name, "." + base + ".") &&
                !StartsWith(name, "." + base + "_"))
                continue;
            if (name == "." + base + ".owner") continue;
            // The lookup is by text, so it matches only if the image path and the name join to the
            // same path that LocateImageFile gave.
            if (m_pictureFiles.count(fs::path(images + "/" + name).lexically_normal().string()) ==
                0)
                Unaccounted(images, name);
        }
    }

    // Held by reference, so the catalog must outlive the Checker; the options are copied.
    ptPhotheca& m_catalog;
    const WholeCheckOptions m_options;
    std::vector<Entry> m_entries;
    // Normalised paths of the files met while checking entries; a file absent from its set is a
    // leftover to CheckFolders.
    std::set<std::string> m_pictureFiles;
    std::set<std::string> m_thumbnailFiles;
    std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> WholePhothecaFaults(ptPhotheca& catalog,
                                             const WholeCheckOptions& options) {
    // A new Checker for each call, so no entries, files or faults carry over from an earlier
    // check.
    return Checker(catalog, options).Run();
}

bool ExpectWholePhotheca(ptPhotheca& catalog, const std::string& when,
                         const WholeCheckOptions& options) {
    const std::vector<std::string> faults = WholePhothecaFaults(catalog, options);
    // ADD_FAILURE does not end the test, so every fault is reported, and the result lets the
    // caller decide whether to go on.
    for (const std::string& fault : faults) ADD_FAILURE() << when << ": " << fault;
    return faults.empty();
}

}  // namespace lvtest
