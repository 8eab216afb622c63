// xbPhotheca: image entries (imageinfo, attrvalue, category), their image data and
// thumbnail files, and reading an entry's custom values and categories.
#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/io_faults.h"
#include "catalog/xbase/ndx.h"
#include "foundation/fresh_file.h"
#include "foundation/platform_helpers.h"
#include "foundation/text_utils.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

using xbphotheca::Found;
using xbphotheca::Id;

std::string Number(long n) {
    char b[32];
    std::snprintf(b, sizeof b, "%10ld", n);
    return b;
}

}  // namespace

std::string xbphotheca::StoredDate(const wxDateTime& date) {
    if (!date.IsValid()) return std::string();
    return std::string(date.Format("%Y%m%d%H%M%S").ToAscii());
}

wxDateTime xbphotheca::ParseStoredDate(std::string_view text) {
    return kvDateTimeFromForm(text, "YYYYMMDDhhmmss");
}

namespace {

using xbphotheca::ParseStoredDate;
using xbphotheca::StoredDate;

}  // namespace

// ---------------------------------------------------------------------------------------
// Reading and writing the imageinfo record

const char* xbPhotheca::ImageColumn(int field) {
    switch (field) {
        case QUERY_FIELD_FILENAME:
            return "FILENAME";
        case QUERY_FIELD_PATH:
            return "PATH";
        case QUERY_FIELD_VOLUME:
            return "VOLUME";
        case QUERY_FIELD_TYPE:
            return "TYPE";
        case QUERY_FIELD_WIDTH:
            return "WIDTH";
        case QUERY_FIELD_HEIGHT:
            return "HEIGHT";
        case QUERY_FIELD_DATASIZE:
            return "DATASIZE";
        case QUERY_FIELD_IMAGE_CREATE_DATE:
            return "ICDATE";
        case QUERY_FIELD_IMAGE_MOD_DATE:
            return "IMDATE";
        case QUERY_FIELD_ENTRY_CREATE_DATE:
            return "ECDATE";
        case QUERY_FIELD_ENTRY_MOD_DATE:
            return "EMDATE";
        default:
            return nullptr;
    }
}

void xbPhotheca::SetImageField(ptImageInfo& record, int field, std::string_view stored) const {
    // The texts as they were stored: the blanks that fill a field after its text are
    // no part of it, and a caller that compares, shows or copies them must not see them.
    switch (field) {
        case QUERY_FIELD_FILENAME:
            record.SetFilename(FromBytes(xbphotheca::WithoutFill(stored)));
            break;
        case QUERY_FIELD_PATH:
            record.SetPath(FromBytes(xbphotheca::WithoutFill(stored)));
            break;
        case QUERY_FIELD_VOLUME:
            record.SetVolume(FromBytes(xbphotheca::WithoutFill(stored)));
            break;
        case QUERY_FIELD_TYPE: {
            wxString type = FromBytes(stored);
            type.Trim(true);
            record.SetImageType(ImageTypeFromName(type));
            break;
        }
        case QUERY_FIELD_WIDTH:
            record.SetWidth(NumberOf(stored));
            break;
        case QUERY_FIELD_HEIGHT:
            record.SetHeight(NumberOf(stored));
            break;
        case QUERY_FIELD_DATASIZE:
            record.SetDataSize(NumberOf(stored));
            break;
        case QUERY_FIELD_IMAGE_CREATE_DATE:
            record.SetImageCreateDate(ParseStoredDate(stored));
            break;
        case QUERY_FIELD_IMAGE_MOD_DATE:
            record.SetImageModDate(ParseStoredDate(stored));
            break;
        case QUERY_FIELD_ENTRY_CREATE_DATE:
            record.SetEntryCreateDate(ParseStoredDate(stored));
            break;
        case QUERY_FIELD_ENTRY_MOD_DATE:
            record.SetEntryModDate(ParseStoredDate(stored));
            break;
        default:
            break;
    }
}

void xbPhotheca::ReadImageRecord(ptImageInfo* record) {
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    record->Clear();
    record->SetPhotheca(this);
    record->SetImageId(GetNumber(t, "IMAGEID"));
    for (int field = QUERY_FIELD_FILENAME; field <= QUERY_FIELD_ENTRY_MOD_DATE; ++field)
        SetImageField(*record, field, t->FieldView(t->GetFieldNo(ImageColumn(field))));
    const std::string_view rotation = t->FieldView(t->GetFieldNo("THUMBROT"));
    record->SetThumbRotation(rotation == "1" ? 1 : rotation == "2" ? 2 : rotation == "3" ? 3 : 0);
    record->ClearChangeFlags();
}

void xbPhotheca::WriteImageFields(ptImageInfo* record, bool stampModified) {
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    t->PutField("IMAGEID", Id(record->GetImageId()));
    PutText(t, "FILENAME", record->GetFilename());
    PutText(t, "PATH", record->GetPath());
    PutText(t, "VOLUME", record->GetVolume());
    t->PutField("ICDATE", StoredDate(record->GetImageCreateDate()));
    t->PutField("IMDATE", StoredDate(record->GetImageModDate()));
    t->PutField("ECDATE", StoredDate(record->GetEntryCreateDate()));
    t->PutField("EMDATE",
                StoredDate(stampModified ? wxDateTime::Now() : record->GetEntryModDate()));
    const char* type = ImageTypeName(record->GetImageType());
    t->PutField("TYPE", type != nullptr ? type : "");
    t->PutField("WIDTH", Number(record->GetWidth()));
    t->PutField("HEIGHT", Number(record->GetHeight()));
    t->PutField("DATASIZE", Number(record->GetDataSize()));
    const int rotation = record->GetThumbRotation();
    t->PutField("THUMBROT", rotation >= 1 && rotation <= 3 ? std::to_string(rotation) : "0");
}

int xbPhotheca::FindImageRecord(long id) {
    if (Table(XB_TABLE_IMAGEINFO) == nullptr) return XB_NOT_OPEN;
    int rc = Index(XB_TABLE_IMAGEINFO, 0)->FindKey(Id(id));
    // Past the last key is "no such entry" as well.
    return rc == XB_EOF ? XB_NOT_FOUND : rc;
}

