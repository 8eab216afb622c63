// sqlitePhotheca: image data and thumbnails: blocks in imagedata, files in
// the image folder, streams over them, and finding an entry's image file.
//
// Replacing stored image data never destroys the old image before the new one
// is whole: blocks are replaced inside one transaction (a failure rolls back to
// the old blocks), and a file in the image folder is first written under a
// hidden temporary name, then swapped in, with the old file kept aside until
// the change is committed: inside a caller's transaction (ReplaceImage, an add)
// the swap is undone when that transaction is rolled back or its commit fails,
// and the old file and one of the old type go only once it has committed.
//
// The image folder's files of the catalog's name are this catalog's when the
// folder's owner mark names it (sql_photheca.h, invariant 6); every change of
// them is named in the folder's journal first (invariant 7), so the open after
// a kill puts the folder back in line with the records.
#include "catalog/id_positions.h"
#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "catalog/xbase/io_faults.h"
#include "foundation/platform_helpers.h"
#include "foundation/stream_utils.h"
#include "foundation/text_utils.h"
#include "sqlstore/access/binary_codec_format.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_photheca.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct BlockReader {
    wxOutputStream* out;
    std::vector<unsigned char> buffer;
    long id;
    long block;
    bool damaged;
    long long bytes = 0;  // decoded so far
    int lastBlockBytes = 0;
    long firstShort = -1;  // the first block shorter than full with a block after it
};

// Decodes each block row (data, size, blocknum) into the output stream; stops at
// a damaged block (no text, text that does not decode, text of another length
// than the size written with it: a cut block decodes to fewer bytes without an
// error, or a block number out of sequence: a block row is missing) or a write
// that the stream does not take whole.
int DecodeBlockRow(int columns, char** values, char**, void* user) {
    BlockReader* reader = static_cast<BlockReader*>(user);
    const char* text = columns > 2 ? values[0] : nullptr;
    const char* size = columns > 2 ? values[1] : nullptr;
    const char* number = columns > 2 ? values[2] : nullptr;
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (text == nullptr || size == nullptr ||
        std::strtoll(size, nullptr, 10) != static_cast<long long>(length) || number == nullptr ||
        std::strtoll(number, nullptr, 10) != reader->block) {
        reader->damaged = true;
        return 0;
    }
    reader->buffer.resize(length + 1);
    int n = sqlDecodeBinary(reinterpret_cast<const unsigned char*>(text), reader->buffer.data());
    if (n < 0) {
        reader->damaged = true;
        return 0;
    }
    if (reader->block > 0 && reader->firstShort < 0 &&
        reader->lastBlockBytes < sqlformat::kBlockBytes)
        reader->firstShort = reader->block - 1;
    ++reader->block;
    reader->bytes += n;
    reader->lastBlockBytes = n;
    if (n > 0) reader->out->Write(reader->buffer.data(), n);
    return n == 0 || reader->out->LastWrite() == static_cast<size_t>(n) ? 1 : 0;
}

int StorageFromLetter(const wxString& letter) {
    if (letter == sqlformat::kStorageLocal) return STORAGE_LOCAL_FILE;
    if (letter == sqlformat::kStorageInside) return STORAGE_PHOTHECA;
    return STORAGE_PHOTHECA_FILE;
}

// The name (without folder) of the file that the catalog `catalogFile` stores
// for entry `id` of type `imageType`: its base name, the id, the type's extension.
wxString StoredName(const wxString& catalogFile, long id, int imageType) {
    wxFileName file(wxFileName(catalogFile).GetName() + wxString::Format("_%010ld", id));
    const char* extension = ImageFormatExtension(imageType);
    if (extension != nullptr) file.SetExt(extension);
    return file.GetFullName();
}

}  // namespace

wxString sqlitePhotheca::GetStoredFileName(long id, int imageType) {
    wxString folder = GetImagePath();
    if (folder.empty()) return wxString();
    wxFileName file(folder, StoredName(m_fileName, id, imageType));
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return file.GetFullPath();
}

