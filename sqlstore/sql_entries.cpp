// sqlitePhotheca: image entries: the thumbnail size, adding, updating and
// deleting an entry with its custom values, categories and keywords, reading
// entries into records, and single custom values.
//
// Column forms of imageinfo (sql_catalog_format.h): texts as given, trailing
// white space removed by the record; the type as its format name; numbers as
// integers; dates as "%Y-%m-%d %H:%M:%S" local time, '' for no date; the
// rotation as "0".."3".
#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "foundation/rtype.h"
#include "foundation/text_utils.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_image_info.h"
#include "sqlstore/sql_photheca.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <memory>

namespace {

// An invalid date is stored as an empty text, which ParseDate turns back into an invalid date.
wxString DateText(const wxDateTime& date) {
    return date.IsValid() ? date.Format(sqlformat::kDateFormat) : wxString();
}

// The stored form exactly ("2005-03-05 14:07:09", a valid date and time): read
// without the general parser, which works out today's date on every call.
bool ParseStoredDate(const wxString& text, wxDateTime* date) {
    static constexpr std::string_view kForm = "YYYY-MM-DD hh:mm:ss";
    // The loop below reads exactly 19 characters into an array of that size, so the length has to
    // be settled first.
    if (text.length() != kForm.size()) return false;
    char bytes[kForm.size()];
    for (size_t i = 0; i < kForm.size(); ++i) {
        const wxUniChar c = text[i];
        // Casting a character beyond ASCII to char would turn it into some other byte, so the text
        // is refused before that.
        if (!c.IsAscii()) return false;
        bytes[i] = static_cast<char>(c.GetValue());
    }
    *date = kvDateTimeFromForm(std::string_view(bytes, kForm.size()), kForm);
    return date->IsValid();
}

wxDateTime ParseDate(const wxString& text) {
    wxDateTime date;
    // Texts in the stored form end here; others go to the wxWidgets parser. That parser may stop
    // before the end of the text, hence the test of end: "2005-03-05 14:07:09 x" is too long for
    // the quick way, and the general one leaves the "x" unread, so the result is an invalid date.
    if (ParseStoredDate(text, &date)) return date;
    wxString::const_iterator end;
    if (text.empty() || !date.ParseFormat(text, sqlformat::kDateFormat, &end) || end != text.end())
        return wxDateTime();
    return date;
}

// A code without a name is stored under the name of type 0, so the column gets a text in place of
// a null pointer.
wxString TypeText(int code) {
    const char* name = ImageTypeName(code);
    return name != nullptr ? name : ImageTypeName(0);
}

}  // namespace

// Rotations outside 1 to 3 become "0": 4 and -1 are both stored that way.
wxString ThumbRotationText(int rotation) {
    return rotation >= 1 && rotation <= 3 ? wxString::Format("%d", rotation) : wxString("0");
}

// Compared as whole texts, not parsed as numbers: "2" gives 2, while "02", "4" and an empty text
// give 0. The result therefore stays within 0 to 3 whatever the column holds.
int ThumbRotationFromText(const wxString& text) {
    if (text == "1") return 1;
    if (text == "2") return 2;
    if (text == "3") return 3;
    return 0;
}

// ---- Thumbnail size ----

int sqlitePhotheca::GetThumbWidth() {
    return m_thumbWidth;
}
int sqlitePhotheca::GetThumbHeight() {
    return m_thumbHeight;
}

bool sqlitePhotheca::SetThumbWidth(int width) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    // The getters answer from this member, so the new width is seen at once without reading the
    // setting back.
    m_thumbWidth = width;
    return WriteSysConfig("ThumbWidth", wxString::Format("%d", width));
}

bool sqlitePhotheca::SetThumbHeight(int height) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    m_thumbHeight = height;
    return WriteSysConfig("ThumbHeight", wxString::Format("%d", height));
}

