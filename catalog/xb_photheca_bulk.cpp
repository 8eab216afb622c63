// xbPhotheca: reading one field of many entries at once (sorting and selecting whole
// sets). A long list is answered from one pass over a table in record order, which
// reads its records in large blocks and takes only the fields asked for from each; the
// answers equal those of the per-entry operations, since a pass counts only the live
// records whose ids are stored in the form the indexes look them up by.
#include "catalog/id_positions.h"
#include "catalog/image_types.h"
#include "catalog/sort_keys.h"
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"
#include "foundation/text_utils.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using xbphotheca::Id;
using xbphotheca::StoredId;

// The bytes without the white space at their end that wxString::Trim takes off.
std::string_view WithoutTrailingSpace(std::string_view bytes) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    std::size_t n = bytes.size();
    while (n > 0 && space(bytes[n - 1])) --n;
    return bytes.substr(0, n);
}

}  // namespace

bool xbPhotheca::PassPays(std::size_t count, long records) {
    // An index lookup costs about as much as passing over a dozen or two records.
    return count > 0 && static_cast<double>(count) * 16 >= static_cast<double>(records);
}

void xbPhotheca::VisitImageRecords(const wxArrayLong& ids,
                                   const std::function<bool(std::size_t, const char*)>& visit) {
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    if (t == nullptr || ids.empty()) return;
    // A lookup that meets a damaged id index ends the read with the error: the ids not
    // visited would be taken for ids without an entry.
    auto found = [&](long id) {
        const int rc = FindImageRecord(id);
        if (rc != XB_FOUND && rc != XB_NOT_FOUND) DamagedIndex(Index(XB_TABLE_IMAGEINFO, 0), rc);
        return rc;
    };
    if (!PassPays(ids.size(), t->PhysicalNoOfRecords())) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const int rc = found(ids[i]);
            if (rc == XB_NOT_FOUND) continue;
            if (rc != XB_FOUND || !visit(i, t->Buffer())) return;
        }
        return;
    }
    const IdPositions positions(ids);
    bool stopped = false;
    auto visitAll = [&](long id, const char* bytes) {
        positions.ForEach(id, [&](std::size_t i) { stopped = stopped || !visit(i, bytes); });
        return !stopped;
    };
    const int idField = t->GetFieldNo("IMAGEID");
    // A record marked deleted by another program may still be indexed, and so be found
    // by its id: such records are looked up by id after the pass.
    std::vector<std::pair<std::uint32_t, long>> deleted;
    const int rc = t->ScanRecordsWhile([&](std::uint32_t recNo, const char* bytes) {
        const long id = StoredId(t->FieldIn(bytes, idField));
        if (id < 0) return true;
        if (xbDbf::IsDeletedRecord(bytes)) {
            if (positions.Contains(id)) deleted.push_back({recNo, id});
            return true;
        }
        return visitAll(id, bytes);
    });
    if (rc != XB_NO_ERROR) {
        EngineError(rc);
        return;
    }
    for (const auto& record : deleted) {
        if (stopped) return;
        const int rc = found(record.second);
        if (rc != XB_FOUND && rc != XB_NOT_FOUND) return;
        if (rc != XB_FOUND || t->GetCurRecNo() != record.first) continue;
        visitAll(record.second, t->Buffer());
    }
}

void xbPhotheca::ReadImageField(const wxArrayLong& ids, int field,
                                const std::function<bool(size_t, const ptImageInfo&)>& visit) {
    ClearError();
    const char* column = ImageColumn(field);
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    if (column == nullptr || t == nullptr) return;
    const int fieldNo = t->GetFieldNo(column);
    const int idField = t->GetFieldNo("IMAGEID");
    // One record object for every visit, filled as ReadImageRecord fills that field.
    xbImageInfo record(this);
    VisitImageRecords(ids, [&](std::size_t i, const char* bytes) {
        record.SetImageId(NumberOf(t->FieldIn(bytes, idField)));
        SetImageField(record, field, t->FieldIn(bytes, fieldNo));
        return visit(i, record);
    });
}

void xbPhotheca::ReadDataSizes(const wxArrayLong& ids,
                               const std::function<bool(size_t, long)>& visit) {
    ClearError();
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    if (t == nullptr) return;
    const int fieldNo = t->GetFieldNo("DATASIZE");
    VisitImageRecords(ids, [&](std::size_t i, const char* bytes) {
        return visit(i, NumberOf(t->FieldIn(bytes, fieldNo)));
    });
}

