// xbPhotheca: what keeps an entry whole when the program is killed while it writes one.
//
// The tables have no transactions (each table is kill-safe on its own, see
// catalog/xbase/dbf.h), so an entry that spans several tables and files is kept whole by
// the order of its writes and by what the next open does:
//
//  (1) AddImage writes the entry's files (each under a hidden name, renamed into place
//      once whole), its values, categories and keywords, and its imageinfo record last.
//      Until that record exists the entry is not there; what a kill left lies under the
//      id handed out last (the id counter names it), and the next open removes it once
//      the imageinfo table itself, not its index, says that id has no record.
//  (2) UpdateImage writes the whole old entry into the journal (renamed into place
//      once whole) before it changes a table, and removes the journal when every table
//      is changed, or when it failed before any write, or once its way back put the
//      old entry back; DeleteImage writes the id to delete. The next open that finds a
//      journal does the change again from it, so the entry is the old one or the new
//      one, and a change that was reported as failed never comes back. A journal whose
//      change cannot be done (an index answers with damage) fails the open and stays;
//      the damaged index is marked (DamagedIndex), so the next open rebuilds it from its
//      table before it reads the journal again. An AddImage that fails takes back what
//      it wrote itself and leaves no journal (TakeBackAdd).
//  (3) A file replaced by StoreImageData or StoreThumbnail is written under its
//      folder's one hidden name and renamed over the old one.
//  (4) ReplaceImage writes the new image data whole under the images folder's hidden
//      replacement name first, then an update journal that names the file it becomes,
//      then the tables; the file takes its place before the journal goes. The next open
//      that finds such a journal changes the tables again and puts the file in place
//      (or, when it is there already, removes the entry's other image files), so the
//      entry has its old record and data or its new ones. A new thumbnail given with
//      the data waits under the thumbnails folder's hidden replacement name, the
//      journal says so, and it takes its place after the data, so the entry has its
//      old thumbnail with the old data and record or the new one with the new.
//
// The open after a kill looks only at what a kill can have left (the journal, the
// hidden names, the files and records of the id handed out last), never at every
// entry: an open costs the same at ten entries and at a million.
//
// Journal: "<prefix>entry.journal", a sequence of items, each a line "<tag> <byte
// count>" followed by that many bytes and a line feed. It starts with change ("update"
// or "delete") and id; a delete may name further ids, each an id item of its own (the
// deletes of one command that each failed part way). After its id an update may name
// pending ids, each a pending item: the deletes that waited in the journal when it
// began, which become the journal again once the update is done. An update goes on
// with filename, path, volume (UTF-8), type, width, height, datasize, rotation
// (decimal), icdate, imdate, ecdate, emdate
// ("%Y%m%d%H%M%S" or empty), values (their count), then per value attr (the field id)
// and value (UTF-8), categories (their count), then per category category (its id),
// optionally unset (a count) and per field attr (a field whose value row goes), and,
// for ReplaceImage, data (the image file's name in the images folder) and, when
// it brings a thumbnail, thumbnail (the thumbnail's file name). Both end
// with end (empty). A journal that does not read this way to its end is no
// change and is removed. The journal of a delete does not name the entry's own image
// file: an open never removes a file outside the catalog's folders.
#include "catalog/image_types.h"
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/io_faults.h"
#include "catalog/xbase/ndx.h"
#include "foundation/stream_utils.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using xbphotheca::Id;

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer b = text.utf8_str();
    return std::string(b.data(), b.length());
}