bool sqlitePhotheca::GetThumbSize(int& width, int& height) {
    // Both sizes come from members, with no query that could fail, so the result is true in every
    // case.
    width = m_thumbWidth;
    height = m_thumbHeight;
    return true;
}

bool sqlitePhotheca::SetThumbSize(int width, int height) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    return SetThumbWidth(width) && SetThumbHeight(height);
}

wxSize sqlitePhotheca::GetThumbDimensions() {
    return wxSize(m_thumbWidth, m_thumbHeight);
}

// ---- Writing entries ----

void sqlitePhotheca::KeywordsOf(const CustomValueArray* values, const CustomFieldDefArray& fields,
                                wxArrayString* keywords) {
    // Words are added to what the caller's list already holds; null values add nothing.
    if (values == nullptr) return;
    // Values whose id is not among the given fields are left out before the extraction, so their
    // words do not reach the list.
    CustomValueArray known;
    for (size_t i = 0; i < values->GetCount(); ++i) {
        for (size_t f = 0; f < fields.GetCount(); ++f) {
            if (fields[f].GetId() == values->Item(i).GetId()) {
                known.Add(values->Item(i));
                break;
            }
        }
    }
    // Keywords keep their first 30 characters, as in every storage.
    wxArrayString words = ptExtractKeywords(&known, GetStopWordFilter(), PT_KEYWORD_LENGTH);
    // The comparison is case-sensitive and runs from the start of the list. A word that is already
    // there is not added again, so InsertKeywords writes one row for it; "Rome" and "rome" would
    // count as two words.
    for (const wxString& word : words)
        if (keywords->Index(word, true, false) == wxNOT_FOUND) keywords->Add(word);
}

int sqlitePhotheca::StoreCustomValues(long id, const CustomValueArray* values,
                                      wxArrayString* keywords) {
    // Null leaves the stored values alone, while an empty array goes on and deletes them.
    // LoadCustomValues keeps the two apart in the same way: null for a failed read, an empty array
    // for an entry without values.
    if (values == nullptr) return SQLRC_OK;
    // Values of fields that cannot be read would be dropped: the entry fails instead.
    const CustomFieldDefArray* fields = CustomFieldDefs();
    if (fields == nullptr) return SQLRC_ERROR;
    // Comes after the check of the definitions, so old values are not deleted when the new ones
    // cannot be matched to their fields.
    int rc = m_db.Exec("delete from attrvalue where imageid = ?", {id});
    if (rc != SQLRC_OK) return rc;
    // The values as kept, which the keywords come from too.
    CustomValueArray kept;
    for (size_t i = 0; i < values->GetCount(); ++i) {
        const CustomValue& value = values->Item(i);
        const CustomFieldDef* field = nullptr;
        for (size_t f = 0; f < fields->GetCount() && field == nullptr; ++f)
            if (fields->Item(f).GetId() == value.GetId()) field = &fields->Item(f);
        if (field == nullptr) continue;  // no such field: neither stored nor indexed
        wxString text = value.GetValue();
        if (field->GetType() == CUSTOM_FIELD_MEMO) text = kvTrimRight(text);
        // The type and rtype of the field go into what is kept. The result is trimmed once more on
        // the next line, so the stored text has no trailing white space whatever comes back here.
        text = ptKeptCustomValue(field->GetType(), field->GetRType(), text);
        kept.Add(new CustomValue(value.GetId(), kvTrimRight(text)));
    }
    // Works on the kept texts and not on the caller's, so the search words belong to what a later
    // read of the entry returns.
    KeywordsOf(&kept, *fields, keywords);
    // Inserted in the order given, which LoadCustomValues brings back by sorting on rowid.
    for (size_t i = 0; i < kept.GetCount(); ++i) {
        rc = m_db.Exec("insert into attrvalue (attrid, imageid, value) values (?, ?, ?)",
                       {kept[i].GetId(), id, kept[i].GetValue()});
        if (rc != SQLRC_OK) return rc;
    }
    return SQLRC_OK;
}

