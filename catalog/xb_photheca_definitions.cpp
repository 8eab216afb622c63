// xbPhotheca: custom-field definitions (attr), String List choices (attrstring),
// categories (catdef, category), saved queries (query), the default entry and the
// record factory.
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"
#include "foundation/text_utils.h"

#include <wx/intl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using xbphotheca::Found;
using xbphotheca::Id;

std::string Fixed(int value, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*d", width, value);
    return b;
}

// Categories by description without regard to case, then by the exact description,
// then by id, so equal names always come in the same order.
int CompareCategories(const CategoryDef& a, const CategoryDef& b) {
    int c = CompareCategoryDefs(a, b);
    if (c == 0) c = a.GetDescription().Cmp(b.GetDescription());
    if (c == 0) c = a.GetId() < b.GetId() ? -1 : a.GetId() > b.GetId() ? 1 : 0;
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Custom fields

CustomFieldDefArray* xbPhotheca::GetCustomFields() {
    auto* fields = new CustomFieldDefArray;
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return fields;
    xbNdx* byOrder = Index(XB_TABLE_ATTR, 1);
    for (int rc = byOrder->GetFirstKey(); rc == XB_NO_ERROR; rc = byOrder->GetNextKey()) {
        if (t->RecordDeleted()) continue;
        fields->Add(new CustomFieldDef(GetNumber(t, "ATTRID"), kvTrimRight(GetText(t, "DESC")),
                                       kvTrimRight(GetText(t, "RTYPE")),
                                       static_cast<int>(GetNumber(t, "TYPE")),
                                       static_cast<int>(GetNumber(t, "ORDER"))));
    }
    return fields;
}

long xbPhotheca::GetCustomFieldId(const wxString& name) {
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return -1;
    const wxString wanted = kvTrim(name);
    for (int rc = t->GetFirstRecord(); rc == XB_NO_ERROR; rc = t->GetNextRecord()) {
        if (t->RecordDeleted()) continue;
        if (kvTrim(GetText(t, "DESC")).IsSameAs(wanted, false)) return GetNumber(t, "ATTRID");
    }
    return -1;
}

wxString xbPhotheca::GetCustomFieldName(long attrId) {
    if (Table(XB_TABLE_ATTR) == nullptr || Index(XB_TABLE_ATTR, 0)->FindKey(Id(attrId)) != XB_FOUND)
        return wxString();
    return kvTrimRight(GetText(Table(XB_TABLE_ATTR), "DESC"));
}

int xbPhotheca::GetCustomFieldType(long attrId) {
    if (Table(XB_TABLE_ATTR) == nullptr) return CUSTOM_FIELD_TYPE_NONE;
    // Asked for every custom value read: kept once read (see m_fieldTypes).
    auto known = m_fieldTypes.find(attrId);
    if (known != m_fieldTypes.end()) return known->second;
    const int type = Index(XB_TABLE_ATTR, 0)->FindKey(Id(attrId)) != XB_FOUND
                         ? CUSTOM_FIELD_TYPE_NONE
                         : static_cast<int>(GetNumber(Table(XB_TABLE_ATTR), "TYPE"));
    m_fieldTypes[attrId] = type;
    return type;
}

wxString xbPhotheca::GetCustomFieldRType(long attrId) {
    if (Table(XB_TABLE_ATTR) == nullptr || Index(XB_TABLE_ATTR, 0)->FindKey(Id(attrId)) != XB_FOUND)
        return wxString();
    return kvTrimRight(GetText(Table(XB_TABLE_ATTR), "RTYPE"));
}

long xbPhotheca::NextCustomFieldId() {
    if (Table(XB_TABLE_ATTR) == nullptr) return 1000;
    if (Index(XB_TABLE_ATTR, 0)->GetLastKey() == XB_NO_ERROR) {
        const long last = GetNumber(Table(XB_TABLE_ATTR), "ATTRID");
        if (last > 999) return last + 1;
    }
    return 1000;
}

long xbPhotheca::AddCustomField(const wxString& name, const wxString& rtype, int type,
                                int displayOrder, long attrId) {
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return EngineError(XB_NOT_OPEN), -1;
    m_fieldTypes.clear();
    if (attrId == 0) attrId = NextCustomFieldId();
    t->BlankRecord();
    t->PutField("ATTRID", Id(attrId));
    PutText(t, "DESC", name);
    PutText(t, "RTYPE", rtype);
    t->PutField("TYPE", Fixed(type, 2));
    t->PutField("ORDER", Fixed(displayOrder, 3));
    int rc = t->AppendRecord();
    t->Flush();
    if (rc != XB_NO_ERROR) return EngineError(rc), -1;
    return attrId;
}

bool xbPhotheca::UpdateCustomField(long attrId, const wxString& name, const wxString& rtype,
                                   int type, int displayOrder) {
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    m_fieldTypes.clear();
    int rc = Index(XB_TABLE_ATTR, 0)->FindKey(Id(attrId));
    if (rc != XB_FOUND) return EngineError(rc == XB_EOF ? XB_NOT_FOUND : rc);
    PutText(t, "DESC", name);
    PutText(t, "RTYPE", rtype);
    t->PutField("TYPE", Fixed(type, 2));
    t->PutField("ORDER", Fixed(displayOrder, 3));
    rc = t->PutRecord();
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

// Deletes every record of `table` whose `field` equals `key`, found through `index`
// (searched again after each delete). True when the walk ended normally.
bool xbPhotheca::DeleteByKey(int table, int index, const std::string& key, const char* field) {
    xbDbf* t = Table(table);
    xbNdx* ix = Index(table, index);
    int rc;
    for (rc = ix->FindKey(key); Found(rc); rc = ix->FindKey(key)) {
        if (t->GetField(field) != key) {
            rc = XB_NOT_FOUND;
            break;
        }
        rc = t->DeleteRecord();
        if (rc != XB_NO_ERROR) break;
    }
    t->Flush();
    return rc == XB_NOT_FOUND || rc == XB_EOF || rc == XB_NO_ERROR || EngineError(rc);
}

bool xbPhotheca::DeleteCustomField(long attrId) {
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    m_fieldTypes.clear();
    const std::string key = Id(attrId);
    int rc = Index(XB_TABLE_ATTR, 0)->FindKey(key);
    if (rc == XB_FOUND) {
        rc = t->DeleteRecord();
        t->Flush();
        if (rc != XB_NO_ERROR) return EngineError(rc);
        if (!DeleteByKey(XB_TABLE_ATTRVALUE, 0, key, "ATTRID")) return false;
    }
    return DeleteByKey(XB_TABLE_ATTRSTRING, 0, key, "ATTRID");
}

wxArrayString* xbPhotheca::GetCustomFieldChoices(long attrId) {
    auto* choices = new wxArrayString;
    xbDbf* t = Table(XB_TABLE_ATTRSTRING);
    if (t == nullptr) return choices;
    const std::string key = Id(attrId);
    xbNdx* byAttr = Index(XB_TABLE_ATTRSTRING, 0);
    for (int rc = byAttr->FindKey(key); Found(rc); rc = byAttr->GetNextKey()) {
        if (t->GetField("ATTRID") != key) break;
        if (!t->RecordDeleted()) choices->Add(kvTrimRight(GetText(t, "STRING")));
    }
    choices->Sort();  // character codes, case-sensitive
    return choices;
}

bool xbPhotheca::SetCustomFieldChoices(long attrId, const wxArrayString& values) {
    xbDbf* t = Table(XB_TABLE_ATTRSTRING);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    const std::string key = Id(attrId);
    if (!DeleteByKey(XB_TABLE_ATTRSTRING, 0, key, "ATTRID")) return false;
    int rc = XB_NO_ERROR;
    for (const wxString& value : values) {
        const wxString text = kvTrimRight(value);  // trailing white space only
        if (text.empty()) continue;
        t->BlankRecord();
        t->PutField("ATTRID", key);
        PutText(t, "STRING", text);
        rc = t->AppendRecord();
        if (rc != XB_NO_ERROR) break;
    }
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

bool xbPhotheca::AddCustomFieldChoice(long attrId, const wxString& value) {
    xbDbf* t = Table(XB_TABLE_ATTRSTRING);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    const wxString text = kvTrimRight(value);
    if (text.empty()) return true;
    const std::string key = Id(attrId);
    xbNdx* byAttr = Index(XB_TABLE_ATTRSTRING, 0);
    for (int rc = byAttr->FindKey(key); Found(rc); rc = byAttr->GetNextKey()) {
        if (t->GetField("ATTRID") != key) break;
        // Already a choice: nothing stored, and that is a success.
        if (!t->RecordDeleted() && kvTrimRight(GetText(t, "STRING")) == text) return true;
    }
    t->BlankRecord();
    t->PutField("ATTRID", key);
    PutText(t, "STRING", text);
    int rc = t->AppendRecord();
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

// ---------------------------------------------------------------------------------------
// Categories

CategoryDefArray* xbPhotheca::GetCategories() {
    auto* categories = new CategoryDefArray;
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return categories;
    for (int rc = t->GetFirstRecord(); rc == XB_NO_ERROR; rc = t->GetNextRecord()) {
        if (t->RecordDeleted()) continue;
        categories->Add(new CategoryDef(GetNumber(t, "CATID"), kvTrimRight(GetText(t, "DESC"))));
    }
    categories->Sort(CompareCategories);
    return categories;
}

long xbPhotheca::GetCategoryId(const wxString& name) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return -1;
    const wxString wanted = kvTrim(name);
    for (int rc = t->GetFirstRecord(); rc == XB_NO_ERROR; rc = t->GetNextRecord()) {
        if (t->RecordDeleted()) continue;
        if (kvTrim(GetText(t, "DESC")).IsSameAs(wanted, false)) return GetNumber(t, "CATID");
    }
    return -1;
}

wxString xbPhotheca::GetCategoryName(long catId) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr || Index(XB_TABLE_CATDEF, 0)->FindKey(Id(catId)) != XB_FOUND ||
        t->RecordDeleted())
        return wxString();
    return kvTrimRight(GetText(t, "DESC"));
}

long xbPhotheca::AddCategory(const wxString& name, long catId) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return EngineError(XB_NOT_OPEN), -1;
    if (catId == 0) {
        catId = 1;
        if (Index(XB_TABLE_CATDEF, 0)->GetLastKey() == XB_NO_ERROR)
            catId = GetNumber(t, "CATID") + 1;
    }
    t->BlankRecord();
    t->PutField("CATID", Id(catId));
    PutText(t, "DESC", name);
    int rc = t->AppendRecord();
    t->Flush();
    if (rc != XB_NO_ERROR) return EngineError(rc), -1;
    return catId;
}