class JournalWriter {
public:
    void Item(const char* tag, const std::string& bytes) {
        m_text += tag;
        m_text += ' ';
        m_text += std::to_string(bytes.size());
        m_text += '\n';
        m_text += bytes;
        m_text += '\n';
    }
    void Item(const char* tag, long number) { Item(tag, std::to_string(number)); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

class JournalReader {
public:
    explicit JournalReader(std::string text) : m_text(std::move(text)) {}
    // The bytes of the next item, which must carry `tag`; false (and stays false) when
    // the journal does not go on that way.
    bool Item(const char* tag, std::string& bytes) {
        if (!m_good) return false;
        const std::size_t line = m_text.find('\n', m_at);
        const std::string head =
            line == std::string::npos ? std::string() : m_text.substr(m_at, line - m_at);
        const std::string wanted = std::string(tag) + " ";
        char* end = nullptr;
        const unsigned long n = head.compare(0, wanted.size(), wanted) == 0
                                    ? std::strtoul(head.c_str() + wanted.size(), &end, 10)
                                    : 0;
        if (end == nullptr || *end != '\0' || end == head.c_str() + wanted.size() ||
            line + 1 + n + 1 > m_text.size() || m_text[line + 1 + n] != '\n')
            return m_good = false;
        bytes = m_text.substr(line + 1, n);
        m_at = line + 1 + n + 1;
        return true;
    }
    bool Number(const char* tag, long& number) {
        std::string bytes;
        if (!Item(tag, bytes)) return false;
        char* end = nullptr;
        number = std::strtol(bytes.c_str(), &end, 10);
        if (bytes.empty() || *end != '\0') return m_good = false;
        return true;
    }
    bool Text(const char* tag, wxString& text) {
        std::string bytes;
        if (!Item(tag, bytes)) return false;
        text = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }
    bool Date(const char* tag, wxDateTime& date) {
        std::string bytes;
        if (!Item(tag, bytes)) return false;
        date = xbphotheca::ParseStoredDate(bytes);
        return true;
    }
    bool AtEnd() const { return m_good && m_at == m_text.size(); }
    // Whether the next item carries `tag` (nothing is read).
    bool Next(const char* tag) const {
        const std::string wanted = std::string(tag) + " ";
        return m_good && m_text.compare(m_at, wanted.size(), wanted) == 0;
    }

private:
    std::string m_text;
    std::size_t m_at = 0;
    bool m_good = true;
};

// Writes `bytes` to `path` through a hidden file beside it renamed into place.
bool WriteWhole(const wxString& path, const std::string& bytes) {
    const wxFileName target(path);
    const wxString temp =
        target.GetPath() + "/" + xbphotheca::kPendingPrefix + target.GetFullName();
    if (!xbfaults::Step()) return false;
    // The replacer removes the hidden file again when anything fails, a failed flush
    // at the close (a full disk) included.
    kvFileReplacer out(path, temp);
    return out.IsOk() && xbfaults::Step() && out.Write(bytes.data(), bytes.size()) && out.Close() &&
           xbfaults::Step() && out.Commit();
}

// The entry of an update journal, read after its change and id; null when the journal
// does not read to its end.
// `dataName` is the image file it names, or empty; `withThumbnail` whether a staged
// thumbnail goes with that file.
std::unique_ptr<ptImageInfo> ReadUpdate(JournalReader& r, long id, xbPhotheca& catalog,
                                        std::string& dataName, bool& withThumbnail,
                                        std::vector<long>& unset) {
    long type = 0, width = 0, height = 0, size = 0, rotation = 0, count = 0;
    wxString name, path, volume;
    wxDateTime dates[4];
    bool ok = r.Text("filename", name) && r.Text("path", path) && r.Text("volume", volume) &&
              r.Number("type", type) && r.Number("width", width) && r.Number("height", height) &&
              r.Number("datasize", size) && r.Number("rotation", rotation) &&
              r.Date("icdate", dates[0]) && r.Date("imdate", dates[1]) &&
              r.Date("ecdate", dates[2]) && r.Date("emdate", dates[3]) && r.Number("values", count);
    auto values = std::make_unique<CustomValueArray>();
    for (long i = 0; ok && i < count; ++i) {
        long attr = 0;
        wxString value;
        ok = r.Number("attr", attr) && r.Text("value", value);
        if (ok) values->Add(new CustomValue(attr, value));
    }
    auto categories = std::make_unique<wxArrayLong>();
    ok = ok && r.Number("categories", count);
    for (long i = 0; ok && i < count; ++i) {
        long category = 0;
        ok = r.Number("category", category);
        if (ok) categories->Add(category);
    }
    if (ok && r.Next("unset")) {
        ok = r.Number("unset", count);
        for (long i = 0; ok && i < count; ++i) {
            long attr = 0;
            ok = r.Number("attr", attr);
            if (ok) unset.push_back(attr);
        }
    }
    if (ok && r.Next("data")) {
        // Only a name the catalog gives the entry's own files: an open never touches a
        // file elsewhere.
        ok = r.Item("data", dataName) && xbphotheca::IsCatalogFileName(dataName) &&
             dataName.compare(0, 10, xbphotheca::Id(id)) == 0 &&
             dataName.find('/') == std::string::npos;
    }
    if (ok && !dataName.empty() && r.Next("thumbnail")) {
        std::string thumbnailName;
        ok = r.Item("thumbnail", thumbnailName) && thumbnailName == xbphotheca::Id(id) + ".jpg";
        withThumbnail = ok;
    }
    std::string end;
    ok = ok && r.Item("end", end) && r.AtEnd();
    if (!ok) return nullptr;
    return std::unique_ptr<ptImageInfo>(
        catalog.CreateImageInfo(id, name, path, volume, static_cast<int>(type), width, height, size,
                                static_cast<int>(rotation), dates[0], dates[1], dates[2], dates[3],
                                values.release(), categories.release()));
}

}  // namespace

wxString xbPhotheca::UpdateJournalName() const {
    return wxString(m_prefix.c_str(), wxConvFile) + "entry.journal";
}

namespace {

// The bytes of the file at `path`; false when it cannot be read whole.
bool ReadJournalText(const wxString& path, std::string& text) {
    wxFFile in(path, "rb");
    const wxFileOffset size = in.IsOpened() ? in.Length() : -1;
    if (size < 0) return false;
    text.resize(static_cast<size_t>(size));
    return size == 0 || in.Read(&text[0], text.size()) == text.size();
}

// The deletes the journal at `path` still has to finish: the ids of a delete journal
// (empty unless it reads to its end), or the pending items of an update journal (the
// deletes that waited when the update began); `isUpdate` tells which.
std::vector<long> PendingDeletes(const wxString& path, bool* isUpdate = nullptr) {
    std::vector<long> ids;
    if (isUpdate != nullptr) *isUpdate = false;
    std::string text;
    if (!wxFileName::FileExists(path)) return ids;
    {
        wxLogNull quiet;
        if (!ReadJournalText(path, text)) return ids;
    }
    JournalReader r(std::move(text));
    std::string change, end;
    long id = 0;
    if (!r.Item("change", change)) return ids;
    if (change == "update") {
        if (isUpdate != nullptr) *isUpdate = true;
        if (!r.Number("id", id)) return ids;
        while (r.Next("pending") && r.Number("pending", id)) ids.push_back(id);
        return ids;
    }
    if (change != "delete") return ids;
    while (r.Next("id") && r.Number("id", id)) ids.push_back(id);
    if (!r.Item("end", end) || !r.AtEnd()) ids.clear();
    return ids;
}

std::string DeleteJournalText(const std::vector<long>& ids) {
    JournalWriter j;
    j.Item("change", std::string("delete"));
    for (long id : ids) j.Item("id", id);
    j.Item("end", std::string());
    return j.Text();
}

}  // namespace

bool xbPhotheca::WriteDeleteJournal(long id) {
    std::vector<long> ids = PendingDeletes(UpdateJournalName());
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    if (WriteWhole(UpdateJournalName(), DeleteJournalText(ids))) return true;
    SetError(PHOTHECA_ERR_IO, _("Unable to write '") + UpdateJournalName() + _("'"));
    return false;
}

bool xbPhotheca::DropFromDeleteJournal(long id) {
    std::vector<long> ids = PendingDeletes(UpdateJournalName());
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (ids.empty()) return RemoveUpdateJournal();
    return WriteWhole(UpdateJournalName(), DeleteJournalText(ids));
}

bool xbPhotheca::WriteUpdateJournal(ptImageInfo* record, const std::string& dataName,
                                    bool withThumbnail, const std::vector<long>& unset) {
    JournalWriter j;
    j.Item("change", std::string("update"));
    j.Item("id", record->GetImageId());
    // Deletes that failed part way wait in the journal: the update carries them, and
    // they are left to finish once it is done.
    for (long pending : PendingDeletes(UpdateJournalName())) j.Item("pending", pending);
    j.Item("filename", Utf8(record->GetFilename()));
    j.Item("path", Utf8(record->GetPath()));
    j.Item("volume", Utf8(record->GetVolume()));
    j.Item("type", record->GetImageType());
    j.Item("width", record->GetWidth());
    j.Item("height", record->GetHeight());
    j.Item("datasize", record->GetDataSize());
    j.Item("rotation", record->GetThumbRotation());
    j.Item("icdate", xbphotheca::StoredDate(record->GetImageCreateDate()));
    j.Item("imdate", xbphotheca::StoredDate(record->GetImageModDate()));
    j.Item("ecdate", xbphotheca::StoredDate(record->GetEntryCreateDate()));
    j.Item("emdate", xbphotheca::StoredDate(record->GetEntryModDate()));
    // The lists as UpdateImage writes them: loaded from the tables when the record has
    // not loaded them yet, so the journal always holds both.
    const CustomValueArray* values = record->GetCustomValues();
    const size_t valueCount = values != nullptr ? values->GetCount() : 0;
    j.Item("values", static_cast<long>(valueCount));
    for (size_t i = 0; i < valueCount; ++i) {
        j.Item("attr", values->Item(i).GetId());
        j.Item("value", Utf8(values->Item(i).GetValue()));
    }
    const wxArrayLong* categories = record->GetCategories();
    const size_t categoryCount = categories != nullptr ? categories->GetCount() : 0;
    j.Item("categories", static_cast<long>(categoryCount));
    for (size_t i = 0; i < categoryCount; ++i) j.Item("category", (*categories)[i]);
    if (!unset.empty()) {
        j.Item("unset", static_cast<long>(unset.size()));
        for (long attr : unset) j.Item("attr", attr);
    }
    if (!dataName.empty()) j.Item("data", dataName);
    if (withThumbnail) j.Item("thumbnail", Id(record->GetImageId()) + ".jpg");
    j.Item("end", std::string());
    if (WriteWhole(UpdateJournalName(), j.Text())) return true;
    SetError(PHOTHECA_ERR_IO, _("Unable to write '") + UpdateJournalName() + _("'"));
    return false;
}

bool xbPhotheca::RemoveUpdateJournal() {
    if (!xbfaults::Step()) return false;
    // An update done (or dropped) gives the journal back to the deletes it carried.
    bool isUpdate = false;
    const std::vector<long> pending = PendingDeletes(UpdateJournalName(), &isUpdate);
    if (isUpdate && !pending.empty())
        return WriteWhole(UpdateJournalName(), DeleteJournalText(pending));
    wxLogNull quiet;
    return wxRemoveFile(UpdateJournalName()) || !wxFileName::FileExists(UpdateJournalName());
}

bool xbPhotheca::TableHoldsEntry(long id, bool& held) {
    held = false;
    if (!m_liveIdsRead) {
        // Record slots are reused, so the table's order is no id order.
        xbDbf* info = Table(XB_TABLE_IMAGEINFO);
        const int idField = info->GetFieldNo("IMAGEID");
        std::vector<long> ids;
        ids.reserve(static_cast<std::size_t>(std::max(0L, info->NoOfRecords())));
        const int rc = info->ScanRecordsWhile(
            [&](std::uint32_t, const char* bytes) {
                // A field of another form than Id()'s matches no id (-1, never looked up).
                if (!xbDbf::IsDeletedRecord(bytes))
                    ids.push_back(xbphotheca::StoredId(info->FieldIn(bytes, idField)));
                return true;
            },
            {idField});
        if (rc != XB_NO_ERROR) return EngineError(rc);
        std::sort(ids.begin(), ids.end());
        m_liveIds = std::move(ids);
        m_liveIdsRead = true;
    }
    held = std::binary_search(m_liveIds.begin(), m_liveIds.end(), id);
    return true;
}

void xbPhotheca::NoteLiveRecord(long id, bool added) {
    if (!m_liveIdsRead) return;
    if (added) {
        m_liveIds.insert(std::upper_bound(m_liveIds.begin(), m_liveIds.end(), id), id);
        return;
    }
    const auto at = std::lower_bound(m_liveIds.begin(), m_liveIds.end(), id);
    if (at != m_liveIds.end() && *at == id) m_liveIds.erase(at);
}

void xbPhotheca::ForgetLiveIds() {
    m_liveIds = std::vector<long>();
    m_liveIdsRead = false;
}

namespace {

// Whether an index search answered without meeting damage.
bool SearchAnswered(int rc) {
    return rc == XB_FOUND || rc == XB_NOT_FOUND || rc == XB_EOF;
}

}  // namespace

bool xbPhotheca::RecoverAfterKill() {
    xbDbf* info = Table(XB_TABLE_IMAGEINFO);
    if (info == nullptr || info->IsReadOnly()) return true;
    xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
    // The tables that hold an entry's rows, each with its index by image id.
    const int entryTables[] = {XB_TABLE_ATTRVALUE, XB_TABLE_CATEGORY, XB_TABLE_FULLTEXT};

    // Whether the id index finds the entry `id`: XB_FOUND or XB_NOT_FOUND. A "not found"
    // is taken only when the table holds no record of the id either: an index that lost
    // the entry's key would otherwise have its change dropped or its rows removed.
    // Anything else fails with the error set.
    auto lookUp = [&](long id, int& answer) {
        answer = FindImageRecord(id);
        // A key that leads to another entry's record is damage as well.
        if (answer == XB_FOUND)
            return GetNumber(info, "IMAGEID") == id || DamagedIndex(byId, answer);
        if (!SearchAnswered(answer)) return DamagedIndex(byId, answer);
        bool held = false;
        if (!TableHoldsEntry(id, held)) return false;
        if (held) return DamagedIndex(byId, XB_NOT_FOUND);
        answer = XB_NOT_FOUND;
        return true;
    };
    // Whether no table holds a row of `id` any more (false with the error set when
    // one does or an index answers with damage).
    auto rowsGone = [&](long id) {
        for (int table : entryTables) {
            xbNdx* byImage = Index(table, 1);
            const int rc = byImage->FindKey(Id(id));
            if (rc == XB_NOT_FOUND || rc == XB_EOF) continue;
            if (rc != XB_FOUND) return DamagedIndex(byImage, rc);
            SetError(PHOTHECA_ERR_DATABASE,
                     wxString::Format(_("Rows of image %010ld are left in '%s'"), id,
                                      wxString((TableName(table) + ".dbf").c_str(), wxConvFile)));
            return false;
        }
        return true;
    };
    // Whether the id index no longer finds `id`, after a delete.
    auto recordGone = [&](long id) {
        const int rc = FindImageRecord(id);
        if (rc == XB_NOT_FOUND) return true;
        if (rc != XB_FOUND) return DamagedIndex(byId, rc);
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(
                     _("The record of image %010ld is left in '%s'"), id,
                     wxString((TableName(XB_TABLE_IMAGEINFO) + ".dbf").c_str(), wxConvFile)));
        return false;
    };