int sqlitePhotheca::StoreCategories(long id, const wxArrayLong* ids) {
    // As with the custom values, null keeps the stored memberships and an empty array removes
    // them.
    if (ids == nullptr) return SQLRC_OK;
    int rc = m_db.Exec("delete from category where imageid = ?", {id});
    for (size_t i = 0; rc == SQLRC_OK && i < ids->GetCount(); ++i) {
        // A category listed twice is one membership.
        bool seen = false;
        // Looks back over the ids before this one. For 4, 7, 4 the third id equals the first, so
        // two rows are written.
        for (size_t j = 0; j < i; ++j) seen = seen || (*ids)[j] == (*ids)[i];
        if (!seen)
            rc = m_db.Exec("insert into category (catid, imageid) values (?, ?)", {(*ids)[i], id});
    }
    return rc;
}

int sqlitePhotheca::InsertKeywords(long id, const wxArrayString& keywords) {
    // Expects a list without repeats, as KeywordsOf builds it. Nothing is deleted here, so
    // UpdateImage removes the old words of the entry first.
    for (const wxString& word : keywords) {
        int rc = m_db.Exec("insert into fulltext (word, imageid) values (?, ?)", {word, id});
        if (rc != SQLRC_OK) return rc;
    }
    return SQLRC_OK;
}

bool sqlitePhotheca::AddImage(ptImageInfo* info, wxInputStream* imageData,
                              wxInputStream* thumbnail) {
    if (!CheckPermission(PERM_WRITE)) return false;
    // The nullptr becomes an empty storeData, which AddImageRows skips. The entry then keeps the
    // local storage type and the data size it is inserted with.
    if (imageData == nullptr) return AddImageRows(info, nullptr, thumbnail);
    return AddImageRows(
        info, [&](long id) { return StoreImageData(id, info->GetImageType(), imageData); },
        thumbnail);
}

bool sqlitePhotheca::AddEncodedImage(ptImageInfo* info, ptEncodedImageData* data,
                                     wxInputStream* thumbnail) {
    if (!CheckPermission(PERM_WRITE)) return false;
    // Without an encoder the blocks have no place to go. Testing this before AddImageRows opens
    // its transaction leaves nothing to roll back.
    if (GetImageDataEncoder() == nullptr) {
        // An image folder was set since the blocks were made: they belong in a file.
        SetError(PHOTHECA_ERR_DATABASE,
                 _("The image data were encoded for blocks, but this Photheca keeps its "
                   "images in a folder"));
        return false;
    }
    return AddImageRows(
        info,
        [&](long id) {
            // The result code is reported here, because AddImageRows takes a false from storeData
            // as a failure whose error is already set.
            const int rc = StoreEncodedData(id, data);
            return rc == SQLRC_OK || ReportBlockWrite(rc, _("image data"), id);
        },
        thumbnail);
}