namespace {

// Blocks encoded ahead of the one being stored, each on a helper thread.
constexpr size_t kBlocksAhead = 4;

// Encodes the `filled` bytes of `raw`; empty when memory runs out.
std::string EncodeBlock(const std::vector<unsigned char>& raw, size_t filled) {
    std::string text;
    try {
        text.resize(sqlEncodedBinaryCapacity(static_cast<int>(filled)));
    } catch (const std::bad_alloc&) {
        return std::string();
    }
    const int length = sqlEncodeBinary(raw.data(), static_cast<int>(filled),
                                       reinterpret_cast<unsigned char*>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

int sqlitePhotheca::WriteDataBlocks(long id, const char* letter, wxInputStream* stream,
                                    long long* written) {
    if (written != nullptr) *written = 0;
    // The stream is read here, block by block; the encoding of up to
    // kBlocksAhead blocks runs on helper threads while the block before is
    // stored, and the blocks are stored in stream order. A helper touches
    // only its own copy of the block; the connection and the stream stay on
    // the calling thread. A picture of one block (a thumbnail) is encoded
    // here without a helper. Futures left behind wait for their encoding.
    struct Pending {
        std::future<std::string> text;
        size_t filled;
    };
    std::deque<Pending> pending;
    bool ended = false;
    for (int block = 0;; ++block) {
        while (!ended && pending.size() < kBlocksAhead) {
            std::vector<unsigned char> raw;
            try {
                raw.resize(sqlformat::kBlockBytes);
            } catch (const std::bad_alloc&) {
                return kBlockNoMemory;
            }
            // Fill the block; a stream may deliver less than asked per read.
            size_t filled = 0;
            while (filled < raw.size() && stream != nullptr && !stream->Eof()) {
                stream->Read(raw.data() + filled, raw.size() - filled);
                const size_t got = stream->LastRead();
                if (got == 0) break;
                filled += got;
            }
            if (stream != nullptr && stream->GetLastError() == wxSTREAM_READ_ERROR)
                return kBlockReadError;
            ended = filled < raw.size();
            if (filled == 0) break;
            std::future<std::string> text;
            if (ended && block == 0 && pending.empty()) {
                std::promise<std::string> done;
                done.set_value(EncodeBlock(raw, filled));
                text = done.get_future();
            } else {
                text = std::async(std::launch::async, [raw = std::move(raw), filled] {
                    return EncodeBlock(raw, filled);
                });
            }
            pending.push_back({std::move(text), filled});
        }
        if (pending.empty()) return SQLRC_OK;
        std::string text = pending.front().text.get();
        const size_t filled = pending.front().filled;
        pending.pop_front();
        if (text.empty()) return kBlockNoMemory;
        const int rc = InsertBlock(id, letter, block, std::move(text));
        if (rc != SQLRC_OK) return rc;
        if (written != nullptr) *written += static_cast<long long>(filled);
    }
}

int sqlitePhotheca::InsertBlock(long id, const char* letter, int block, std::string&& text) {
    // The encoded text is handed to the statement without a copy: a
    // picture's blocks are copied only into the database's pages.
    const int length = static_cast<int>(text.size());
    std::vector<SqlValue> values;
    values.reserve(5);
    values.emplace_back(id);
    values.emplace_back(letter);
    values.emplace_back(block);
    values.emplace_back(length);
    values.emplace_back(std::move(text));
    return m_db.Exec(
        "insert into imagedata (imageid, datatype, blocknum, size, data) values (?, ?, ?, ?, ?)",
        values);
}

namespace {

// The blocks WriteDataBlocks writes for the same bytes: the stream is read
// one block at a time into one buffer, and each block encoded from it.
bool EncodeImageDataBlocks(wxInputStream& data, ptEncodedImageData* out) {
    out->blocks.clear();
    out->bytes = 0;
    try {
        std::vector<unsigned char> raw(sqlformat::kBlockBytes);
        for (;;) {
            size_t filled = 0;
            while (filled < raw.size() && !data.Eof()) {
                const size_t got = data.Read(raw.data() + filled, raw.size() - filled).LastRead();
                if (got == 0) break;
                filled += got;
            }
            if (data.GetLastError() == wxSTREAM_READ_ERROR) {
                out->blocks.clear();
                out->bytes = 0;
                return false;
            }
            if (filled == 0) break;
            out->blocks.push_back(EncodeBlock(raw, filled));
            if (out->blocks.back().empty()) throw std::bad_alloc();
            out->bytes += static_cast<long long>(filled);
            if (filled < raw.size()) break;
        }
    } catch (const std::bad_alloc&) {
        out->blocks.clear();
        out->bytes = 0;
        return false;
    }
    return true;
}

}  // namespace

ptImageDataEncoder sqlitePhotheca::GetImageDataEncoder() {
    return GetImagePath().empty() ? EncodeImageDataBlocks : nullptr;
}

int sqlitePhotheca::StoreEncodedData(long id, ptEncodedImageData* data) {
    // As StoreImageData inside the database: old blocks out, the new ones and
    // their data size in, one transaction.
    std::vector<std::string> blocks;
    blocks.swap(data->blocks);
    const long long bytes = data->bytes;
    data->bytes = 0;
    return m_db.RunNested([&]() -> int {
        int rc = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                           {id, sqlformat::kDataImage});
        for (size_t block = 0; rc == SQLRC_OK && block < blocks.size(); ++block)
            rc = InsertBlock(id, sqlformat::kDataImage, static_cast<int>(block),
                             std::move(blocks[block]));
        if (rc == SQLRC_OK)
            rc = m_db.Exec("update imageinfo set storagetype = ?, datasize = ? where imageid = ?",
                           {sqlformat::kStorageInside, bytes, id});
        return rc;
    });
}

int sqlitePhotheca::ReadDataBlocks(long id, const char* letter, wxOutputStream* stream,
                                   long long expectedBytes) {
    BlockReader reader{stream, {}, id, 0, false};
    int rc = m_db.ExecCallback(
        "select data, size, blocknum from imagedata where imageid = ? and datatype = ? order by "
        "blocknum",
        {id, letter}, DecodeBlockRow, &reader);
    // Rows lost at the end leave the sequence whole, and a block cut together
    // with its size column decodes without fault: only the total tells. The
    // writer fills every block but the last, so the reported block is the
    // first short one before the last, else the first one missing after a
    // full last block, else the last one.
    if (rc == SQLRC_OK && !reader.damaged && expectedBytes >= 0 && expectedBytes != reader.bytes) {
        reader.damaged = true;
        if (reader.firstShort >= 0)
            reader.block = reader.firstShort;
        else if (reader.block > 0 &&
                 (expectedBytes < reader.bytes || reader.lastBlockBytes != sqlformat::kBlockBytes))
            --reader.block;
        rc = SQLRC_ABORT;  // what a damaged block's stop gives
    }
    if (reader.damaged)
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("Block %ld of the %s of image %010ld in %s is damaged"),
                                  reader.block, *letter == 'T' ? _("thumbnail") : _("image data"),
                                  id, m_fileName));
    return rc;
}

wxInputStream* sqlitePhotheca::ReadBlocksToTempFile(long id, const char* letter) {
    kvTempFileWriter writer;
    if (!writer.IsOk()) {
        SetError(PHOTHECA_ERR_IO, _("Unable to create temporary file"));
        return nullptr;
    }
    ClearError();
    // StoreImageData keeps the entry's data size with its blocks: a series
    // that holds another total has lost or cut rows.
    long long expected = -1;
    if (std::strcmp(letter, sqlformat::kDataImage) == 0) {
        SqlRowList rows;
        if (m_db.Exec("select datasize from imageinfo where imageid = ?", {id}, &rows) ==
                SQLRC_OK &&
            rows.size() == 1)
            expected = rows[0].GetLong("datasize");
    }
    int rc = ReadDataBlocks(id, letter, &writer.GetStream(), expected);
    if (rc != SQLRC_OK) {
        if (GetLastError() == PHOTHECA_ERR_NONE) ReportDbError(rc);
        return nullptr;  // the writer removes its file
    }
    kvTempFileInputStream* in = writer.Finish();
    if (in == nullptr || !in->IsOk()) {
        delete in;
        SetError(PHOTHECA_ERR_IO, _("Unable to reopen temporary file"));
        return nullptr;
    }
    return in;
}