void xbPhotheca::ReadEntryNumbers(const wxArrayLong& ids, int field,
                                  const std::function<bool(size_t, long)>& visit) {
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    if (t == nullptr || ids.empty() ||
        (field != QUERY_FIELD_STORAGE_TYPE && field != QUERY_FIELD_DELETED)) {
        ptPhotheca::ReadEntryNumbers(ids, field, visit);
        return;
    }
    ClearError();
    // An id without a record: a local file, not deleted (as the per-entry answers).
    std::vector<long> numbers(ids.size(),
                              field == QUERY_FIELD_STORAGE_TYPE ? STORAGE_LOCAL_FILE : 0);
    if (field == QUERY_FIELD_DELETED) {
        VisitImageRecords(ids, [&](std::size_t i, const char* bytes) {
            numbers[i] = xbDbf::IsDeletedRecord(bytes) ? 1 : 0;
            return true;
        });
    } else {
        // The image files the catalog keeps, by name, from one listing of its folder
        // (an entry is stored when its file exists: a plain file, or a link to one).
        std::unordered_set<std::string> stored;
        const std::string folder(FolderName("images").fn_str());
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (!xbphotheca::IsCatalogFileName(name)) continue;
                struct stat st;
                if (entry->d_type == DT_REG ||
                    (entry->d_type != DT_DIR && ::stat((folder + "/" + name).c_str(), &st) == 0 &&
                     S_ISREG(st.st_mode)))
                    stored.insert(name);
            }
            ::closedir(dir);
        }
        const int typeField = t->GetFieldNo("TYPE");
        std::unordered_map<std::string, int> types;  // stored type text, image type
        VisitImageRecords(ids, [&](std::size_t i, const char* bytes) {
            const std::string typeText(t->FieldIn(bytes, typeField));
            auto type = types.find(typeText);
            if (type == types.end()) {
                wxString name = FromBytes(typeText);
                name.Trim(true);
                type = types.emplace(typeText, ImageTypeFromName(name)).first;
            }
            numbers[i] = stored.count(ImageDataName(ids[i], type->second)) != 0
                             ? STORAGE_PHOTHECA
                             : STORAGE_LOCAL_FILE;
            return true;
        });
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!visit(i, numbers[i])) return;
}

void xbPhotheca::VisitCustomValues(const wxArrayLong& ids, long attrId,
                                   const std::function<bool(size_t, std::string_view)>& plain,
                                   const std::function<bool(size_t, const wxString&)>& visit) {
    ClearError();
    xbDbf* t = Table(XB_TABLE_ATTRVALUE);
    if (t == nullptr || ids.empty()) return;
    if (!PassPays(ids.size(), t->PhysicalNoOfRecords()) || attrId < 0) {
        ptPhotheca::ReadCustomValues(ids, attrId, visit);
        return;
    }
    // Without the field's type a memo would be read as its empty plain value.
    int type;
    if (!FieldType(attrId, type)) return;
    const bool memo = type == CUSTOM_FIELD_MEMO;
    const IdPositions positions(ids);
    const std::string wantedField = Id(attrId);
    const int attrField = t->GetFieldNo("ATTRID");
    const int imageField = t->GetFieldNo("IMAGEID");
    const int valueField = t->GetFieldNo("VALUE");
    // Values read afterwards through the record buffer (record number, image id): memos,
    // which lie in the memo file, and records marked deleted by another program, which
    // count only when the index still finds them (as GetCustomValue does).
    std::vector<std::pair<std::uint32_t, long>> later;
    std::vector<std::pair<std::uint32_t, long>> deleted;
    bool stopped = false;
    auto visitAll = [&](long id, const wxString& value) {
        positions.ForEach(id, [&](std::size_t i) { stopped = stopped || !visit(i, value); });
        return !stopped;
    };
    const int rc = t->ScanRecordsWhile([&](std::uint32_t recNo, const char* bytes) {
        if (t->FieldIn(bytes, attrField) != wantedField) return true;
        const long id = StoredId(t->FieldIn(bytes, imageField));
        if (id < 0 || !positions.Contains(id)) return true;
        if (xbDbf::IsDeletedRecord(bytes)) {
            deleted.push_back({recNo, id});
            return true;
        }
        if (memo) {
            later.push_back({recNo, id});
            return true;
        }
        const std::string_view value = xbphotheca::WithoutFill(t->FieldIn(bytes, valueField));
        positions.ForEach(id, [&](std::size_t i) { stopped = stopped || !plain(i, value); });
        return !stopped;
    });
    if (rc != XB_NO_ERROR) {
        EngineError(rc);
        return;
    }
    if (stopped) return;
    // A lookup or read that fails ends the read with the error: the values not visited
    // would be taken for entries without one.
    xbNdx* byField = Index(XB_TABLE_ATTRVALUE, 0);
    for (const auto& record : deleted) {
        const int found = byField->FindKey(wantedField + Id(record.second));
        if (found != XB_FOUND && found != XB_NOT_FOUND && found != XB_EOF) {
            DamagedIndex(byField, found);
            return;
        }
        if (found == XB_FOUND && t->GetCurRecNo() == record.first) later.push_back(record);
    }
    for (const auto& record : later) {
        if (stopped) return;
        const int read = t->GetRecord(record.first);
        if (read != XB_NO_ERROR) {
            EngineError(read);
            return;
        }
        wxString value;
        if (memo) {
            wxString text;
            const std::string key = wantedField + Id(record.second);
            if (!ReadMemo(t, "MEMO", text, key)) {
                if (GetLastError() == PHOTHECA_ERR_NONE)
                    SetError(PHOTHECA_ERR_DATABASE,
                             "Unable to read the memo of '" + wxString(key) + "'");
                return;
            }
            value = kvTrimRight(text);
        } else {
            value = GetTrimmedText(t, "VALUE");
        }
        visitAll(record.second, value);
    }
}