bool sqlitePhotheca::AddImageRows(ptImageInfo* info, const std::function<bool(long id)>& storeData,
                                  wxInputStream* thumbnail) {
    // Tested before the transaction begins, so a refused entry needs no rollback.
    if (ptNamesHoldNul(*info)) {
        SetError(PHOTHECA_ERR_DATABASE,
                 _("The file name, folder or volume label of the entry holds a NUL character"));
        return false;
    }
    if (!BeginTransaction()) return false;
    // Rolls back (which takes a file already put into the image folder out
    // again), and keeps the error of the failing step (a statement's, reported
    // here, or the one StoreImageData or StoreThumbnail set).
    auto fail = [&](int statementRc) {
        if (statementRc != SQLRC_OK) ReportDbError(statementRc);
        // Read out before the rollback and set again after it, so that the rollback cannot replace
        // the error the caller should see.
        int errorCode = GetLastError();
        wxString errorText = GetLastErrorText();
        RollbackTransaction();
        SetError(errorCode, errorText);
        return false;
    };
    // The row comes first because the steps after it need its id. It starts out with the local
    // storage type and the size given in the record; storeData runs later, with the row in place.
    int rc = m_db.Exec(
        "insert into imageinfo (filename, path, volume, type, width, height, datasize, icdate, "
        "imdate, ecdate, emdate, thumbrot, storagetype) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {kvTrimRight(info->GetFilename()), kvTrimRight(info->GetPath()),
         kvTrimRight(info->GetVolume()), TypeText(info->GetImageType()), info->GetWidth(),
         info->GetHeight(), info->GetDataSize(), DateText(info->GetImageCreateDate()),
         DateText(info->GetImageModDate()), DateText(info->GetEntryCreateDate()),
         DateText(info->GetEntryModDate()), ThumbRotationText(info->GetThumbRotation()),
         sqlformat::kStorageLocal});
    if (rc != SQLRC_OK) return fail(rc);
    // Has to follow the insert directly: the values, categories and keywords stored below are
    // inserts too and could move LastInsertId.
    const long id = m_db.LastInsertId();
    info->SetImageId(id);

    wxArrayString keywords;
    rc = StoreCustomValues(id, info->GetCustomValues(), &keywords);
    if (rc == SQLRC_OK) rc = StoreCategories(id, info->GetCategories());
    if (rc != SQLRC_OK) return fail(rc);
    if (storeData) {
        // SQLRC_OK tells fail that this step has set its own error, so no statement error is
        // reported over it. The thumbnail step below does the same.
        if (!storeData(id)) return fail(SQLRC_OK);
        // The record takes the size of the data as stored.
        SqlRowList rows;
        rc = m_db.Exec("select datasize from imageinfo where imageid = ?", {id}, &rows);
        if (rc != SQLRC_OK) return fail(rc);
        if (rows.size() == 1) info->SetDataSize(rows[0].GetLong("datasize"));
    }
    if (thumbnail != nullptr && !StoreThumbnail(id, thumbnail)) return fail(SQLRC_OK);
    // The words were collected by StoreCustomValues above. A record without custom values leaves
    // the list empty, and nothing is inserted.
    rc = InsertKeywords(id, keywords);
    if (rc != SQLRC_OK) return fail(rc);
    // A failing commit is reported and takes the stored file out again.
    if (!CommitTransaction()) return false;
    ClearError();
    return true;
}