int xbPhotheca::LookUpEntry(long id) {
    const int rc = FindImageRecord(id);
    if (rc == XB_NOT_OPEN) return EngineError(rc), rc;
    xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
    // A key that leads to another entry's record is damage as well.
    if (rc == XB_FOUND) {
        if (GetNumber(Table(XB_TABLE_IMAGEINFO), "IMAGEID") == id) return rc;
        return DamagedIndex(byId, XB_INVALID_NODELINK), XB_INVALID_NODELINK;
    }
    // A record the index leads to that cannot be read is the table's fault, not the index's.
    if (rc == XB_READ_ERROR) return EngineError(rc), rc;
    if (rc != XB_NOT_FOUND) return DamagedIndex(byId, rc), rc;
    // Only the table's word makes "no such entry": an index that lost the entry's key
    // would otherwise have its reader told it is gone, or its deletion remove its rows.
    // An id the counter has not handed out yet has none without asking the table.
    const int keptCode = GetLastError();
    const wxString keptText = GetLastErrorText();
    const long next = ReadImageIdCounter();
    if (next < 0) SetError(keptCode, keptText);  // the pass below answers then
    if (id < 0 || (next >= 0 && id >= next)) return XB_NOT_FOUND;
    bool held = false;
    if (!TableHoldsEntry(id, held)) return XB_READ_ERROR;
    if (!held) return XB_NOT_FOUND;
    DamagedIndex(byId, XB_NOT_FOUND);
    return XB_INVALID_NODELINK;
}

int xbPhotheca::WriteMemo(xbDbf* table, const char* field, const wxString& text) {
    const std::string bytes = ToBytes(ptCutMemo(text));
    return table->UpdateMemoData(table->GetFieldNo(field), static_cast<long>(bytes.size()),
                                 bytes.data(), xbF_SETLKW);
}

bool xbPhotheca::ReadMemo(xbDbf* table, const char* field, wxString& text, const std::string& key) {
    const int no = table->GetFieldNo(field);
    long n = table->GetMemoFieldLen(no);
    if (n < 0) {
        wxLogError("Unable to read the memo of '%s': %s", wxString(key),
                   wxString(table->GetLastErrorText().c_str(), wxConvFile));
        EngineError(static_cast<int>(n));
        return false;
    }
    // The limit counts characters; a UTF-8 character takes up to four bytes.
    if (n > (m_utf8 ? 4 : 1) * XB_MAX_MEMO_LENGTH) {
        wxLogError("Got invalid memo length %d, key = '%s'", static_cast<int>(n), wxString(key));
        return false;
    }
    std::string bytes(static_cast<std::size_t>(n), '\0');
    int rc = n > 0 ? table->GetMemoField(no, n, &bytes[0], xbF_SETLKW) : XB_NO_ERROR;
    if (rc != XB_NO_ERROR) {
        EngineError(rc);
        return false;
    }
    bytes.resize(std::strlen(bytes.c_str()));
    text = FromBytes(bytes);
    if (text.length() > static_cast<std::size_t>(XB_MAX_MEMO_LENGTH)) {
        wxLogError("Got invalid memo length %d, key = '%s'", static_cast<int>(text.length()),
                   wxString(key));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Adding, updating, deleting

bool xbPhotheca::KeptValues(ptImageInfo* record, CustomValueArray& kept, std::vector<int>& types,
                            wxArrayString& words) {
    const CustomValueArray* given = record->GetCustomValues();
    if (given == nullptr) return false;
    for (size_t i = 0; i < given->GetCount(); ++i) {
        const long attrId = given->Item(i).GetId();
        const int type = GetCustomFieldType(attrId);
        types.push_back(type);
        kept.Add(new CustomValue(
            attrId,
            ptKeptCustomValue(
                type, type == CUSTOM_FIELD_NUMBER ? GetCustomFieldRType(attrId) : wxString(),
                given->Item(i).GetValue())));
    }
    words = ptExtractKeywords(&kept, GetStopWordFilter(), PT_KEYWORD_LENGTH);
    return true;
}

bool xbPhotheca::WriteValues(long id, const CustomValueArray* values, const std::vector<int>& types,
                             bool adding, const CustomValueArray* before, bool* wrote) {
    if (values == nullptr) return true;
    xbDbf* t = Table(XB_TABLE_ATTRVALUE);
    xbNdx* byField = Index(XB_TABLE_ATTRVALUE, 0);
    for (size_t i = 0; i < values->GetCount(); ++i) {
        const CustomValue& v = values->Item(i);
        const long attrId = v.GetId();
        const int type = types[i];
        // A value the entry holds already is not written again (a memo would take a
        // new block for the same text).
        bool same = false;
        for (size_t k = 0; before != nullptr && k < before->GetCount() && !same; ++k)
            same = before->Item(k).GetId() == attrId &&
                   kvTrimRight(before->Item(k).GetValue()) == kvTrimRight(v.GetValue());
        if (same) continue;
        bool found = false;
        if (!adding) {
            // Only "not there" means a new row: any other answer is a damaged index,
            // and a row appended on it would stand beside the entry's own.
            const int rc = byField->FindKey(Id(attrId) + Id(id));
            if (rc != XB_FOUND && rc != XB_NOT_FOUND && rc != XB_EOF) {
                t->Flush();
                return DamagedIndex(byField, rc);
            }
            found = rc == XB_FOUND;
        }
        if (wrote != nullptr) *wrote = true;
        if (!found) t->BlankRecord();
        t->PutField("ATTRID", Id(attrId));
        t->PutField("IMAGEID", Id(id));
        int rc;
        if (type == CUSTOM_FIELD_MEMO) {
            rc = WriteMemo(t, "MEMO", v.GetValue());
            if (rc != XB_NO_ERROR) {
                t->Flush();
                SetError(
                    adding ? PHOTHECA_ERR_IO : PHOTHECA_ERR_DATABASE,
                    adding
                        ? wxString::Format(
                              _("Error writing attr memo value (image id=%d, attr id=%d, rc=%d)"),
                              static_cast<int>(id), static_cast<int>(attrId), rc) +
                              EngineDetail(rc)
                        : wxString::Format(_("Error updating memo field (image id=%d, attr id=%d, "
                                             "rc=%d, undel=%d)"),
                                           static_cast<int>(id), static_cast<int>(attrId), rc,
                                           found ? 1 : 0) +
                              EngineDetail(rc));
                return false;
            }
        } else {
            PutText(t, "VALUE", v.GetValue());
        }
        rc = found ? t->PutRecord() : t->AppendRecord();
        if (rc != XB_NO_ERROR) {
            const xbNdx* damaged = FailedIndex(rc);
            t->Flush();
            if (damaged != nullptr) return DamagedIndex(damaged, rc);
            SetError(adding ? PHOTHECA_ERR_IO : PHOTHECA_ERR_DATABASE,
                     wxString::Format(
                         adding ? _("Error inserting attr value (image id=%d, attr id=%d, rc=%d)")
                                : _("Error updating attr value (image id=%d, attr id=%d, rc=%d)"),
                         static_cast<int>(id), static_cast<int>(attrId), rc) +
                         EngineDetail(rc));
            return false;
        }
    }
    t->Flush();
    return true;
}

bool xbPhotheca::WriteCategories(long id, ptImageInfo* record, bool adding) {
    const wxArrayLong* categories = record->GetCategories();
    if (categories == nullptr) return true;
    // The old records must be gone before the new ones go in: a record whose delete
    // failed still holds its key, and the new record of the same category would be
    // taken for a duplicate of it.
    if (!adding) {
        const int deleted = DeleteImageCategories(id);
        if (const xbNdx* damaged = FailedIndex(deleted)) return DamagedIndex(damaged, deleted);
        if (deleted != XB_NO_ERROR) {
            SetError(PHOTHECA_ERR_DATABASE,
                     wxString::Format(_("Error deleting category record (image id=%d, rc=%d)"),
                                      static_cast<int>(id), deleted) +
                         EngineDetail(deleted));
            return false;
        }
    }
    xbDbf* t = Table(XB_TABLE_CATEGORY);
    for (size_t i = 0; i < categories->GetCount(); ++i) {
        const long catId = (*categories)[i];
        t->BlankRecord();
        t->PutField("CATID", Id(catId));
        t->PutField("IMAGEID", Id(id));
        int rc = t->AppendRecord();
        if (rc == XB_KEY_NOT_UNIQUE) continue;  // the same category twice in the list
        if (rc != XB_NO_ERROR) {
            const xbNdx* damaged = FailedIndex(rc);
            t->Flush();
            if (damaged != nullptr) return DamagedIndex(damaged, rc);
            SetError(adding ? PHOTHECA_ERR_IO : PHOTHECA_ERR_DATABASE,
                     wxString::Format(
                         adding ? _("Error inserting category (image id=%d, cat id=%d, rc=%d)")
                                : _("Error adding category record (image id=%d, cat id=%d, rc=%d)"),
                         static_cast<int>(id), static_cast<int>(catId), rc) +
                         EngineDetail(rc));
            return false;
        }
    }
    t->Flush();
    return true;
}

bool xbPhotheca::CheckEntryFits(ptImageInfo* record) {
    if (ptNamesHoldNul(*record)) {
        SetError(PHOTHECA_ERR_DATABASE,
                 _("The file name, folder or volume label of the entry holds a NUL character"));
        return false;
    }
    // Texts first, in the order the user sees the fields.
    struct Text {
        int index;
        wxString value;
    };
    std::vector<Text> texts = {{FIELD_FILENAME, record->GetFilename()},
                               {FIELD_PATH, record->GetPath()},
                               {FIELD_VOLUME, record->GetVolume()}};
    if (const CustomValueArray* values = record->GetCustomValues())
        for (size_t i = 0; i < values->GetCount(); ++i)
            texts.push_back({CUSTOM_FIELD_INDEX_BASE + static_cast<int>(values->Item(i).GetId()),
                             values->Item(i).GetValue()});
    for (const Text& text : texts) {
        int limit = -1;
        if (FieldTextFits(text.index, text.value, &limit)) continue;
        wxString trimmed = text.value;
        trimmed.Trim(true);
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("The value of the field '%s' is too long for this Photheca: "
                                    "it takes %d bytes and the field holds %d"),
                                  GetFieldName(text.index),
                                  static_cast<int>(ToBytes(trimmed).size()), limit));
        return false;
    }
    struct Whole {
        int index;
        const char* field;
        long value;
    } numbers[] = {{FIELD_WIDTH, "WIDTH", record->GetWidth()},
                   {FIELD_HEIGHT, "HEIGHT", record->GetHeight()},
                   {FIELD_DATASIZE, "DATASIZE", record->GetDataSize()}};
    for (const Whole& n : numbers) {
        const std::size_t width = FieldWidth(XB_TABLE_IMAGEINFO, n.field);
        if (Number(n.value).size() <= width) continue;
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("The value of the field '%s' (%ld) has more digits than "
                                    "this Photheca's %d"),
                                  GetFieldName(n.index), n.value, static_cast<int>(width)));
        return false;
    }
    return true;
}