// ---- The image folder's owner mark and journal ----
//
// Mark ".<name>.owner": the line kMarkHead, the catalog's folder token, the
// catalog file that owns the folder (absolute, links resolved; an earlier
// version wrote the path it was given, or none), each ended by a line feed.
// Journal ".<name>.journal": the line kJournalHead, the change number, the
// line kJournalToken and the catalog's folder token (an earlier version wrote
// neither), then items, each a tag line and its lines: "swap", the file name
// swapped in and the name its old picture waits under (an empty line: there
// was none); "remove", the file name that goes once the change commits; and
// the line "end". Names are file names inside the folder. Both are written
// whole under "<file>.new" and renamed into place.

namespace {

constexpr char kMarkHead[] = "lumivault image folder owner";
constexpr char kJournalHead[] = "lumivault image folder journal";
constexpr char kJournalToken[] = "token";

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

bool IsThere(const wxString& path) {
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// The file's lines; false when it cannot be read.
bool ReadLines(const wxString& path, std::vector<std::string>* lines) {
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, "rb")) return false;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const size_t n = file.Read(buffer, sizeof buffer);
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (file.Error()) return false;
    lines->clear();
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find('\n', from);
        if (end == std::string::npos) return false;  // a line without its end: cut short
        lines->push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return true;
}

// Writes `text` whole in place of `path`, through "<path>.new"; one step of
// the fault injection.
bool ReplaceFile(const wxString& path, const std::string& text) {
    if (!xbfaults::Step()) return false;
    kvFileReplacer out(path, path + ".new");
    return out.IsOk() && out.Write(text.data(), text.size()) && out.Commit();
}

// Removes a file of the folder (a step); true also when it was not there.
bool RemoveStep(const wxString& path) {
    if (!IsThere(path)) return true;
    if (!xbfaults::Step()) return false;
    wxLogNull quiet;
    return wxRemoveFile(path);
}

bool RenameStep(const wxString& from, const wxString& to) {
    if (!xbfaults::Step()) return false;
    wxLogNull quiet;
    return wxRenameFile(from, to, true);
}

// The name of `file` when it lies in `folder`, else empty.
wxString NameInFolder(const wxString& file, const wxString& folder) {
    wxFileName name(file), dir = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetPath() == dir.GetPath() ? name.GetFullName() : wxString();
}

// The catalog file as its folder's mark records it: absolute, links resolved.
wxString OwnerPathOf(const wxString& file) {
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file.utf8_string()), error);
    if (!error) return wxString::FromUTF8(path.string());
    wxFileName name(file);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