bool sqlitePhotheca::UpdateImage(ptImageInfo* info) {
    if (!CheckPermission(PERM_WRITE)) return false;
    if (ptNamesHoldNul(*info)) {
        SetError(PHOTHECA_ERR_DATABASE,
                 _("The file name, folder or volume label of the entry holds a NUL character"));
        return false;
    }
    // Change flags are relied on only for this storage's own record class. A record of another
    // class is treated as changed in general data, values and categories alike.
    auto* record = dynamic_cast<sqliteImageInfo*>(info);
    int changed = record != nullptr
                      ? info->GetChangeFlags()
                      : IMAGE_CHANGED_GENERAL | IMAGE_CHANGED_VALUES | IMAGE_CHANGED_CATEGORIES;
    // With no change nothing is written, and the modification date of the entry stays as it was.
    if (changed == 0) return true;
    const long id = info->GetImageId();
    bool missing = false;
    int rc = m_db.RunNested([&]() -> int {
        info->SetEntryModDate(wxDateTime::Now());
        // The general columns are written whichever flag is set, since the new modification date
        // must be stored anyway. Two values are bound for datasize: the storage type to compare
        // with and the new size. If an entry is not stored as kStorageLocal and its row says 5000,
        // a record that says 4000 leaves the 5000 in place.
        int r = m_db.Exec(
            "update imageinfo set filename = ?, path = ?, volume = ?, type = ?, width = ?, "
            "height = ?, datasize = case when storagetype = ? then ? else datasize end, "
            "icdate = ?, imdate = ?, ecdate = ?, emdate = ?, thumbrot = ? where imageid = ?",
            {kvTrimRight(info->GetFilename()), kvTrimRight(info->GetPath()),
             kvTrimRight(info->GetVolume()), TypeText(info->GetImageType()), info->GetWidth(),
             info->GetHeight(), sqlformat::kStorageLocal, info->GetDataSize(),
             DateText(info->GetImageCreateDate()), DateText(info->GetImageModDate()),
             DateText(info->GetEntryCreateDate()), DateText(info->GetEntryModDate()),
             ThumbRotationText(info->GetThumbRotation()), id});
        // SQLite counts matched rows even when no value differs, so 0 means that the id has no
        // entry. The error code makes the group fail, and the flag lets the message name the id
        // instead of a database error.
        if (r == SQLRC_OK && m_db.Changes() == 0) {
            missing = true;
            return SQLRC_ERROR;
        }
        wxArrayString keywords;
        if (r == SQLRC_OK && (changed & IMAGE_CHANGED_VALUES) != 0)
            r = StoreCustomValues(id, info->GetCustomValues(), &keywords);
        if (r == SQLRC_OK && (changed & IMAGE_CHANGED_CATEGORIES) != 0)
            r = StoreCategories(id, info->GetCategories());
        // The words come from custom values alone, so a change of general data or categories
        // leaves the word rows as they are.
        if (r == SQLRC_OK && (changed & IMAGE_CHANGED_VALUES) != 0) {
            r = m_db.Exec("delete from fulltext where imageid = ?", {id});
            if (r == SQLRC_OK) r = InsertKeywords(id, keywords);
        }
        return r;
    });
    if (missing) return Missing(wxString::Format(_("image %010ld has no entry"), id));
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    // Reached only after success. After a failure the flags remain, so that another UpdateImage
    // with the same record writes the changes again.
    info->ClearChangeFlags();
    return true;
}

bool sqlitePhotheca::DeleteImage(long id, bool removeFiles) {
    if (!CheckPermission(PERM_WRITE)) return false;
    // The files go only once the rows are gone for good.
    std::unique_ptr<ptImageInfo> entry(GetImageInfo(id));
    ClearError();
    // The storage type and the file names are worked out while the rows still exist; after the
    // deletion there would be no row to find them by.
    const int storage = GetStorageType(id);
    wxString localFile;
    // removeFiles decides about a STORAGE_LOCAL_FILE only. A picture of the type
    // STORAGE_PHOTHECA_FILE is handled through stored below, whatever removeFiles says.
    if (storage == STORAGE_LOCAL_FILE && removeFiles && entry)
        localFile = LocateImageFile(id, nullptr);
    // The entry's picture in the image folder, whatever its size now (the
    // user's outside editor may have changed it).
    const wxString stored = storage == STORAGE_PHOTHECA_FILE ? OwnStoredFile(id) : wxString();
    ClearError();
    // A copy of the catalog file removes no picture of the folder it shares
    // with the file it was copied from: the entry stays.
    if (!stored.empty() && RefusesCopyWrite(wxFileName(stored).GetPath())) return false;
    if (!BeginTransaction()) return false;
    bool missing = false;
    int rc = m_db.Exec("delete from imageinfo where imageid = ?", {id});
    // Read straight after the first deletion, because the later ones change the count. A zero from
    // those would say nothing, as an entry can be without values, categories or keywords.
    if (rc == SQLRC_OK && m_db.Changes() == 0) missing = true;
    for (const char* sql :
         {"delete from attrvalue where imageid = ?", "delete from category where imageid = ?",
          "delete from imagedata where imageid = ?", "delete from fulltext where imageid = ?"}) {
        if (rc == SQLRC_OK && !missing) rc = m_db.Exec(sql, {id});
    }
    if (rc != SQLRC_OK) ReportDbError(rc);
    // The picture goes once the deletion commits, named in the folder's
    // journal first, so that a kill between the two does not leave it behind;
    // a folder that another Photheca owns keeps it.
    const bool removable =
        rc == SQLRC_OK && !missing && !stored.empty() && TakeFolder(wxFileName(stored).GetPath());
    // An error left by TakeFolder does not make the deletion fail: the picture stays and the rows
    // still go. After a failed statement TakeFolder is not called and this line is skipped, so the
    // statement's error survives for the lines below.
    if (rc == SQLRC_OK) ClearError();
    if (missing || rc != SQLRC_OK || (removable && !RemoveFolderFilesWhenCommitted({stored}))) {
        // Kept across the rollback for the same reason as in AddImageRows. A missing entry needs
        // neither, since Missing makes its own message.
        const int code = GetLastError();
        const wxString text = GetLastErrorText();
        RollbackTransaction();
        if (missing) return Missing(wxString::Format(_("image %010ld has no entry"), id));
        SetError(code, text);
        return false;
    }
    // Inside a caller's transaction the rows could still come back: the files
    // go once the deletion is final.
    if (!localFile.empty()) RemoveWhenCommitted({localFile});
    return CommitTransaction();
}

