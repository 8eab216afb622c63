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
// A file of the image folder is this catalog's when an entry of storage "F"
// names it and the entry's data size is the file's: another Photheca of the same
// name may keep its files in the same folder under the same names.
#include "catalog/id_positions.h"
#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "foundation/platform_helpers.h"
#include "foundation/stream_utils.h"
#include "foundation/text_utils.h"
#include "sqlstore/access/binary_codec_format.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_photheca.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <string>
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

bool sqlitePhotheca::IsOwnStoredFile(const wxString& file, long long dataSize) {
    if (file.empty() || !wxFileName::FileExists(file)) return false;
    const wxULongLong bytes = wxFileName::GetSize(file);
    return bytes != wxInvalidSize && static_cast<long long>(bytes.GetValue()) == dataSize;
}

wxString sqlitePhotheca::OwnStoredFile(long id) {
    SqlRowList rows;
    if (m_db.Exec("select storagetype, type, datasize from imageinfo where imageid = ?", {id},
                  &rows) != SQLRC_OK ||
        rows.size() != 1 || StorageFromLetter(rows[0].Get("storagetype")) != STORAGE_PHOTHECA_FILE)
        return wxString();
    const int type = ImageTypeFromName(kvTrimRight(rows[0].Get("type")));
    const wxString file = GetStoredFileName(id, type);
    return IsOwnStoredFile(file, rows[0].GetLong("datasize")) ? file : wxString();
}

void sqlitePhotheca::RemoveWhenCommitted(const std::vector<wxString>& files) {
    if (m_db.Depth() > 0) {
        m_pendingRemovals.insert(m_pendingRemovals.end(), files.begin(), files.end());
        return;
    }
    for (const wxString& file : files)
        if (wxFileName::FileExists(file)) wxRemoveFile(file);
}

void sqlitePhotheca::UndoSwaps(size_t from) {
    while (m_pendingSwaps.size() > from) {
        const SwappedFile swap = m_pendingSwaps.back();
        m_pendingSwaps.pop_back();
        if (swap.backup.empty())
            wxRemoveFile(swap.target);
        else
            wxRenameFile(swap.backup, swap.target, true);
    }
}

wxString sqlitePhotheca::ForeignStoredFile(const wxString& folder) {
    if (folder.empty() || !wxDirExists(folder)) return wxString();
    // The entries whose files this catalog keeps in a folder, with their types
    // and sizes: a file of the catalog's name for another id, another type or
    // another size is not one this catalog stored.
    struct Stored {
        int type;
        long long bytes;
    };
    std::unordered_map<long, Stored> stored;
    SqlRowList rows;
    if (m_db.Exec("select imageid, type, datasize from imageinfo where storagetype = ?",
                  {sqlformat::kStorageFile}, &rows) == SQLRC_OK)
        for (const SqlRowMap& row : rows)
            stored[row.GetLong("imageid")] = {ImageTypeFromName(kvTrimRight(row.Get("type"))),
                                              row.GetLong("datasize")};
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
        const wxString path = folder + wxFileName::GetPathSeparator() + name;
        const auto entry = stored.find(id);
        if (entry == stored.end() || name != StoredName(m_fileName, id, entry->second.type) ||
            !IsOwnStoredFile(path, entry->second.bytes))
            return path;
    }
    return wxString();
}