bool xbPhotheca::UpdateCategory(long catId, const wxString& name) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    int rc = Index(XB_TABLE_CATDEF, 0)->FindKey(Id(catId));
    if (rc != XB_FOUND) return EngineError(rc == XB_EOF ? XB_NOT_FOUND : rc);
    PutText(t, "DESC", name);
    rc = t->PutRecord();
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

bool xbPhotheca::DeleteCategory(long catId) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    const std::string key = Id(catId);
    int rc = Index(XB_TABLE_CATDEF, 0)->FindKey(key);
    if (rc != XB_FOUND) return rc == XB_NOT_FOUND || rc == XB_EOF || EngineError(rc);
    rc = t->DeleteRecord();
    t->Flush();
    if (rc != XB_NO_ERROR) return EngineError(rc);
    return DeleteByKey(XB_TABLE_CATEGORY, 0, key, "CATID");
}

bool xbPhotheca::IsImageInCategory(long id, long catId) {
    xbDbf* t = Table(XB_TABLE_CATEGORY);
    if (t == nullptr) return false;
    xbNdx* byImage = Index(XB_TABLE_CATEGORY, 1);
    return LookupFound(byImage, byImage->FindKey(Id(id) + Id(catId))) && !t->RecordDeleted() &&
           GetNumber(t, "CATID") == catId && GetNumber(t, "IMAGEID") == id;
}