bool IsSameFile(const wxString& a, const wxString& b) {
    struct stat first, second;
    return ::stat(a.utf8_str(), &first) == 0 && ::stat(b.utf8_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether this process may write `path` by the permissions it has now (its
// effective ones: a root that gave up overriding file modes is refused too).
bool WritableByUs(const wxString& path) {
    return ::faccessat(AT_FDCWD, path.utf8_str(), W_OK, AT_EACCESS) == 0;
}

// The folder token that the SQL Photheca at `path` keeps (empty: none); none
// when the file cannot be read as one.
std::optional<std::string> FolderTokenOf(const wxString& path) {
    SqlDatabase other;
    if (other.Open(path, SQLMODE_READONLY) != SQLRC_OK) return std::nullopt;
    SqlRowList rows;
    if (other.Exec("select value from config where configkey = 'SYS_FolderOwner'", {}, &rows) !=
        SQLRC_OK)
        return std::nullopt;
    return rows.size() == 1 ? rows[0].GetUtf8("value") : std::string();
}

wxString CopyNoticeText(const wxString& copy, const wxString& owner, const wxString& folder) {
    return wxString::Format(
        _("%s is a copy of %s, which keeps its pictures in the image folder '%s'. This copy "
          "shows those pictures but never changes, replaces or removes one of them: saving a "
          "picture, replacing one and deleting an entry whose picture is there are refused. To "
          "store this copy's own pictures, give it an image folder of its own in File > "
          "Photheca Properties."),
        copy, owner, folder);
}

wxString CopyRefusalText(const wxString& folder, const wxString& owner) {
    return wxString::Format(
        _("The image folder '%s' keeps the pictures of %s, of which this Photheca is a copy: "
          "the copy does not change, replace or remove them. Give this Photheca an image folder "
          "of its own in File > Photheca Properties, then try again."),
        folder, owner);
}

wxString UnreadableJournalText(const wxString& journal) {
    return wxString::Format(
        _("The image folder's journal '%s' cannot be read. It records a change of the "
          "Photheca's pictures in that folder that was cut short, so that the next open can "
          "finish or undo it, and the Photheca does not open while it cannot. To open the "
          "Photheca without it, move the journal out of the folder (keep it with a backup): "
          "the pictures then stay as they are, and that change is neither finished nor undone, "
          "so a picture it was replacing may show its old or its new content, and the change's "
          "hidden files (ending in \".old\" or \".new\") stay in the folder."),
        journal);
}

wxString ForeignJournalText(const wxString& journal) {
    return wxString::Format(
        _("The image folder's journal '%s' was written by another Photheca of the same name "
          "(it carries another Photheca's token), so this Photheca does not settle it, and "
          "nothing in the folder was changed. Move the journal out of the folder and open the "
          "Photheca again; it belongs to the Photheca whose image folder it was copied from."),
        journal);
}

}  // namespace

wxString sqlitePhotheca::FolderMarkFile(const wxString& folder) const {
    return folder + "/." + wxFileName(m_fileName).GetName() + ".owner";
}

wxString sqlitePhotheca::FolderJournalFile(const wxString& folder) const {
    return folder + "/." + wxFileName(m_fileName).GetName() + ".journal";
}

sqlitePhotheca::FolderClaim sqlitePhotheca::ReadFolderClaim(const wxString& folder) {
    const wxString mark = FolderMarkFile(folder);
    if (!IsThere(mark)) return FolderClaim::kUnmarked;
    std::vector<std::string> lines;
    if (!ReadLines(mark, &lines) || lines.size() < 2 || lines[0] != kMarkHead || lines[1].empty())
        return FolderClaim::kUnreadable;
    wxString token;
    if (!ReadConfigRow("SYS_", "FolderOwner", token, wxString()) &&
        GetLastError() != PHOTHECA_ERR_NONE)
        return FolderClaim::kUnreadable;
    if (token.empty() || Utf8(token) != lines[1]) return FolderClaim::kOthers;
    // The token is ours, and so is every copy's of this catalog file: the
    // owner file decides. An earlier version wrote the path it was given
    // (absolute in the program), or none.
    const wxString owner = lines.size() > 2 ? wxString::FromUTF8(lines[2]) : wxString();
    if (owner.empty() || !wxFileName(owner).IsAbsolute()) return FolderClaim::kToRecord;
    if (owner == OwnerPathOf(m_fileName) || IsSameFile(owner, m_fileName))
        return FolderClaim::kOurs;
    if (!IsThere(owner)) return FolderClaim::kToRecord;  // moved or renamed
    // A file there that cannot be read may still be the owner: this one is
    // taken for its copy, which writes nothing.
    const std::optional<std::string> theirs = FolderTokenOf(owner);
    if (theirs && *theirs != lines[1]) return FolderClaim::kToRecord;
    m_folderOwner = owner;
    return FolderClaim::kCopy;
}

bool sqlitePhotheca::ClaimFolder(const wxString& folder) {
    wxString token;
    if (!ReadConfigRow("SYS_", "FolderOwner", token, wxString()) &&
        GetLastError() != PHOTHECA_ERR_NONE)
        return false;
    const bool newToken = token.empty();
    if (newToken) {
        std::random_device random;
        for (int i = 0; i < 4; ++i) token += wxString::Format("%08x", random());
        if (!WriteSysConfig("FolderOwner", token)) return false;
    }
    const wxString mark = FolderMarkFile(folder);
    if (m_db.Depth() > 0 && (newToken || !IsThere(mark))) {
        // Inside a transaction the token may still be rolled back, and a mark
        // naming a token the catalog does not hold would lock it out of its
        // own folder: the mark is swapped in as a picture is, and goes with it.
        // A mark of the committed token that only records another owner file
        // is replaced outright: the old one and the new one are both ours.
        const SwappedFile swap{mark, wxString()};
        if (!WriteFolderJournal(folder, &swap)) return false;
        m_pendingSwaps.push_back(swap);
    }
    if (!ReplaceFile(mark, std::string(kMarkHead) + "\n" + Utf8(token) + "\n" +
                               Utf8(OwnerPathOf(m_fileName)) + "\n")) {
        SetError(PHOTHECA_ERR_IO, wxString::Format(_("Unable to write '%s'"), mark));
        return false;
    }
    return true;
}

bool sqlitePhotheca::TakeFolder(const wxString& folder) {
    switch (ReadFolderClaim(folder)) {
        case FolderClaim::kOurs:
            return true;
        case FolderClaim::kToRecord:
        case FolderClaim::kUnmarked:
            return ClaimFolder(folder);
        case FolderClaim::kCopy:
            SetError(PHOTHECA_ERR_IO, CopyRefusalText(folder, m_folderOwner));
            return false;
        case FolderClaim::kOthers:
            SetError(PHOTHECA_ERR_IO, ptForeignFolderText(folder, FolderMarkFile(folder)));
            return false;
        case FolderClaim::kUnreadable:
            break;
    }
    if (GetLastError() == PHOTHECA_ERR_NONE)
        SetError(PHOTHECA_ERR_IO,
                 wxString::Format(_("The image folder's owner mark '%s' cannot be read"),
                                  FolderMarkFile(folder)));
    return false;
}

bool sqlitePhotheca::RefusesCopyWrite(const wxString& folder) {
    if (folder.empty() || ReadFolderClaim(folder) != FolderClaim::kCopy) {
        ClearError();
        return false;
    }
    SetError(PHOTHECA_ERR_IO, CopyRefusalText(folder, m_folderOwner));
    return true;
}

bool sqlitePhotheca::WriteFolderJournal(const wxString& given, const SwappedFile* swap) {
    wxFileName dir = wxFileName::DirName(given);
    dir.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxString folder = dir.GetPath();
    if (m_journalChange != 0 && folder != m_journalFolder) {
        SetError(PHOTHECA_ERR_IO,
                 wxString::Format(_("The image folders '%s' and '%s' cannot change in one step"),
                                  m_journalFolder, folder));
        return false;
    }
    if (m_journalChange == 0) {
        // The change before, cut short by a kill, is settled first: the journal
        // has room for one change. The write lock is held: its number is final.
        // The number is written back as it stands first: a catalog that cannot
        // write (a file opened read-only takes the lock all the same) stops
        // here, before anything of the folder is touched.
        wxString number;
        if (!ReadConfigRow("SYS_", "FolderChange", number, "0") &&
            GetLastError() != PHOTHECA_ERR_NONE)
            return false;
        if (!WriteSysConfig("FolderChange", number) || !SettleFolderJournal(folder)) return false;
        const long change = SqlLeadingNumber(number.utf8_str()) + 1;
        if (!WriteSysConfig("FolderChange", wxString::Format("%ld", change))) return false;
        m_journalFolder = folder;
        m_journalChange = change;
        m_journalDepth = m_db.Depth();
    }
    // The journal carries the catalog's token, so that another catalog of the
    // same name never takes it for its own.
    wxString token;
    if (!ReadConfigRow("SYS_", "FolderOwner", token, wxString()) &&
        GetLastError() != PHOTHECA_ERR_NONE)
        return false;
    std::string text = std::string(kJournalHead) + "\n" + std::to_string(m_journalChange) + "\n";
    if (!token.empty()) text += std::string(kJournalToken) + "\n" + Utf8(token) + "\n";
    bool named = true;
    auto name = [&](const wxString& file) {
        const wxString inFolder = NameInFolder(file, folder);
        if (inFolder.empty() || inFolder.find('\n') != wxString::npos) named = false;
        return Utf8(inFolder);
    };
    auto addSwap = [&](const SwappedFile& s) {
        text += "swap\n" + name(s.target) + "\n";
        text += (s.backup.empty() ? std::string() : name(s.backup)) + "\n";
    };
    for (const SwappedFile& s : m_pendingSwaps) addSwap(s);
    if (swap != nullptr) addSwap(*swap);
    for (const wxString& file : m_pendingRemovals)
        if (!NameInFolder(file, folder).empty()) text += "remove\n" + name(file) + "\n";
    text += "end\n";
    const wxString journal = FolderJournalFile(folder);
    if (!named || !ReplaceFile(journal, text)) {
        SetError(PHOTHECA_ERR_IO, wxString::Format(_("Unable to write '%s'"), journal));
        return false;
    }
    return true;
}

bool sqlitePhotheca::ReadFolderJournal(const wxString& folder, long* change,
                                       std::vector<JournalItem>* items) {
    const wxString journal = FolderJournalFile(folder);
    auto unreadable = [&] {
        SetError(PHOTHECA_ERR_IO, UnreadableJournalText(journal));
        return false;
    };
    std::vector<std::string> lines;
    if (!ReadLines(journal, &lines) || lines.size() < 3 || lines[0] != kJournalHead ||
        lines.back() != "end")
        return unreadable();
    *change = SqlLeadingNumber(lines[1].c_str());
    if (*change <= 0 || std::to_string(*change) != lines[1]) return unreadable();
    size_t at = 2;
    if (lines[at] == kJournalToken) {
        if (at + 2 >= lines.size() || lines[at + 1].empty()) return unreadable();
        wxString token;
        if (!ReadConfigRow("SYS_", "FolderOwner", token, wxString()) &&
            GetLastError() != PHOTHECA_ERR_NONE)
            return false;
        if (Utf8(token) != lines[at + 1]) {
            SetError(PHOTHECA_ERR_IO, ForeignJournalText(journal));
            return false;
        }
        at += 2;
    }
    items->clear();
    auto inFolder = [&](const std::string& name, wxString* path) {
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            return false;
        *path = folder + "/" + wxString::FromUTF8(name.data(), name.size());
        return true;
    };
    while (at + 1 < lines.size()) {
        JournalItem item{lines[at] == "swap", wxString(), wxString()};
        if (item.swap) {
            if (at + 2 >= lines.size() || !inFolder(lines[at + 1], &item.target) ||
                (!lines[at + 2].empty() && !inFolder(lines[at + 2], &item.backup)))
                return unreadable();
            at += 3;
        } else if (lines[at] == "remove") {
            if (!inFolder(lines[at + 1], &item.target)) return unreadable();
            at += 2;
        } else {
            return unreadable();
        }
        items->push_back(item);
    }
    return true;
}

bool sqlitePhotheca::SettleFolderJournal(const wxString& folder) {
    const wxString journal = FolderJournalFile(folder);
    // The journal is read whole before anything of the folder is touched: one
    // that cannot be read, or another catalog's, leaves the folder as it is.
    const bool there = IsThere(journal);
    long change = 0;
    std::vector<JournalItem> items;
    if (there && !ReadFolderJournal(folder, &change, &items)) return false;
    // What a kill left while the journal or the mark was written.
    for (const wxString& leftover : {journal + ".new", FolderMarkFile(folder) + ".new"})
        if (!RemoveStep(leftover)) {
            SetError(PHOTHECA_ERR_IO, wxString::Format(_("Unable to remove '%s'"), leftover));
            return false;
        }
    if (!there) return true;
    wxString number;
    if (!ReadConfigRow("SYS_", "FolderChange", number, "0") && GetLastError() != PHOTHECA_ERR_NONE)
        return false;
    const bool committed = SqlLeadingNumber(number.utf8_str()) >= change;
    auto failed = [&](const wxString& file) {
        SetError(
            PHOTHECA_ERR_IO,
            wxString::Format(_("Unable to put '%s' back as the journal '%s' says"), file, journal));
        return false;
    };
    // A rolled-back change is undone last first, as the way back of a running
    // one is (UndoSwaps).
    if (!committed) std::reverse(items.begin(), items.end());
    for (const JournalItem& item : items) {
        if (!item.swap) {
            if (committed && !RemoveStep(item.target)) return failed(item.target);
            continue;
        }
        const wxFileName target(item.target);
        const wxString temporary = target.GetPath() + "/." + target.GetFullName() + ".new";
        if (!RemoveStep(temporary)) return failed(temporary);
        if (committed) {
            if (!item.backup.empty() && !RemoveStep(item.backup)) return failed(item.backup);
        } else if (item.backup.empty()) {
            if (!RemoveStep(item.target)) return failed(item.target);
        } else if (IsThere(item.backup) && !RenameStep(item.backup, item.target)) {
            return failed(item.target);
        }
    }
    if (!RemoveStep(journal)) return failed(journal);
    return true;
}

bool sqlitePhotheca::HoldBackFolderJournal(const wxString& folder) {
    m_heldBack.clear();
    if (!IsThere(FolderJournalFile(folder))) return true;
    long change = 0;
    std::vector<JournalItem> items;
    if (!ReadFolderJournal(folder, &change, &items)) return false;
    wxString number;
    if (!ReadConfigRow("SYS_", "FolderChange", number, "0") && GetLastError() != PHOTHECA_ERR_NONE)
        return false;
    ClearError();
    // A committed change's records name the new pictures, which are in place
    // (the commit follows every swap). An uncommitted one's records name the
    // old pictures: each swapped one waits under its ".old" name once the swap
    // began, and stays at its own name until then.
    if (SqlLeadingNumber(number.utf8_str()) >= change) return true;
    for (const JournalItem& item : items)
        if (item.swap && !item.backup.empty()) m_heldBack[Utf8(item.target)] = item.backup;
    return true;
}

wxString sqlitePhotheca::ReadablePicture(const wxString& file) const {
    const auto held = m_heldBack.find(Utf8(file));
    return held != m_heldBack.end() && IsThere(held->second) ? held->second : file;
}

void sqlitePhotheca::EndFolderJournal() {
    if (m_journalChange == 0) return;
    RemoveStep(FolderJournalFile(m_journalFolder));
    m_journalChange = 0;
    m_journalDepth = 0;
    m_journalFolder.clear();
}

bool sqlitePhotheca::OpenImageFolder() {
    m_heldBack.clear();
    const wxString folder = GetImagePath();
    if (folder.empty()) return true;
    // An open that cannot write the catalog or the folder changes nothing of
    // the folder (as root, too, where file modes alone stop no write).
    const bool writable = WritableByUs(m_fileName) && WritableByUs(folder);
    switch (ReadFolderClaim(folder)) {
        case FolderClaim::kOthers:
            return true;  // not this catalog's: nothing of it is touched
        case FolderClaim::kUnreadable:
            return TakeFolder(folder);  // sets the error
        case FolderClaim::kCopy:
            // The folder and its journal are the owner's: this copy reads the
            // pictures and is told once why it will not write them.
            wxLogWarning("%s", CopyNoticeText(m_fileName, m_folderOwner, folder));
            return true;
        case FolderClaim::kUnmarked:
        case FolderClaim::kToRecord:
            // Chosen by an earlier version, or the catalog file moved: the
            // folder becomes this catalog's unless the file cannot be written
            // now (a later write marks it).
            if (!writable || !ClaimFolder(folder)) ClearError();
            break;
        case FolderClaim::kOurs:
            break;
    }
    // A kill while the journal or the mark was rewritten leaves its ".new".
    if (!IsThere(FolderJournalFile(folder)) && !IsThere(FolderJournalFile(folder) + ".new") &&
        !IsThere(FolderMarkFile(folder) + ".new"))
        return true;
    // Another program may be in the middle of a change: its write lock is
    // waited for, so the number read is final. A catalog that cannot take the
    // lock or write the folder (opened read-only) reads the pictures as the
    // committed records name them; the first open that can write settles it.
    if (!writable || m_db.BeginNested() != SQLRC_OK) return HoldBackFolderJournal(folder);
    const bool settled = SettleFolderJournal(folder);
    m_db.RollbackNested();  // nothing was written
    return settled;
}

wxString sqlitePhotheca::OwnStoredFile(long id) {
    SqlRowList rows;
    if (m_db.Exec("select storagetype, type from imageinfo where imageid = ?", {id}, &rows) !=
            SQLRC_OK ||
        rows.size() != 1 || StorageFromLetter(rows[0].Get("storagetype")) != STORAGE_PHOTHECA_FILE)
        return wxString();
    const wxString file =
        GetStoredFileName(id, ImageTypeFromName(kvTrimRight(rows[0].Get("type"))));
    return !file.empty() && wxFileName::FileExists(file) ? file : wxString();
}

void sqlitePhotheca::RemoveWhenCommitted(const std::vector<wxString>& files) {
    if (m_db.Depth() > 0) {
        m_pendingRemovals.insert(m_pendingRemovals.end(), files.begin(), files.end());
        return;
    }
    for (const wxString& file : files) RemoveStep(file);
}

bool sqlitePhotheca::RemoveFolderFilesWhenCommitted(const std::vector<wxString>& files) {
    if (files.empty()) return true;
    const size_t before = m_pendingRemovals.size();
    RemoveWhenCommitted(files);
    if (WriteFolderJournal(wxFileName(files.front()).GetPath(), nullptr)) return true;
    m_pendingRemovals.resize(before);
    return false;
}

void sqlitePhotheca::UndoSwaps(size_t from) {
    while (m_pendingSwaps.size() > from) {
        const SwappedFile swap = m_pendingSwaps.back();
        m_pendingSwaps.pop_back();
        if (swap.backup.empty())
            RemoveStep(swap.target);
        else if (IsThere(swap.backup))
            RenameStep(swap.backup, swap.target);
    }
}

wxString sqlitePhotheca::ForeignStoredFile(const wxString& folder) {
    if (folder.empty() || !wxDirExists(folder)) return wxString();
    switch (ReadFolderClaim(folder)) {
        case FolderClaim::kOurs:
        case FolderClaim::kToRecord:
            return wxString();
        case FolderClaim::kCopy:
        case FolderClaim::kOthers:
        case FolderClaim::kUnreadable:
            return FolderMarkFile(folder);
        case FolderClaim::kUnmarked:
            break;
    }
    // A folder without a mark (an earlier version's): a file of the catalog's
    // name that none of its entries names belongs to another Photheca.
    std::unordered_map<long, int> stored;  // id -> type of the entries kept as files
    SqlRowList rows;
    if (m_db.Exec("select imageid, type from imageinfo where storagetype = ?",
                  {sqlformat::kStorageFile}, &rows) == SQLRC_OK)
        for (const SqlRowMap& row : rows)
            stored[row.GetLong("imageid")] = ImageTypeFromName(kvTrimRight(row.Get("type")));
    const wxString prefix = wxFileName(m_fileName).GetName() + "_";
    wxDir dir(folder);
    if (!dir.IsOpened()) return wxString();
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name)) {
        // <name>_<ten digits>, then the end or an extension.
        if (!name.StartsWith(prefix)) continue;
        const wxString digits = name.Mid(prefix.length(), 10);
        const wxString rest = name.Mid(prefix.length() + 10);
        if (digits.length() != 10 || !digits.IsNumber() || (!rest.empty() && rest[0] != '.'))
            continue;
        long id = 0;
        digits.ToLong(&id);
        const auto entry = stored.find(id);
        if (entry == stored.end() || name != StoredName(m_fileName, id, entry->second))
            return folder + wxFileName::GetPathSeparator() + name;
    }
    return wxString();
}