bool sqlitePhotheca::StoreImageData(long id, int imageType, wxInputStream* data) {
    if (!CheckPermission(PERM_WRITE)) return false;
    // The file this catalog stored for the entry so far, if any.
    const wxString ownOld = OwnStoredFile(id);
    ClearError();
    const wxString target = GetStoredFileName(id, imageType);

    if (target.empty()) {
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
        // The image used to be a file of the image folder: it is not needed now.
        if (!ownOld.empty()) RemoveWhenCommitted({ownOld});
        return true;
    }

    // A file at the name that this catalog did not store belongs to another
    // Photheca (of the same name, keeping its pictures in the same folder): it stays.
    const bool hadOld = wxFileName::FileExists(target);
    if (hadOld && target != ownOld) {
        SetError(PHOTHECA_ERR_IO,
                 wxString::Format(_("The image folder holds '%s', which this Photheca did not "
                                    "store for image %010ld (another Photheca of the same name "
                                    "may keep its pictures there); it was left as it is"),
                                  target, id));
        return false;
    }
    // A store earlier in the same transaction keeps the first file aside already;
    // what it put at the name is replaced outright.
    const bool swappedBefore =
        std::any_of(m_pendingSwaps.begin(), m_pendingSwaps.end(),
                    [&](const SwappedFile& swap) { return swap.target == target; });
    const bool keepOld = hadOld && !swappedBefore;

    // In the image folder: write a hidden temporary file whole first.
    wxFileName targetName(target);
    const wxString folder = targetName.GetPath() + wxFileName::GetPathSeparator();
    const wxString temporary = folder + "." + targetName.GetFullName() + ".new";
    const wxString backup = folder + "." + targetName.GetFullName() + ".old";
    auto createFailed = [&]() {
        SetError(PHOTHECA_ERR_IO, _("Unable to create '") + target + _("'"));
        return false;
    };
    if (data == nullptr || !kvStreamToFreshFile(*data, temporary)) {
        if (wxFileName::FileExists(temporary)) wxRemoveFile(temporary);
        return createFailed();
    }
    if (keepOld && !wxRenameFile(target, backup, true)) {
        wxRemoveFile(temporary);
        return createFailed();
    }
    // Takes the new file out and puts the old one back.
    auto putBack = [&]() {
        wxRemoveFile(target);
        if (keepOld) wxRenameFile(backup, target, true);
    };
    if (!wxRenameFile(temporary, target, true)) {
        wxRemoveFile(temporary);
        if (keepOld) wxRenameFile(backup, target, true);
        return createFailed();
    }
    const wxULongLong fileBytes = wxFileName::GetSize(target);
    if (fileBytes == wxInvalidSize) {
        putBack();
        return createFailed();
    }
    int rc = m_db.RunNested([&]() -> int {
        int r = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                          {id, sqlformat::kDataImage});
        if (r == SQLRC_OK)
            r = m_db.Exec(
                "update imageinfo set storagetype = ?, datasize = ? where imageid = ?",
                {sqlformat::kStorageFile, static_cast<long long>(fileBytes.GetValue()), id});
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        putBack();
        return false;
    }
    // Inside a caller's transaction the change may still be undone: the old
    // file stays aside, and the rollback (or a failed commit) puts it back.
    if (m_db.Depth() > 0 && !swappedBefore)
        m_pendingSwaps.push_back({target, keepOld ? backup : wxString()});
    std::vector<wxString> stale;
    if (keepOld) stale.push_back(backup);
    // The file of the old type (another extension) is out of date.
    if (!ownOld.empty() && ownOld != target) stale.push_back(ownOld);
    RemoveWhenCommitted(stale);
    return true;
}

bool sqlitePhotheca::RemoveImageData(long id, int /*imageType*/) {
    if (!CheckPermission(PERM_WRITE)) return false;
    const int storage = GetStorageType(id);
    // Only the file this catalog stored goes (under the entry's own type).
    const wxString ownFile = OwnStoredFile(id);
    ClearError();
    int rc = m_db.RunNested([&]() -> int {
        int r = SQLRC_OK;
        if (storage == STORAGE_PHOTHECA)
            r = m_db.Exec("delete from imagedata where imageid = ? and datatype = ?",
                          {id, sqlformat::kDataImage});
        if (r == SQLRC_OK)
            r = m_db.Exec("update imageinfo set storagetype = ? where imageid = ?",
                          {sqlformat::kStorageLocal, id});
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    if (!ownFile.empty()) RemoveWhenCommitted({ownFile});
    return true;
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