bool sqlitePhotheca::UndeleteImage(long) {
    // DeleteImage removes the rows themselves and leaves no mark, so there is nothing to bring
    // back. The two questions about deleted entries below answer false for the same reason.
    return false;
}
bool sqlitePhotheca::IsRecordDeleted(long) {
    return false;
}
bool sqlitePhotheca::IsImageDeleted(long) {
    return false;
}

// ---- Reading entries ----

void sqlitePhotheca::FillImageInfo(const SqlRowMap& row, sqliteImageInfo* info) {
    info->SetImageId(row.GetLong("imageid"));
    info->SetFilename(row.Get("filename"));
    info->SetPath(row.Get("path"));
    info->SetVolume(row.Get("volume"));
    info->SetImageType(ImageTypeFromName(kvTrimRight(row.Get("type"))));
    info->SetWidth(row.GetLong("width"));
    info->SetHeight(row.GetLong("height"));
    info->SetDataSize(row.GetLong("datasize"));
    // An empty or malformed text becomes an invalid date here and does not keep the entry from
    // being read.
    info->SetImageCreateDate(ParseDate(row.Get("icdate")));
    info->SetImageModDate(ParseDate(row.Get("imdate")));
    info->SetEntryCreateDate(ParseDate(row.Get("ecdate")));
    info->SetEntryModDate(ParseDate(row.Get("emdate")));
    info->SetThumbRotation(ThumbRotationFromText(row.Get("thumbrot")));
    // Comes after the setters, so that a record just read counts as unmodified.
    info->SetModified(false);
}