    // A change cut short (or refused and not taken back): done again from its journal.
    // The journal stays whenever the change could not be done.
    const wxString journal = UpdateJournalName();
    // The error of a change that stays undone, with what it is.
    auto undone = [this](const wxString& what, long id) {
        SetError(GetLastError(), wxString::Format(what, id) + "\n" + GetLastErrorText());
        return false;
    };
    const wxString undoneDelete =
        _("The deletion of entry %010ld that was cut short could not "
          "be completed:");
    const wxString undoneChange =
        _("The change of entry %010ld that was cut short could not "
          "be completed:");
    // An update's journal may carry deletes that waited (failed part way before it
    // began): once the update is done they are the journal, finished in a second pass.
    for (int pass = 0; pass < 2 && wxFileName::FileExists(journal); ++pass) {
        std::string text;
        if (!ReadJournalText(journal, text)) {
            SetError(PHOTHECA_ERR_IO, _("Unable to read '") + journal + _("'"));
            return false;
        }
        JournalReader r(std::move(text));
        std::string change;
        long id = 0;
        const bool known = r.Item("change", change) && r.Number("id", id);
        int answer = XB_NOT_FOUND;
        // Each delete finished takes its id out of the journal; one that cannot be
        // finished fails the open and keeps its id and the ones after it.
        const std::vector<long> deletes =
            known && change == "delete" ? PendingDeletes(journal) : std::vector<long>();
        for (long deleteId : deletes) {
            id = deleteId;
            if (!lookUp(id, answer)) return undone(undoneDelete, id);
            // An entry whose record went before the kill answers "no such entry"; the
            // delete is done when neither its record nor a row of it is left.
            const bool deleted = DeleteImage(id, false);
            const int error = GetLastError();
            const wxString errorText = GetLastErrorText();
            const bool done = (deleted || answer == XB_NOT_FOUND) && recordGone(id) && rowsGone(id);
            if (!done) {
                if (!deleted) SetError(error, errorText);
                const int keptError = GetLastError();
                const wxString keptText = GetLastErrorText();
                WriteDeleteJournal(id);
                SetError(keptError, keptText);
                return undone(undoneDelete, id);
            }
        }
        if (known && change == "update") {
            long pending = 0;
            while (r.Next("pending") && r.Number("pending", pending)) {
            }
            std::string dataName;
            bool withThumbnail = false;
            std::vector<long> unset;
            std::unique_ptr<ptImageInfo> record =
                ReadUpdate(r, id, *this, dataName, withThumbnail, unset);
            if (record) {
                if (!lookUp(id, answer)) return undone(undoneChange, id);
                // An entry that is gone has nothing to change.
                if (answer == XB_FOUND && (!ApplyUpdate(record.get(), nullptr, unset) ||
                                           (!dataName.empty() && !PlaceStagedData(id, dataName)) ||
                                           (withThumbnail && !PlaceStagedThumbnail(id))))
                    return undone(undoneChange, id);
            }
        }
        ClearError();
        if (!RemoveUpdateJournal()) {
            SetError(PHOTHECA_ERR_IO, _("Unable to remove '") + journal + _("'"));
            return false;
        }
    }