bool xbPhotheca::AddImage(ptImageInfo* info, wxInputStream* imageData, wxInputStream* thumbnail) {
    if (Table(XB_TABLE_IMAGEINFO) == nullptr) {
        SetError(PHOTHECA_ERR_IO, _("The Photheca is not open"));
        return false;
    }
    // An entry is stored whole or not at all: nothing is cut to fit.
    if (!CheckEntryFits(info)) return false;
    // A counter that cannot be read or written stops here: no entry under id -1.
    const long id = NextImageId();
    if (id < 0) return false;
    info->SetImageId(id);

    // The way back of a refused add: the entry has no record yet (or one its refused
    // append could not take back), so it removes its rows and files itself, without a
    // journal that the next open would have to finish.
    bool recordTried = false;  // the record's append was tried
    auto fail = [&](const wxString& text) {
        TakeBackAdd(id, recordTried);
        SetError(PHOTHECA_ERR_IO, text);
        return false;
    };
    // The entry exists from its imageinfo record on, so that record is written last:
    // files, values, categories and keywords go first, each file renamed into place
    // once whole. A kill before the record leaves them under an id above every entry's,
    // and the next open removes them (RecoverAfterKill).
    // The record's data size is what the reader checks the stored file against, so it
    // is the count of bytes written, whatever the caller gave.
    long written = 0;
    if (imageData != nullptr &&
        !WriteStreamToFile(ImageDataFileName(id, info->GetImageType()), imageData, &written))
        return fail(GetLastErrorText());
    if (imageData != nullptr) info->SetDataSize(written);
    if (thumbnail != nullptr && !StoreThumbnail(id, thumbnail))
        return fail(_("Unable to update thumbnail"));
    CustomValueArray kept;
    std::vector<int> types;
    wxArrayString words;
    const bool withValues = KeptValues(info, kept, types, words);
    // The keywords are part of the entry: when they cannot be stored, the add fails.
    if (!WriteValues(id, withValues ? &kept : nullptr, types, true) ||
        !WriteCategories(id, info, true) || !ReplaceKeywords(id, words))
        return fail(GetLastErrorText());
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    t->BlankRecord();
    WriteImageFields(info, false);
    int rc = t->AppendRecord();
    t->Flush();
    recordTried = true;
    // A refused append has taken its record back unless a write of that failed too.
    if (rc != XB_NO_ERROR) ForgetLiveIds();
    if (const xbNdx* index = FailedIndex(rc))
        return DamagedIndex(index, rc), fail(GetLastErrorText());
    if (rc != XB_NO_ERROR)
        return fail(wxString::Format(_("Error inserting image info (image id=%d, rc=%d)"),
                                     static_cast<int>(id), rc) +
                    EngineDetail(rc));
    NoteLiveRecord(id, true);
    return true;
}