// ---------------------------------------------------------------------------------------
// Saved queries

int xbPhotheca::FindQueryRecord(const wxString& name) {
    if (Table(XB_TABLE_QUERY) == nullptr) return XB_NOT_OPEN;
    // The whole padded description: a name that only begins another one is not it.
    int rc = Index(XB_TABLE_QUERY, 0)->FindKey(KeyText(name, FieldWidth(XB_TABLE_QUERY, "DESC")));
    return rc == XB_EOF ? XB_NOT_FOUND : rc;
}

wxArrayString xbPhotheca::GetQueryNames() {
    wxArrayString names;
    xbDbf* t = Table(XB_TABLE_QUERY);
    if (t == nullptr) return names;
    xbNdx* byName = Index(XB_TABLE_QUERY, 0);
    for (int rc = byName->GetFirstKey(); rc == XB_NO_ERROR; rc = byName->GetNextKey())
        if (!t->RecordDeleted()) names.Add(kvTrim(GetText(t, "DESC")));
    names.Sort();
    return names;
}

SavedQuery* xbPhotheca::LoadQuery(const wxString& name) {
    int rc = FindQueryRecord(name);
    if (rc != XB_FOUND) return EngineError(rc), nullptr;
    wxString text;
    if (!ReadMemo(Table(XB_TABLE_QUERY), "QUERY", text, std::string(name.utf8_str())))
        return nullptr;
    auto* query = new SavedQuery;
    query->SetDescription(name);
    query->Parse(text);
    return query;
}