bool sqlitePhotheca::StoreImageData(long id, int imageType, wxInputStream* data) {
    if (!CheckPermission(PERM_WRITE)) return false;
    const wxString target = GetStoredFileName(id, imageType);

    if (target.empty()) {
        // The picture used to be a file of the image folder: with no folder
        // now, none is named (GetStoredFileName), and it stays where it is.
        // Inside the database: old blocks out, new blocks in and the data
        // size that the reader checks them against, one transaction.
        int rc = m_db.RunNested([&]() -> int {
            int r = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                              {id, sqlformat::kDataImage});
            long long written = 0;
            if (r == SQLRC_OK) r = WriteDataBlocks(id, sqlformat::kDataImage, data, &written);
            if (r == SQLRC_OK)
                r = m_db.Exec(
                    "update imageinfo set storagetype = ?, datasize = ? where imageid = ?",
                    {sqlformat::kStorageInside, written, id});
            return r;
        });
        if (rc != SQLRC_OK) return ReportBlockWrite(rc, _("image data"), id);
        return true;
    }

    // The whole change runs in a transaction of its own (joined to the
    // caller's), so that its journal knows whether the record committed.
    if (!BeginTransaction()) return false;
    auto fail = [&]() {
        const int code = GetLastError();
        const wxString text = GetLastErrorText();
        RollbackTransaction();
        SetError(code, text);
        return false;
    };
    auto createFailed = [&]() {
        SetError(PHOTHECA_ERR_IO, _("Unable to create '") + target + _("'"));
        return fail();
    };
    wxFileName targetName(target);
    if (!TakeFolder(targetName.GetPath())) return fail();
    // The entry's picture so far (under its recorded type), kept aside until
    // the change commits. Any other file at the name is a leftover of this
    // catalog's (of a killed add, say) and is replaced outright.
    const wxString ownOld = OwnStoredFile(id);
    ClearError();
    const bool swappedBefore =
        std::any_of(m_pendingSwaps.begin(), m_pendingSwaps.end(),
                    [&](const SwappedFile& swap) { return swap.target == target; });
    const bool keepOld = !swappedBefore && target == ownOld;
    const wxString folder = targetName.GetPath() + wxFileName::GetPathSeparator();
    const wxString temporary = folder + "." + targetName.GetFullName() + ".new";
    const wxString backup = folder + "." + targetName.GetFullName() + ".old";
    const SwappedFile swap{target, keepOld ? backup : wxString()};

    // The journal names the swap before a file is touched; from then on a
    // rollback (UndoSwaps) or the next open puts the old picture back.
    if (!swappedBefore) {
        if (!WriteFolderJournal(targetName.GetPath(), &swap)) return fail();
        m_pendingSwaps.push_back(swap);
    }
    if (data == nullptr || !xbfaults::Step() || !kvStreamToFreshFile(*data, temporary)) {
        RemoveStep(temporary);
        return createFailed();
    }
    if (keepOld && !RenameStep(target, backup)) {
        RemoveStep(temporary);
        return createFailed();
    }
    if (!RenameStep(temporary, target)) {
        RemoveStep(temporary);
        return createFailed();
    }
    const wxULongLong fileBytes = wxFileName::GetSize(target);
    if (fileBytes == wxInvalidSize) return createFailed();
    int rc = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                       {id, sqlformat::kDataImage});
    if (rc == SQLRC_OK)
        rc = m_db.Exec("update imageinfo set storagetype = ?, datasize = ? where imageid = ?",
                       {sqlformat::kStorageFile, static_cast<long long>(fileBytes.GetValue()), id});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return fail();
    }
    std::vector<wxString> stale;
    if (keepOld) stale.push_back(backup);
    // The file of the old type (another extension) is out of date.
    if (!ownOld.empty() && ownOld != target) stale.push_back(ownOld);
    if (!RemoveFolderFilesWhenCommitted(stale)) return fail();
    // A failing commit is reported and puts the old picture back.
    return CommitTransaction();
}