bool xbPhotheca::ListsLoaded(ptImageInfo* record) {
    ClearError();
    record->GetCustomValues();
    record->GetCategories();
    return GetLastError() == PHOTHECA_ERR_NONE;
}

void xbPhotheca::TakeBackAdd(long id, bool recordTried) {
    // The rows are found in the tables themselves: an index that refused one of them, or
    // lost one, must not keep a row of the refused add live.
    const std::string wanted = Id(id);
    std::vector<int> tables = {XB_TABLE_ATTRVALUE, XB_TABLE_CATEGORY, XB_TABLE_FULLTEXT};
    if (recordTried) tables.insert(tables.begin(), XB_TABLE_IMAGEINFO);
    for (int table : tables) {
        xbDbf* t = Table(table);
        const int idField = t->GetFieldNo("IMAGEID");
        std::vector<std::uint32_t> rows;
        const int scanned = t->ScanRecordsWhile(
            [&](std::uint32_t recNo, const char* bytes) {
                if (!xbDbf::IsDeletedRecord(bytes) && t->FieldIn(bytes, idField) == wanted)
                    rows.push_back(recNo);
                return true;
            },
            {idField});
        bool deleted = scanned == XB_NO_ERROR;
        for (std::uint32_t recNo : rows)
            deleted = t->GetRecord(static_cast<long>(recNo)) == XB_NO_ERROR &&
                      t->DeleteRecord() == XB_NO_ERROR && deleted;
        deleted = t->Flush() == XB_NO_ERROR && deleted;
        // A record that may still stand keeps the entry's rows and files (the next open
        // finds the entry whole, or without its record removes them all).
        if (table == XB_TABLE_IMAGEINFO && !deleted) {
            (void)EngineDetail(XB_NO_ERROR);
            return;
        }
        // What stays (a table that cannot be read or written) lies under the id handed out
        // last, which the next open removes (RecoverAfterKill).
    }
    wxLogNull quiet;
    const wxString thumbnail = GetThumbnailFileName(id);
    if (wxFileName::FileExists(thumbnail)) wxRemoveFile(thumbnail);
    RemoveImageData(id, 0);
    (void)EngineDetail(XB_NO_ERROR);  // forgets what the engine said on the way back
}

bool xbPhotheca::UpdateImage(ptImageInfo* info) {
    info->SetEntryModDate(wxDateTime::Now());
    const long id = info->GetImageId();
    if (Table(XB_TABLE_IMAGEINFO) != nullptr && !CheckEntryFits(info)) return false;
    int rc = LookUpEntry(id);
    if (rc != XB_FOUND) {
        if (rc == XB_NOT_FOUND)
            SetError(PHOTHECA_ERR_DATABASE,
                     wxString::Format("Xbase error %d - image %010ld has no entry", rc, id));
        return false;
    }
    // The old entry, lists included, read while the tables still hold it: the way back
    // when the change fails. Its values are those of the fields the change names (the
    // others are not written); a field the change gives its first value is one whose
    // row goes again on the way back.
    std::unique_ptr<ptImageInfo> old(GetImageInfo(id));
    if (!old) return false;
    if (!ListsLoaded(old.get())) return false;
    const CustomValueArray* oldValues = old->GetCustomValues();
    auto* back = new CustomValueArray;
    std::vector<long> unset;
    const CustomValueArray* given = info->GetCustomValues();
    xbNdx* byField = Index(XB_TABLE_ATTRVALUE, 0);
    for (size_t i = 0; given != nullptr && i < given->GetCount(); ++i) {
        const long attrId = given->Item(i).GetId();
        bool listed = false;
        for (size_t k = 0; k < oldValues->GetCount() && !listed; ++k) {
            if (oldValues->Item(k).GetId() != attrId) continue;
            listed = true;
            back->Add(new CustomValue(attrId, oldValues->Item(k).GetValue()));
        }
        if (listed) continue;
        rc = byField->FindKey(Id(attrId) + Id(id));
        if (rc == XB_NOT_FOUND || rc == XB_EOF) {
            unset.push_back(attrId);
        } else if (rc != XB_FOUND) {
            delete back;
            return DamagedIndex(byField, rc);
        }
    }
    old->SetCustomValues(back);
    // The change spans four tables. The journal holds the old entry: a kill in the
    // middle, or a change refused after a table took part of it and refused again on
    // the way back, ends at the old entry when the catalog next opens
    // (RecoverAfterKill), so the entry is never a mix and a change reported as failed
    // never comes back.
    if (!WriteUpdateJournal(old.get(), std::string(), false, unset)) return false;
    bool wrote = false;
    if (ApplyUpdate(info, old.get(), {}, &wrote)) {
        if (RemoveUpdateJournal()) return true;
        SetError(PHOTHECA_ERR_IO, _("Unable to remove '") + UpdateJournalName() + _("'"));
    }
    const int error = GetLastError();
    const wxString text = GetLastErrorText();
    // Nothing of the change reached a table: nothing to take back, no journal to keep.
    if (!wrote || ApplyUpdate(old.get(), nullptr, unset)) RemoveUpdateJournal();
    SetError(error, text);
    return false;
}