bool xbPhotheca::SaveQuery(const SavedQuery& query) {
    xbDbf* t = Table(XB_TABLE_QUERY);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    // A cut query would load as other conditions than the ones saved.
    const std::size_t length = ToBytes(query.Format()).size();
    if (length > static_cast<std::size_t>(XB_MAX_MEMO_LENGTH)) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format(_("The query \"%s\" takes %zu bytes; at most %ld can be saved"),
                                  query.GetDescription(), length, XB_MAX_MEMO_LENGTH));
        return false;
    }
    const bool found = FindQueryRecord(query.GetDescription()) == XB_FOUND;
    if (!found) t->BlankRecord();
    PutText(t, "DESC", query.GetDescription());
    int rc = WriteMemo(t, "QUERY", query.Format());
    if (rc == XB_NO_ERROR) rc = found ? t->PutRecord() : t->AppendRecord();
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

bool xbPhotheca::DeleteQuery(const wxString& name) {
    int rc = FindQueryRecord(name);
    if (rc != XB_FOUND) return EngineError(rc);
    rc = Table(XB_TABLE_QUERY)->DeleteRecord();
    Table(XB_TABLE_QUERY)->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

// ---------------------------------------------------------------------------------------
// Records

ptImageInfo* xbPhotheca::CreateImageInfo(
    long id, const wxString& fileName, const wxString& path, const wxString& volume, int imageType,
    long width, long height, long dataSize, int thumbRotation, const wxDateTime& imageCreated,
    const wxDateTime& imageModified, const wxDateTime& entryCreated,
    const wxDateTime& entryModified, CustomValueArray* values, wxArrayLong* categoryIds) {
    return new xbImageInfo(this, id, fileName, path, volume, imageType, width, height, dataSize,
                           thumbRotation, imageCreated, imageModified, entryCreated, entryModified,
                           values, categoryIds);
}