bool sqlitePhotheca::RemoveImageData(long id, int /*imageType*/) {
    if (!CheckPermission(PERM_WRITE)) return false;
    const int storage = GetStorageType(id);
    // Only the entry's own picture goes (under the entry's own type).
    const wxString ownFile = OwnStoredFile(id);
    ClearError();
    if (!ownFile.empty() && RefusesCopyWrite(wxFileName(ownFile).GetPath())) return false;
    if (!BeginTransaction()) return false;
    int rc = SQLRC_OK;
    if (storage == STORAGE_PHOTHECA)
        rc = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                       {id, sqlformat::kDataImage});
    if (rc == SQLRC_OK)
        rc = m_db.Exec("update imageinfo set storagetype = ? where imageid = ?",
                       {sqlformat::kStorageLocal, id});
    if (rc != SQLRC_OK) ReportDbError(rc);
    // A folder that another Photheca owns keeps its file.
    const bool removable = !ownFile.empty() && TakeFolder(wxFileName(ownFile).GetPath());
    ClearError();
    if (rc != SQLRC_OK || (removable && !RemoveFolderFilesWhenCommitted({ownFile}))) {
        const int code = GetLastError();
        const wxString text = GetLastErrorText();
        RollbackTransaction();
        SetError(code, text);
        return false;
    }
    return CommitTransaction();
}