bool xbPhotheca::ApplyUpdate(ptImageInfo* info, ptImageInfo* before, const std::vector<long>& unset,
                             bool* wrote) {
    bool written = false;
    if (wrote == nullptr) wrote = &written;
    const long id = info->GetImageId();
    int rc = FindImageRecord(id);
    if (rc != XB_FOUND) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("Xbase error %d - image %010ld has no entry", rc, id));
        return false;
    }
    CustomValueArray kept;
    std::vector<int> types;
    wxArrayString words;
    const bool withValues = KeptValues(info, kept, types, words);
    // The value rows about to change are looked up before anything is written: a
    // damaged node on their way fails the change here with nothing written.
    const CustomValueArray* held = before != nullptr ? before->GetCustomValues() : nullptr;
    xbNdx* byField = Index(XB_TABLE_ATTRVALUE, 0);
    std::vector<long> looked = unset;
    for (size_t i = 0; withValues && i < kept.GetCount(); ++i) looked.push_back(kept[i].GetId());
    for (long attrId : looked) {
        rc = byField->SeekKey(Id(attrId) + Id(id));
        if (rc != XB_FOUND && rc != XB_NOT_FOUND && rc != XB_EOF) return DamagedIndex(byField, rc);
    }
    // The keywords next: a keyword table or index that cannot be written fails the
    // change before any other table is touched.
    if (!ReplaceKeywords(id, words, wrote)) return false;
    rc = FindImageRecord(id);
    if (rc != XB_FOUND) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("Xbase error %d - image %010ld has no entry", rc, id));
        return false;
    }
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    WriteImageFields(info, false);
    *wrote = true;
    rc = t->PutRecord();
    t->Flush();
    if (const xbNdx* index = FailedIndex(rc)) return DamagedIndex(index, rc);
    if (rc != XB_NO_ERROR) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("Error updating image info (image id=%d, rc=%d)"),
                                  static_cast<int>(id), rc) +
                     EngineDetail(rc));
        return false;
    }
    if (!WriteValues(id, withValues ? &kept : nullptr, types, false, held, wrote)) return false;
    if (!unset.empty()) {
        xbDbf* values = Table(XB_TABLE_ATTRVALUE);
        xbNdx* byField = Index(XB_TABLE_ATTRVALUE, 0);
        for (long attrId : unset) {
            rc = byField->FindKey(Id(attrId) + Id(id));
            if (rc == XB_NOT_FOUND || rc == XB_EOF) continue;
            if (rc != XB_FOUND) {
                values->Flush();
                return DamagedIndex(byField, rc);
            }
            *wrote = true;
            rc = values->DeleteRecord();
            if (rc != XB_NO_ERROR) {
                values->Flush();
                return EngineError(rc);
            }
        }
        values->Flush();
    }
    // The same categories are not written again.
    const wxArrayLong* categories = info->GetCategories();
    if (before != nullptr && categories != nullptr && before->GetCategories() != nullptr) {
        const wxArrayLong& then = *before->GetCategories();
        if (std::set<long>(categories->begin(), categories->end()) ==
            std::set<long>(then.begin(), then.end()))
            return true;
    }
    if (categories != nullptr) *wrote = true;
    return WriteCategories(id, info, false);
}

int xbPhotheca::DeleteImageValues(long id) {
    xbDbf* t = Table(XB_TABLE_ATTRVALUE);
    xbNdx* byImage = Index(XB_TABLE_ATTRVALUE, 1);
    int rc = byImage->FindKey(Id(id));
    for (; rc == XB_FOUND; rc = byImage->FindKey(Id(id))) {
        rc = t->DeleteRecord();
        if (rc != XB_NO_ERROR) break;
    }
    // Past the last value of the entry is the end of the walk; any other answer is not.
    if (rc == XB_NOT_FOUND || rc == XB_EOF) rc = XB_NO_ERROR;
    const int flushed = t->Flush();
    return rc != XB_NO_ERROR ? rc : flushed;
}

int xbPhotheca::DeleteImageCategories(long id) {
    xbDbf* t = Table(XB_TABLE_CATEGORY);
    xbNdx* byImage = Index(XB_TABLE_CATEGORY, 1);
    int failed = XB_NO_ERROR;
    bool reindexed = false;
    int rc = byImage->FindKey(Id(id));
    for (; rc == XB_FOUND; rc = byImage->FindKey(Id(id))) {
        if (t->RecordDeleted()) {
            // A key of a record whose delete was cut short after its flag: the
            // indexes are rebuilt from what the records hold, once.
            if (reindexed) {
                failed = XB_INVALID_RECORD;
                break;
            }
            reindexed = true;
            for (int i = 0; i < 2 && failed == XB_NO_ERROR; ++i)
                failed = Index(XB_TABLE_CATEGORY, i)->ReIndex();
            if (failed != XB_NO_ERROR) break;
            continue;
        }
        failed = t->DeleteRecord();
        if (failed != XB_NO_ERROR) break;
    }
    // A lookup that fails ends the walk with its code, not as the end of the entry's rows.
    if (failed == XB_NO_ERROR && rc != XB_FOUND && rc != XB_NOT_FOUND && rc != XB_EOF) failed = rc;
    const int flushed = t->Flush();
    return failed != XB_NO_ERROR ? failed : flushed;
}

bool xbPhotheca::DeleteImage(long id, bool removeFiles) {
    xbDbf* info = Table(XB_TABLE_IMAGEINFO);
    if (info == nullptr) return EngineError(XB_NOT_OPEN);
    // Nothing of the entry goes before its record: while the record stands (its lookup
    // or its delete failed) the entry keeps its rows and files, the user's own picture
    // too, and no journal is left to delete it later.
    wxString local;
    if (removeFiles && GetStorageType(id) == STORAGE_LOCAL_FILE)
        local = LocateImageFile(id, nullptr);
    // The table confirms a "not found" before anything goes.
    int rc = LookUpEntry(id);
    if (rc != XB_FOUND && rc != XB_NOT_FOUND) return false;
    const bool found = rc == XB_FOUND;
    // The journal makes the open after a kill, or after a part below failed, finish
    // the deletion. An entry without a record (an add that failed, a delete finished
    // from its journal) has only its rows and files to lose.
    if (!WriteDeleteJournal(id)) return false;
    // The first failure of the deletion, reported at its end.
    int failedCode = PHOTHECA_ERR_NONE;
    wxString failedText;
    auto part = [&](bool ok) {
        if (ok || failedCode != PHOTHECA_ERR_NONE) return;
        failedCode = GetLastError();
        failedText = GetLastErrorText();
    };
    if (found) {
        const long recNo = info->GetCurRecNo();
        rc = info->DeleteRecord();
        if (rc != XB_NO_ERROR) EngineError(rc);
        const int flushed = info->Flush();
        if (rc == XB_NO_ERROR && flushed != XB_NO_ERROR) EngineError(rc = flushed);
        if (rc != XB_NO_ERROR) {
            // A write that failed after the record's deletion flag reached the file (its
            // index keys, the header, the flush) leaves the record gone once the indexes
            // are rebuilt at the next open: the deletion goes on. Read from the file, as
            // the buffer does not tell a write cut short.
            std::string bytes;
            const bool gone =
                info->ReadRecordBytes(static_cast<std::uint32_t>(recNo), bytes) == XB_NO_ERROR &&
                xbDbf::IsDeletedRecord(bytes.data());
            part(false);
            if (!gone) {
                ForgetLiveIds();
                DropFromDeleteJournal(id);
                SetError(failedCode, failedText);
                return false;
            }
        }
        NoteLiveRecord(id, false);
    }
    // From here on the entry is gone: every part is tried, the first failure is
    // reported, and the journal stays for the next open to finish the deletion.
    rc = DeleteImageValues(id);
    part(rc == XB_NO_ERROR || EngineError(rc));
    rc = DeleteImageCategories(id);
    part(rc == XB_NO_ERROR || EngineError(rc));
    // Keywords go with the entry: a keyword set must not name an entry that is gone.
    part(DeleteKeywords(id));
    const wxString thumb = GetThumbnailFileName(id);
    if (wxFileName::FileExists(thumb)) wxRemoveFile(thumb);
    RemoveImageData(id, 0);
    if (failedCode != PHOTHECA_ERR_NONE) {
        SetError(failedCode, failedText);
        return false;
    }
    // The user's own picture goes only with an entry deleted whole: the journal does not
    // name it, as an open never removes a file outside the catalog's folders.
    if (!local.empty() && wxFileName::FileExists(local)) wxRemoveFile(local);
    DropFromDeleteJournal(id);
    if (!found) return EngineError(XB_NOT_FOUND);
    return true;
}