ptImageInfo* sqlitePhotheca::ReadOneImage(const char* sql, const std::vector<SqlValue>& values) {
    SqlRowList rows;
    int rc = m_db.Exec(sql, values, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    // No row gives null without an error, a failed statement null with one. The callers here clear
    // the last error first, so the two can be told apart.
    if (rows.empty()) return nullptr;
    // The new record belongs to the caller.
    auto* info = new sqliteImageInfo(this);
    FillImageInfo(rows[0], info);
    return info;
}

ptImageInfo* sqlitePhotheca::GetImageByPosition(long position) {
    ClearError();
    // SQLite takes a negative offset as 0, so without this test -1 would return the first entry.
    // Positions count from 0 in the order of the ids, leaving out id 0: with the ids 3, 5 and 9,
    // position 1 gives 5 and position 3 gives null.
    if (position < 0) return nullptr;
    return ReadOneImage(
        "select * from imageinfo where imageid <> 0 order by imageid limit 1 offset ?", {position});
}

ptImageInfo* sqlitePhotheca::GetImageInfo(long id) {
    ClearError();
    return ReadOneImage("select * from imageinfo where imageid = ?", {id});
}

ptImageInfo* sqlitePhotheca::FindImage(const wxString& path) {
    ClearError();
    wxFileName file(path);
    const wxString name = file.GetFullName();
    auto withoutSeparator = [](wxString text) {
        // Blanks go first, as they would hide a separator in front of them. The length test then
        // spares a lone "/", so the root folder stays itself, while "/photos/2005/ " becomes
        // "/photos/2005". Both sides of the comparison below pass through here.
        text.Trim(true);
        while (text.length() > 1 && text.EndsWith("/")) text.RemoveLast();
        return text;
    };
    const wxString folder = withoutSeparator(file.GetPath());
    // A path that ends in a separator names a folder and has no file name to look for.
    if (name.empty()) return nullptr;
    // Through the index on the name: the name itself and the name followed by
    // anything below "!" (older files may keep trailing blanks); then compared exactly.
    SqlRowList rows;
    // For "a.jpg" the range runs from "a.jpg" up to, but not including, "a.jpg!". A blank sorts
    // directly before "!", so "a.jpg " falls inside and "a.jpgx" outside.
    int rc = m_db.Exec(
        "select * from imageinfo where filename >= ? and filename < ? and imageid <> 0 "
        "order by imageid",
        {name, name + "!"}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    // The same file name may occur in several folders. If more than one row fits both name and
    // folder, the lowest id wins through the order of the query.
    for (const SqlRowMap& row : rows) {
        if (kvTrimRight(row.Get("filename")) == name &&
            withoutSeparator(row.Get("path")) == folder) {
            auto* info = new sqliteImageInfo(this);
            FillImageInfo(row, info);
            return info;
        }
    }
    return nullptr;
}

ptImageInfo* sqlitePhotheca::CreateImageInfo(
    long id, const wxString& fileName, const wxString& path, const wxString& volume, int imageType,
    long width, long height, long dataSize, int thumbRotation, const wxDateTime& imageCreated,
    const wxDateTime& imageModified, const wxDateTime& entryCreated,
    const wxDateTime& entryModified, CustomValueArray* values, wxArrayLong* categoryIds) {
    // Builds a record in memory without writing to the database; the caller owns it.
    return new sqliteImageInfo(this, id, fileName, path, volume, imageType, width, height, dataSize,
                               thumbRotation, imageCreated, imageModified, entryCreated,
                               entryModified, values, categoryIds);
}

// ---- Custom values and categories of one entry ----

CustomValueArray* sqlitePhotheca::LoadCustomValues(long id) {
    SqlRowList rows;
    // The join with attr leaves out values whose field is no longer defined. The order by rowid
    // gives them back as StoreCustomValues inserted them.
    int rc = m_db.Exec(
        "select v.attrid as attrid, v.value as value from attrvalue v, attr a "
        "where v.imageid = ? and a.attrid = v.attrid order by v.rowid",
        {id}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    auto* values = new CustomValueArray;
    for (const SqlRowMap& row : rows)
        values->Add(new CustomValue(row.GetLong("attrid"), kvTrimRight(row.Get("value"))));
    return values;
}

wxArrayLong* sqlitePhotheca::LoadCategoryIds(long id) {
    SqlRowList rows;
    // There is no join with catdef here, so this relies on DeleteCategory removing the memberships
    // along with the category.
    int rc = m_db.Exec("select catid from category where imageid = ? order by rowid", {id}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return nullptr;
    }
    // The caller owns the array, which is empty for an entry in no category; null is kept for the
    // failed query above.
    auto* ids = new wxArrayLong;
    for (const SqlRowMap& row : rows) ids->Add(row.GetLong("catid"));
    return ids;
}

bool sqlitePhotheca::GetCustomValue(long id, long attrId, wxString& value) {
    SqlRowList rows;
    int rc = m_db.Exec(
        "select v.value as value from attrvalue v, attr a "
        "where v.imageid = ? and v.attrid = ? and a.attrid = v.attrid",
        {id, attrId}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    // False without a new error means that the entry has no value for this field or that the field
    // is not defined. On both false returns the caller's value is left as it was.
    if (rows.empty()) return false;
    value = kvTrimRight(rows[0].Get("value"));
    return true;
}