bool sqlitePhotheca::StoreThumbnail(long id, wxInputStream* data) {
    if (!CheckPermission(PERM_WRITE)) return false;
    int rc = m_db.RunNested([&]() -> int {
        int r = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                          {id, sqlformat::kDataThumbnail});
        return r == SQLRC_OK ? WriteDataBlocks(id, sqlformat::kDataThumbnail, data) : r;
    });
    return rc == SQLRC_OK || ReportBlockWrite(rc, _("thumbnail"), id);
}

bool sqlitePhotheca::ReportBlockWrite(int rc, const wxString& what, long id) {
    if (rc == kBlockReadError)
        SetError(PHOTHECA_ERR_IO,
                 wxString::Format(_("Unable to read the %s of image %010ld"), what, id));
    else if (rc == kBlockNoMemory)
        SetError(PHOTHECA_ERR_MEMORY, _("Out of memory"));
    else
        ReportDbError(rc);
    return false;
}

wxInputStream* sqlitePhotheca::GetImageStream(long id, ptFileLocator* locator) {
    if (!CheckPermission(PERM_READ)) return nullptr;
    if (GetStorageType(id) == STORAGE_PHOTHECA)
        return ReadBlocksToTempFile(id, sqlformat::kDataImage);
    wxString path = LocateImageFile(id, locator);
    if (path.empty() || !wxFileName::FileExists(path)) return nullptr;
    auto* stream = new wxFFileInputStream(path);
    if (!stream->IsOk()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

wxInputStream* sqlitePhotheca::GetThumbnailStream(long id) {
    // A thumbnail is a few kilobytes: its blocks are gathered in memory. A
    // temporary file (as for image data) cost a file creation, a close and a
    // removal per thumbnail, most of the time of a screen of new thumbnails.
    wxMemoryOutputStream out;
    ClearError();
    const int rc = ReadDataBlocks(id, sqlformat::kDataThumbnail, &out);
    if (rc != SQLRC_OK) {
        if (GetLastError() == PHOTHECA_ERR_NONE) ReportDbError(rc);
        return nullptr;
    }
    // An entry without a thumbnail gives an empty stream (the toolkit cannot
    // copy an empty memory stream).
    if (out.GetLength() == 0) return new wxMemoryInputStream("", 0);
    return new wxMemoryInputStream(out);
}

wxString sqlitePhotheca::LocateImageFile(long id, ptFileLocator* locator) {
    // One narrow read: the export asks this of every entry.
    ClearError();
    SqlRowList rows;
    int rc = m_db.Exec("select storagetype, type, path, filename from imageinfo where imageid = ?",
                       {id}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return wxString();
    }
    if (rows.size() != 1) return wxString();
    const SqlRowMap& row = rows[0];
    if (StorageFromLetter(row.Get("storagetype")) == STORAGE_PHOTHECA) return wxString();
    wxString path = GetStoredFileName(id, ImageTypeFromName(kvTrimRight(row.Get("type"))));
    if (!path.empty()) path = ReadablePicture(path);
    if (!path.empty() && wxFileName::FileExists(path)) return path;
    wxFileName file(kvTrimRight(row.Get("path")), kvTrimRight(row.Get("filename")));
    path = file.GetFullPath();
    if (locator == nullptr || wxFileName::FileExists(path)) return path;
    std::unique_ptr<ptImageInfo> entry(GetImageInfo(id));
    if (!entry) return wxString();
    while (!wxFileName::FileExists(path)) {
        if (!locator->Locate(entry->GetVolume(), path)) return wxString();
    }
    wxFileName found(path);
    entry->SetFilename(found.GetFullName());
    entry->SetPath(found.GetPath());
    entry->SetVolume(GetVolumeLabel(found.GetPath()));
    UpdateImage(entry.get());
    return path;
}

wxString sqlitePhotheca::GetThumbnailFileName(long) {
    return wxString();
}

int sqlitePhotheca::GetStorageType(long id) {
    ClearError();
    SqlRowList rows;
    int rc = m_db.Exec("select storagetype from imageinfo where imageid = ?", {id}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return STORAGE_LOCAL_FILE;
    }
    if (rows.size() != 1) return STORAGE_LOCAL_FILE;
    return StorageFromLetter(rows[0].Get("storagetype"));
}

bool sqlitePhotheca::HasImageFile(long id) {
    return GetStorageType(id) != STORAGE_PHOTHECA;
}

long sqlitePhotheca::GetImageDataSize(long id) {
    std::unique_ptr<ptImageInfo> entry(GetImageInfo(id));
    return entry ? entry->GetDataSize() : -1;
}

void sqlitePhotheca::ReadDataSizes(const wxArrayLong& ids,
                                   const std::function<bool(size_t, long)>& visit) {
    ClearError();
    if (ids.empty()) return;
    const IdPositions positions(ids);
    const std::vector<long> distinct = positions.DistinctIds(ids);
    struct Rows {
        const IdPositions* positions;
        const std::function<bool(size_t, long)>* visit;
        bool stopped = false;
    } rows{&positions, &visit};
    // Nonzero: the next row; 0 ends the statement once a visit asked to stop.
    auto collect = [](int columns, char** values, char**, void* user) {
        if (columns < 2 || values[0] == nullptr) return 1;
        auto* into = static_cast<Rows*>(user);
        const long size = values[1] != nullptr ? SqlLeadingNumber(values[1]) : 0;
        into->positions->ForEach(SqlLeadingNumber(values[0]), [&](std::size_t i) {
            if (!into->stopped && !(*into->visit)(i, size)) into->stopped = true;
        });
        return into->stopped ? 0 : 1;
    };
    // A dense list (a whole catalog, Select All over a large set) is read in one pass
    // over the id range; rows of ids that are not asked for are passed over. A sparse
    // one goes in statements of bound ids, well below the engine's limit per statement.
    const auto [low, high] = std::minmax_element(distinct.begin(), distinct.end());
    constexpr std::size_t kChunk = 500;
    constexpr long kDensity = 8;  // rows read per id asked for, at most
    if (distinct.size() > kChunk &&
        (*high - *low) / kDensity < static_cast<long>(distinct.size())) {
        const int rc = m_db.ExecCallback(
            "select imageid, datasize from imageinfo where imageid between ? and ?",
            {SqlValue(*low), SqlValue(*high)}, collect, &rows);
        if (rc != SQLRC_OK && !rows.stopped) ReportDbError(rc);
        return;
    }
    std::string sql;
    std::vector<SqlValue> values;
    for (std::size_t from = 0; from < distinct.size() && !rows.stopped; from += kChunk) {
        const std::size_t n = std::min(kChunk, distinct.size() - from);
        if (sql.empty() || n != values.size()) {
            sql = "select imageid, datasize from imageinfo where imageid in (?";
            for (std::size_t k = 1; k < n; ++k) sql += ",?";
            sql += ")";
        }
        values.clear();
        for (std::size_t k = 0; k < n; ++k) values.emplace_back(distinct[from + k]);
        const int rc = m_db.ExecCallback(sql.c_str(), values, collect, &rows);
        if (rc != SQLRC_OK && !rows.stopped) {
            ReportDbError(rc);
            break;
        }
    }
}

long sqlitePhotheca::GetThumbnailFileSize(long id) {
    // The thumbnail lies in blocks: its size is the sum of the decoded blocks.
    std::unique_ptr<wxInputStream> stream(GetThumbnailStream(id));
    if (!stream) return 0;
    wxFileOffset size = stream->GetLength();
    return size == wxInvalidOffset ? 0 : static_cast<long>(size);
}