// ---------------------------------------------------------------------------------------
// Lookups

long xbPhotheca::GetImageCount() {
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    return t == nullptr ? 0 : t->NoOfRecords() - 1;
}

ptImageInfo* xbPhotheca::GetImageInfo(long id) {
    ClearError();
    const int rc = LookUpEntry(id);
    if (rc == XB_NOT_FOUND) EngineError(rc);
    if (rc != XB_FOUND) return nullptr;
    auto* record = new xbImageInfo(this);
    ReadImageRecord(record);
    return record;
}

ptImageInfo* xbPhotheca::GetImageByPosition(long position) {
    ClearError();
    if (position < 0 || Table(XB_TABLE_IMAGEINFO) == nullptr) return nullptr;
    xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
    // Position 0 is the smallest id above 0; the others follow in id order. The walk
    // starts at the last position answered when that is nearer and the index has not
    // changed since (its pair is then found again, the same pair at the same position).
    PositionMark& mark = m_positionMark;
    long at = 0;
    int rc = XB_NOT_FOUND;
    if (mark.valid && mark.version == byId->GetVersion() &&
        std::labs(position - mark.position) < position && byId->FindKey(mark.key) == XB_FOUND &&
        byId->GetCurDbfRec() == mark.record) {
        at = mark.position;
        rc = XB_NO_ERROR;
    } else {
        rc = byId->FindKey(Id(1));
        if (rc == XB_FOUND || rc == XB_NOT_FOUND) rc = XB_NO_ERROR;
    }
    for (; rc == XB_NO_ERROR && at < position; ++at) rc = byId->GetNextKey();
    for (; rc == XB_NO_ERROR && at > position; --at) rc = byId->GetPrevKey();
    if (rc != XB_NO_ERROR) {
        EngineError(rc == XB_EOF ? XB_NOT_FOUND : rc);
        return nullptr;
    }
    mark.valid = true;
    mark.position = position;
    mark.key = byId->GetCurrentKey();
    mark.record = byId->GetCurDbfRec();
    mark.version = byId->GetVersion();
    auto* record = new xbImageInfo(this);
    ReadImageRecord(record);
    return record;
}

ptImageInfo* xbPhotheca::FindImage(const wxString& path) {
    ClearError();
    if (Table(XB_TABLE_IMAGEINFO) == nullptr) return nullptr;
    wxFileName fn(path);
    wxString folder = fn.GetPath();
    const wxString wanted = fn.GetFullName();
    // Every entry whose file name begins with the base name, so a second entry of the
    // same name further on is found too.
    std::string base = ToBytes(fn.GetName());
    if (base.size() > 50) base.resize(50);
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    xbNdx* byName = Index(XB_TABLE_IMAGEINFO, 1);
    int rc = byName->FindKey(base);
    for (; Found(rc); rc = byName->GetNextKey()) {
        if (byName->GetCurrentKey().compare(0, base.size(), base) != 0) break;
        if (GetTrimmedText(t, "FILENAME") != wanted) continue;
        wxString stored = GetTrimmedText(t, "PATH");
        while (stored.length() > 1 && stored.EndsWith("/")) stored.RemoveLast();
        while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
        if (stored == folder) {
            auto* record = new xbImageInfo(this);
            ReadImageRecord(record);
            return record;
        }
    }
    EngineError(rc == XB_NO_ERROR || rc == XB_FOUND || rc == XB_EOF ? XB_NOT_FOUND : rc);
    return nullptr;
}

bool xbPhotheca::IsRecordDeleted(long position) {
    ClearError();
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    if (t == nullptr) return false;
    int rc = t->GetRecord(position + 2);
    if (rc != XB_NO_ERROR) return EngineError(rc);
    return t->RecordDeleted();
}

bool xbPhotheca::IsImageDeleted(long id) {
    ClearError();
    const int rc = LookUpEntry(id);
    if (rc == XB_NOT_FOUND) EngineError(rc);
    if (rc != XB_FOUND) return false;
    return Table(XB_TABLE_IMAGEINFO)->RecordDeleted();
}

// ---------------------------------------------------------------------------------------
// Custom values and categories of an entry

bool xbPhotheca::GetCustomValue(long id, long attrId, wxString& value) {
    if (Table(XB_TABLE_ATTRVALUE) == nullptr) return false;
    xbDbf* t = Table(XB_TABLE_ATTRVALUE);
    const std::string key = Id(attrId) + Id(id);
    xbNdx* byField = Index(XB_TABLE_ATTRVALUE, 0);
    if (!LookupFound(byField, byField->FindKey(key))) return false;
    if (GetNumber(t, "IMAGEID") != id || GetNumber(t, "ATTRID") != attrId) return false;
    // A memo's value is in the memo file: without its field's type it cannot be read.
    int type;
    if (!FieldType(attrId, type)) return false;
    if (type == CUSTOM_FIELD_MEMO) {
        wxString text;
        if (!ReadMemo(t, "MEMO", text, key)) return false;
        value = kvTrimRight(text);
    } else {
        value = GetTrimmedText(t, "VALUE");
    }
    return true;
}