void xbPhotheca::ReadCustomValues(const wxArrayLong& ids, long attrId,
                                  const std::function<bool(size_t, const wxString&)>& visit) {
    VisitCustomValues(
        ids, attrId,
        [&](std::size_t i, std::string_view bytes) {
            wxString value = FromBytes(bytes);
            value.Trim(true);
            return visit(i, value);
        },
        visit);
}

void xbPhotheca::ReadSortTexts(const wxArrayLong& ids, bool custom, long field,
                               const std::function<bool(size_t, std::string_view)>& visit) {
    // Most stored texts are ASCII, whose key comes straight from the bytes; any other
    // text is made and folded as the per-entry reads make it.
    std::string key;
    if (custom) {
        VisitCustomValues(
            ids, field,
            [&](std::size_t i, std::string_view bytes) {
                if (SortFoldedAscii(WithoutTrailingSpace(bytes), key)) return visit(i, key);
                wxString value = FromBytes(bytes);
                return visit(i, SortFoldedText(value.Trim(true)));
            },
            [&](std::size_t i, const wxString& value) {
                wxString trimmed(value);
                return visit(i, SortFoldedText(trimmed.Trim(true)));
            });
        return;
    }
    ClearError();
    xbDbf* t = Table(XB_TABLE_IMAGEINFO);
    if (t == nullptr || !IsSortTextField(field)) return;
    const int fieldNo = t->GetFieldNo(ImageColumn(static_cast<int>(field)));
    VisitImageRecords(ids, [&](std::size_t i, const char* bytes) {
        const std::string_view stored = xbphotheca::WithoutFill(t->FieldIn(bytes, fieldNo));
        if (SortFoldedAscii(stored, key)) return visit(i, key);
        return visit(i, SortFoldedText(FromBytes(stored)));
    });
}

void xbPhotheca::ReadCategoryMemberships(const wxArrayLong& ids, const wxArrayLong& catIds,
                                         const std::function<bool(size_t, long)>& visit) {
    ClearError();
    xbDbf* t = Table(XB_TABLE_CATEGORY);
    if (t == nullptr || ids.empty() || catIds.empty()) return;
    const bool plainIds = std::all_of(catIds.begin(), catIds.end(), [](long c) { return c >= 0; });
    if (!plainIds || !PassPays(ids.size() * catIds.size(), t->PhysicalNoOfRecords())) {
        ptPhotheca::ReadCategoryMemberships(ids, catIds, visit);
        return;
    }
    const IdPositions positions(ids);
    const std::unordered_set<long> wanted(catIds.begin(), catIds.end());
    const int catField = t->GetFieldNo("CATID");
    const int imageField = t->GetFieldNo("IMAGEID");
    bool stopped = false;
    const int rc = t->ScanRecordsWhile([&](std::uint32_t, const char* bytes) {
        if (xbDbf::IsDeletedRecord(bytes)) return true;
        const long catId = StoredId(t->FieldIn(bytes, catField));
        if (catId < 0 || wanted.count(catId) == 0) return true;
        const long id = StoredId(t->FieldIn(bytes, imageField));
        if (id >= 0)
            positions.ForEach(id, [&](std::size_t i) { stopped = stopped || !visit(i, catId); });
        return !stopped;
    });
    if (rc != XB_NO_ERROR) EngineError(rc);
}