    // What an AddImage killed before the entry's record left: the rows and files of the
    // id handed out last, when the imageinfo table holds no record of it. Only that id
    // can have them: the catalog hands out one id at a time, removes what an add that
    // failed wrote, and each open removes what a kill left before a later id is handed
    // out. The id index answers first (an open costs the same at ten entries and at a
    // million); the table is read only when the index finds no entry and the id has
    // rows or files. Where an answer cannot be had (a damaged index or counter) the rows
    // and files stay: they belong to no entry and harm none, Pack removes them, and the
    // first lookup that meets the damage reports it.
    auto removeUnfinishedAdd = [&]() {
        const long last = ReadImageIdCounter() - 1;
        if (last < 1) return last == 0;
        int answer = FindImageRecord(last);
        if (!SearchAnswered(answer)) return false;
        if (answer == XB_FOUND && GetNumber(info, "IMAGEID") == last) return true;
        bool rows = false;
        for (int table : entryTables) {
            const int rc = Index(table, 1)->FindKey(Id(last));
            if (!SearchAnswered(rc)) return false;
            rows = rows || rc == XB_FOUND;
        }
        const wxString thumbnail = FolderName("thumbnails") + "/" + wxString(Id(last)) + ".jpg";
        const wxString images = FolderName("images") + "/" + wxString(Id(last)) + ".";
        wxArrayString files;
        if (wxFileName::FileExists(thumbnail)) files.Add(thumbnail);
        if (wxFileName::FileExists(images + "dat")) files.Add(images + "dat");
        for (int row = 0; row < IMAGE_FORMAT_ROWS; ++row)
            if (ImageFormatTable[row].extension != nullptr &&
                wxFileName::FileExists(images + ImageFormatTable[row].extension))
                files.Add(images + ImageFormatTable[row].extension);
        if (!rows && files.empty()) return true;
        bool held = false;
        // An entry the id index lost keeps everything.
        if (!TableHoldsEntry(last, held) || held) return false;
        for (int table : entryTables) {
            xbDbf* t = Table(table);
            xbNdx* byImage = Index(table, 1);
            int rc = XB_NO_ERROR;
            for (rc = byImage->FindKey(Id(last)); rc == XB_FOUND; rc = byImage->FindKey(Id(last))) {
                rc = t->DeleteRecord();
                if (rc != XB_NO_ERROR) break;
            }
            if (t->Flush() != XB_NO_ERROR || (rc != XB_NOT_FOUND && rc != XB_EOF)) return false;
        }
        wxLogNull quiet;
        for (const wxString& file : files) wxRemoveFile(file);
        return true;
    };
    if (!removeUnfinishedAdd()) ClearError();
    return RemoveHiddenLeftovers();
}

bool xbPhotheca::RemoveHiddenLeftovers() {
    wxLogNull quiet;
    for (const char* which : {"images", "thumbnails"}) {
        const wxString leftover = FolderName(which) + "/" + xbphotheca::kPendingFileName;
        if (wxFileName::FileExists(leftover)) wxRemoveFile(leftover);
    }
    // A replacement killed before its journal was written; one the journal named is in
    // place by now.
    for (const wxString& staged : {StagedDataName(), StagedThumbnailName()})
        if (wxFileName::FileExists(staged)) wxRemoveFile(staged);
    const wxFileName journalFile(UpdateJournalName());
    const wxString pending =
        journalFile.GetPath() + "/" + xbphotheca::kPendingPrefix + journalFile.GetFullName();
    if (wxFileName::FileExists(pending)) wxRemoveFile(pending);
    return true;
}