CustomValueArray* xbPhotheca::LoadCustomValues(long id) {
    xbDbf* t = Table(XB_TABLE_ATTRVALUE);
    if (t == nullptr) return new CustomValueArray;
    // Any failure gives no values and the catalog's error: a list short of the values
    // that could not be read, written back by an update or a copy, would lose them.
    auto failed = [] { return new CustomValueArray; };
    const std::string key = Id(id);
    // The values first, then their field types: a type lookup moves other tables only.
    std::vector<std::pair<long, long>> found;  // attribute id, record number
    xbNdx* byImage = Index(XB_TABLE_ATTRVALUE, 1);
    const int imageField = t->GetFieldNo("IMAGEID");
    int rc;
    for (rc = byImage->FindKey(key); xbphotheca::Found(rc); rc = byImage->GetNextKey()) {
        if (t->FieldView(imageField) != key) {
            rc = XB_NOT_FOUND;
            break;
        }
        found.push_back({GetNumber(t, "ATTRID"), t->GetCurRecNo()});
    }
    if (rc != XB_NOT_FOUND && rc != XB_EOF) return DamagedIndex(byImage, rc), failed();
    auto values = std::make_unique<CustomValueArray>();
    for (const auto& f : found) {
        rc = t->GetRecord(f.second);
        if (rc != XB_NO_ERROR) return EngineError(rc), failed();
        int type;
        if (!FieldType(f.first, type)) return failed();
        wxString text;
        if (type == CUSTOM_FIELD_MEMO) {
            // A memo refused for its length is logged without an error of its own.
            const wxString earlier = GetLastErrorText();
            if (!ReadMemo(t, "MEMO", text, key)) {
                if (GetLastError() == PHOTHECA_ERR_NONE || GetLastErrorText() == earlier)
                    SetError(PHOTHECA_ERR_DATABASE,
                             wxString::Format(_("Unable to read the memo of custom field %ld of "
                                                "image id %010ld"),
                                              f.first, id));
                return failed();
            }
            text.Trim(true);
        } else {
            text = GetTrimmedText(t, "VALUE");
        }
        values->Add(new CustomValue(f.first, text));
    }
    return values.release();
}

wxArrayLong* xbPhotheca::LoadImageCategories(long id) {
    auto categories = std::make_unique<wxArrayLong>();
    xbDbf* t = Table(XB_TABLE_CATEGORY);
    if (t == nullptr) return categories.release();
    const std::string key = Id(id);
    xbNdx* byImage = Index(XB_TABLE_CATEGORY, 1);
    const int imageField = t->GetFieldNo("IMAGEID");
    int rc;
    for (rc = byImage->FindKey(key); xbphotheca::Found(rc); rc = byImage->GetNextKey()) {
        if (t->FieldView(imageField) != key) {
            rc = XB_NOT_FOUND;
            break;
        }
        // A key of a record whose write was cut short (the index is rebuilt at the
        // next open): the record's bytes are no category.
        if (t->RecordDeleted()) continue;
        categories->Add(GetNumber(t, "CATID"));
    }
    // A walk cut short gives no categories and the catalog's error: an update or a copy
    // would otherwise write the entry without those it did not reach.
    if (rc != XB_NOT_FOUND && rc != XB_EOF) {
        DamagedIndex(byImage, rc);
        return new wxArrayLong;
    }
    return categories.release();
}

// ---------------------------------------------------------------------------------------
// Image data and thumbnail files

wxString xbPhotheca::ImageDataFileName(long id, int imageType) {
    return FolderName("images") + "/" + wxString(ImageDataName(id, imageType));
}

std::string xbPhotheca::ImageDataName(long id, int imageType) {
    const char* ext = ImageFormatExtension(imageType);
    return Id(id) + "." + (ext != nullptr ? ext : "dat");
}

wxString xbPhotheca::GetThumbnailFileName(long id) {
    return FolderName("thumbnails") + "/" + wxString(Id(id)) + ".jpg";
}

bool xbPhotheca::WriteStreamToFile(const wxString& file, wxInputStream* data, long* written) {
    // Written under a hidden name beside the file and renamed over it once whole, so a
    // kill leaves the old file or the new one, never a part of either (the open after
    // a kill removes the hidden leftover).
    // The hidden name is fixed: a link or file planted there is removed, never written
    // through, and the name made anew.
    const wxString temp = wxFileName(file).GetPath() + "/" + xbphotheca::kPendingFileName;
    const int fd = xbfaults::Step() ? kvCreateFreshFile(temp.fn_str(), O_WRONLY) : -1;
    if (fd < 0) {
        SetError(PHOTHECA_ERR_IO, _("Unable to create '") + file + _("'"));
        return false;
    }
    wxFile out(fd);
    char buffer[64 * 1024];
    bool ok = true;
    long bytes = 0;
    for (;;) {
        data->Read(buffer, sizeof buffer);
        const size_t n = data->LastRead();
        if (n == 0) break;
        if (!xbfaults::Step() || out.Write(buffer, n) != n) {
            ok = false;
            break;
        }
        bytes += static_cast<long>(n);
    }
    if (written != nullptr) *written = bytes;
    ok = out.Close() && ok;
    ok = ok && xbfaults::Step() && std::rename(temp.fn_str(), file.fn_str()) == 0;
    if (!ok) {
        wxRemoveFile(temp);
        SetError(PHOTHECA_ERR_IO, _("Unable to write '") + file + _("'"));
    }
    return ok;
}

bool xbPhotheca::StoreImageData(long id, int imageType, wxInputStream* data) {
    // Data of the entry's own type goes through the journal with the record's new data
    // size, which the reader checks the file against: a kill leaves the old pair or the
    // new one, never a file of another size than its record.
    std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
    if (record && record->GetImageType() == imageType) {
        std::unique_ptr<ptImageInfo> old(GetImageInfo(id));
        if (!old || !ListsLoaded(old.get()) || !ListsLoaded(record.get())) return false;
        return ReplaceEntryAndData(record.get(), old.get(), data, nullptr);
    }
    // The new file replaces one of the same type at once; files of the id with other
    // extensions go once it is in place, so a failure or a kill keeps the old image.
    const wxString file = ImageDataFileName(id, imageType);
    if (!WriteStreamToFile(file, data)) return false;
    RemoveStoredFiles(id, wxFileName(file).GetFullName());
    return true;
}

wxString xbPhotheca::StagedDataName() const {
    return FolderName("images") + "/" + xbphotheca::kStagedDataName;
}

wxString xbPhotheca::StagedThumbnailName() const {
    return FolderName("thumbnails") + "/" + xbphotheca::kStagedDataName;
}

bool xbPhotheca::PlaceStagedThumbnail(long id) {
    const wxString staged = StagedThumbnailName();
    const wxString file = GetThumbnailFileName(id);
    if (wxFileName::FileExists(staged) &&
        (!xbfaults::Step() || std::rename(staged.fn_str(), file.fn_str()) != 0)) {
        SetError(PHOTHECA_ERR_IO, _("Unable to write '") + file + _("'"));
        return false;
    }
    return true;
}

bool xbPhotheca::PlaceStagedData(long id, const std::string& dataName) {
    const wxString staged = StagedDataName();
    const wxString file = FolderName("images") + "/" + wxString::FromUTF8(dataName.c_str());
    if (wxFileName::FileExists(staged) &&
        (!xbfaults::Step() || std::rename(staged.fn_str(), file.fn_str()) != 0)) {
        SetError(PHOTHECA_ERR_IO, _("Unable to write '") + file + _("'"));
        return false;
    }
    RemoveStoredFiles(id, wxString::FromUTF8(dataName.c_str()));
    return true;
}

bool xbPhotheca::ReplaceImage(ptImageInfo* info, wxInputStream* data, wxInputStream* thumbnail) {
    const long id = info->GetImageId();
    if (Table(XB_TABLE_IMAGEINFO) == nullptr || !CheckEntryFits(info)) {
        if (Table(XB_TABLE_IMAGEINFO) == nullptr)
            SetError(PHOTHECA_ERR_IO, _("The Photheca is not open"));
        return false;
    }
    std::unique_ptr<ptImageInfo> old(GetImageInfo(id));
    if (!old) {
        // A damaged index keeps its own message.
        if (GetLastErrorText().StartsWith("Xbase error"))
            SetError(
                PHOTHECA_ERR_DATABASE,
                wxString::Format("Xbase error %d - image %010ld has no entry", XB_NOT_FOUND, id));
        return false;
    }
    // The old record's lists are read now, while the tables still hold them.
    if (!ListsLoaded(old.get())) return false;
    info->SetEntryModDate(wxDateTime::Now());
    return ReplaceEntryAndData(info, old.get(), data, thumbnail);
}

bool xbPhotheca::ReplaceEntryAndData(ptImageInfo* info, ptImageInfo* old, wxInputStream* data,
                                     wxInputStream* thumbnail) {
    const long id = info->GetImageId();
    // Until the journal is in place the change is nothing but hidden files, which a
    // failure removes here and a kill leaves for the next open to remove.
    const std::string dataName = ImageDataName(id, info->GetImageType());
    const wxString staged = StagedDataName();
    const wxString stagedThumbnail = StagedThumbnailName();
    auto dropStaged = [&]() {
        wxLogNull quiet;
        wxRemoveFile(staged);
        if (thumbnail != nullptr && wxFileName::FileExists(stagedThumbnail))
            wxRemoveFile(stagedThumbnail);
    };
    long written = 0;
    if (!WriteStreamToFile(staged, data, &written)) return false;
    if (thumbnail != nullptr && !WriteStreamToFile(stagedThumbnail, thumbnail)) {
        dropStaged();
        return false;
    }
    info->SetDataSize(written);  // what the reader checks the placed file against
    if (!WriteUpdateJournal(info, dataName, thumbnail != nullptr)) {
        dropStaged();
        return false;
    }
    // From here the journal completes the change after a kill. A failure goes back to
    // the old record while no file of the new entry has taken its place; once the data
    // has (the old data is gone), or when even the way back is refused, the journal and
    // the staged files stay and the next open completes the new entry, so the entry is
    // never a mix.
    bool placed = false;
    if (ApplyUpdate(info) && (placed = PlaceStagedData(id, dataName)) &&
        (thumbnail == nullptr || PlaceStagedThumbnail(id))) {
        RemoveUpdateJournal();
        return true;
    }
    const int error = GetLastError();
    const wxString text = GetLastErrorText();
    if (!placed && ApplyUpdate(old)) {
        // The staged files go only with the journal that would place them.
        if (RemoveUpdateJournal()) dropStaged();
    }
    SetError(error, text);
    return false;
}

bool xbPhotheca::RemoveImageData(long id, int) {
    RemoveStoredFiles(id, wxString());
    return true;
}

void xbPhotheca::RemoveStoredFiles(long id, const wxString& keep) {
    const wxString folder = FolderName("images");
    wxDir dir;
    if (!wxDir::Exists(folder) || !dir.Open(folder)) return;
    wxArrayString files;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(Id(id)) + ".*", wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (name != keep) files.Add(folder + "/" + name);
    dir.Close();
    for (const wxString& file : files) wxRemoveFile(file);
}

bool xbPhotheca::StoreThumbnail(long id, wxInputStream* data) {
    return WriteStreamToFile(GetThumbnailFileName(id), data);
}

wxInputStream* xbPhotheca::GetImageStream(long id, ptFileLocator* locator) {
    const wxString path = LocateImageFile(id, locator);
    if (path.empty() || !wxFileName::FileExists(path)) return nullptr;
    auto* stream = new wxFileInputStream(path);
    if (!stream->IsOk()) {
        delete stream;
        return nullptr;
    }
    // A stored file (not the user's own, which is read as it is) of another length
    // than its record gives was cut or overwritten: it is refused, not delivered short.
    std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
    if (record && path == ImageDataFileName(id, record->GetImageType()) &&
        static_cast<wxFileOffset>(record->GetDataSize()) != stream->GetLength()) {
        delete stream;
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("The file %s of the image data of image %010ld is damaged"),
                                  path, id));
        return nullptr;
    }
    return stream;
}

wxInputStream* xbPhotheca::GetThumbnailStream(long id) {
    const wxString path = GetThumbnailFileName(id);
    if (!wxFileName::FileExists(path)) return nullptr;
    auto* stream = new wxFileInputStream(path);
    if (!stream->IsOk()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

wxString xbPhotheca::LocateImageFile(long id, ptFileLocator* locator) {
    std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
    if (!record) return wxString();
    wxString path = ImageDataFileName(id, record->GetImageType());
    if (wxFileName::FileExists(path)) return path;
    const wxString folder = kvTrimRight(record->GetPath());
    const wxString name = kvTrimRight(record->GetFilename());
    path = folder.empty() ? name : folder.EndsWith("/") ? folder + name : folder + "/" + name;
    if (locator == nullptr || wxFileName::FileExists(path)) return path;
    for (;;) {
        if (!locator->Locate(kvTrimRight(record->GetVolume()), path)) return wxString();
        if (wxFileName::FileExists(path)) break;
    }
    wxFileName found(path);
    record->SetFilename(found.GetFullName());
    record->SetPath(found.GetPath());
    record->SetVolume(GetVolumeLabel(found.GetPath()));
    UpdateImage(record.get());
    return path;
}

int xbPhotheca::GetStorageType(long id) {
    std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
    if (!record) return STORAGE_LOCAL_FILE;
    return wxFileName::FileExists(ImageDataFileName(id, record->GetImageType()))
               ? STORAGE_PHOTHECA
               : STORAGE_LOCAL_FILE;
}

long xbPhotheca::GetImageDataSize(long id) {
    std::unique_ptr<ptImageInfo> record(GetImageInfo(id));
    return record ? record->GetDataSize() : -1;
}

long xbPhotheca::GetThumbnailFileSize(long id) {
    // stat only: the thumbnail may lie on read-only media.
    struct stat st;
    if (::stat(GetThumbnailFileName(id).fn_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<long>(st.st_size);
}
