// xbPhotheca: custom-field definitions (attr), String List choices (attrstring),
// categories (catdef, category), saved queries (query), the default entry and the
// record factory.
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"
#include "foundation/text_utils.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using xbphotheca::Found;
using xbphotheca::Id;
using xbphotheca::StoredId;

// Whether a walk that stepped until rc ended where the pairs or records end (or at a
// key that is not the one looked for) rather than at a damaged node or a failed read.
bool DefinitionWalkEnded(int rc) {
    // A stepping loop leaves its last code in rc, and callers pass that code here. Every code but
    // these two means entries may have been skipped, so the caller must report an error rather
    // than use a partial result.
    return rc == XB_EOF || rc == XB_NOT_FOUND;
}

// Pads with zeros on the left: Fixed(7, 3) gives "007", which as text sorts before "012", while a
// bare "7" would sort after "12". The width is a minimum, not a limit, so Fixed(1234, 3) gives
// four characters.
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
    // The ids are compared rather than subtracted, since the difference of two longs need not fit
    // in the int returned.
    if (c == 0) c = a.GetId() < b.GetId() ? -1 : a.GetId() > b.GetId() ? 1 : 0;
    return c;
}

// The highest id in `field` among the live records of t, at least `floor`, read from
// the records and not from an index: an index that lost its last pairs would hand
// out an id a definition already has. The definition tables hold one record per
// definition, so the pass is short. An engine code other than success is returned.
int HighestStoredId(xbDbf* t, const char* field, long floor, long& highest) {
    const int idField = t->GetFieldNo(field);
    // Starting at the floor settles the empty table: with 999 and no live records the answer is
    // 999. StoredId gives a negative number for an id not in the stored form, which can never
    // exceed a floor of zero or more.
    highest = floor;
    return t->ScanRecordsWhile(
        [&](std::uint32_t, const char* bytes) {
            if (!xbDbf::IsDeletedRecord(bytes))
                highest = std::max(highest, StoredId(t->FieldIn(bytes, idField)));
            return true;
        },
        {idField});
}

}  // namespace

// Looks up, in every index of the table, the key the record in the buffer would get, so that a
// damaged index is met before anything is appended. Call it after all fields are put and just
// before AppendRecord. A key already present passes as well as an absent one, so this does not
// test for duplicates. The table must be open, since t is used unchecked.
bool xbPhotheca::IndexesTakeBuffer(int table) {
    xbDbf* t = Table(table);
    for (const auto& index : m_indexes[table]) {
        const int rc = index->SeekKey(index->KeyOf(t->Buffer()));
        if (rc != XB_FOUND && rc != XB_NOT_FOUND && rc != XB_EOF)
            return DamagedIndex(index.get(), rc);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Custom fields

CustomFieldDefArray* xbPhotheca::GetCustomFields() {
    // The caller owns the array returned, which is never null. Because the error is cleared first,
    // an error set afterwards is what tells a failed walk from a catalog without custom fields.
    ClearError();
    auto fields = std::make_unique<CustomFieldDefArray>();
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return fields.release();
    xbNdx* byOrder = Index(XB_TABLE_ATTR, 1);
    int rc;
    // Each step along the index also brings its record into the table's buffer, which is where
    // GetText and GetNumber read. The list keeps the order of this index and is not sorted
    // afterwards.
    for (rc = byOrder->GetFirstKey(); rc == XB_NO_ERROR; rc = byOrder->GetNextKey()) {
        if (t->RecordDeleted()) continue;
        fields->Add(new CustomFieldDef(GetNumber(t, "ATTRID"), kvTrimRight(GetText(t, "DESC")),
                                       kvTrimRight(GetText(t, "RTYPE")),
                                       static_cast<int>(GetNumber(t, "TYPE")),
                                       static_cast<int>(GetNumber(t, "ORDER"))));
    }
    // A walk cut short by damage gives no list: the caller would take the fields it
    // lacks for fields that are not there.
    if (!DefinitionWalkEnded(rc)) {
        DamagedIndex(byOrder, rc);
        return new CustomFieldDefArray;
    }
    return fields.release();
}

// Compares names without white space at either end and without regard to case, so " Author" finds
// "author". If several fields match, the first in record order wins. The result is -1 both for no
// match and for a failed read; only the error state tells them apart.
long xbPhotheca::GetCustomFieldId(const wxString& name) {
    ClearError();
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return -1;
    const wxString wanted = kvTrim(name);
    int rc;
    for (rc = t->GetFirstRecord(); rc == XB_NO_ERROR; rc = t->GetNextRecord()) {
        if (t->RecordDeleted()) continue;
        if (kvTrim(GetText(t, "DESC")).IsSameAs(wanted, false)) return GetNumber(t, "ATTRID");
    }
    // A record that cannot be read may be the field: no "not there" then.
    if (rc != XB_EOF) EngineError(rc);
    return -1;
}

// On XB_FOUND the field's record is in the table's buffer, and callers read it from there before
// any other lookup in that table. XB_EOF, the answer for a key past the last one, is turned into
// XB_NOT_FOUND, so callers have three cases: found, absent, or a failure already reported.
int xbPhotheca::FindFieldRecord(long attrId) {
    if (Table(XB_TABLE_ATTR) == nullptr) return XB_NOT_OPEN;
    xbNdx* byId = Index(XB_TABLE_ATTR, 0);
    const int rc = byId->FindKey(Id(attrId));
    if (rc == XB_FOUND || rc == XB_NOT_FOUND) return rc;
    if (rc == XB_EOF) return XB_NOT_FOUND;
    LookupFound(byId, rc);  // the damaged-index error, kept for a walk's LookupsFailed
    return rc;
}

wxString xbPhotheca::GetCustomFieldName(long attrId) {
    if (FindFieldRecord(attrId) != XB_FOUND) return wxString();
    return kvTrimRight(GetText(Table(XB_TABLE_ATTR), "DESC"));
}

// False means only that the lookup failed; an id without a definition gives true with
// CUSTOM_FIELD_TYPE_NONE. That answer is remembered too, so whatever adds, changes or deletes a
// definition must clear m_fieldTypes.
bool xbPhotheca::FieldType(long attrId, int& type) {
    type = CUSTOM_FIELD_TYPE_NONE;
    if (Table(XB_TABLE_ATTR) == nullptr) return true;
    // Asked for every custom value read: kept once read (see m_fieldTypes).
    auto known = m_fieldTypes.find(attrId);
    if (known != m_fieldTypes.end()) {
        type = known->second;
        return true;
    }
    const int rc = FindFieldRecord(attrId);
    if (rc != XB_FOUND && rc != XB_NOT_FOUND) return false;  // nothing kept
    if (rc == XB_FOUND) type = static_cast<int>(GetNumber(Table(XB_TABLE_ATTR), "TYPE"));
    m_fieldTypes[attrId] = type;
    return true;
}

int xbPhotheca::GetCustomFieldType(long attrId) {
    // May stay unset here because FieldType assigns it before anything can fail. The success flag
    // is dropped, so a failed lookup also returns CUSTOM_FIELD_TYPE_NONE.
    int type;
    FieldType(attrId, type);
    return type;
}

wxString xbPhotheca::GetCustomFieldRType(long attrId) {
    if (FindFieldRecord(attrId) != XB_FOUND) return wxString();
    return kvTrimRight(GetText(Table(XB_TABLE_ATTR), "RTYPE"));
}

long xbPhotheca::NextCustomFieldId() {
    xbDbf* t = Table(XB_TABLE_ATTR);
    // The comma reports the error first and then makes -1 the result, the form used by the methods
    // here that return an id.
    if (t == nullptr) return EngineError(XB_NOT_OPEN), -1;
    long last;
    // The floor makes 1000 the first id handed out. With live ids 1000 and 1003 the next is 1004;
    // once 1003 is deleted, 1003 is handed out again, which is why deleting a field must take its
    // values and choices along.
    const int rc = HighestStoredId(t, "ATTRID", 999, last);
    if (rc != XB_NO_ERROR) return EngineError(rc), -1;
    return last + 1;
}

long xbPhotheca::AddCustomField(const wxString& name, const wxString& rtype, int type,
                                int displayOrder, long attrId) {
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return EngineError(XB_NOT_OPEN), -1;
    // Cleared before any step that can fail. The id about to be used may have been asked for
    // earlier and remembered as having no type.
    m_fieldTypes.clear();
    // Zero asks for the next free id. Any other id is stored as given, so the caller answers for
    // its being unused.
    if (attrId == 0 && (attrId = NextCustomFieldId()) < 0) return -1;
    t->BlankRecord();
    t->PutField("ATTRID", Id(attrId));
    PutText(t, "DESC", name);
    PutText(t, "RTYPE", rtype);
    t->PutField("TYPE", Fixed(type, 2));
    t->PutField("ORDER", Fixed(displayOrder, 3));
    if (!IndexesTakeBuffer(XB_TABLE_ATTR)) return -1;
    int rc = t->AppendRecord();
    // The flush comes before the result is tested, so it also runs after a failed append.
    t->Flush();
    if (rc != XB_NO_ERROR) return EngineError(rc), -1;
    return attrId;
}

bool xbPhotheca::UpdateCustomField(long attrId, const wxString& name, const wxString& rtype,
                                   int type, int displayOrder) {
    xbDbf* t = Table(XB_TABLE_ATTR);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    m_fieldTypes.clear();
    // FindKey loads the record into the buffer, the lines below change four of its fields, and
    // PutRecord writes it back in place. ATTRID is left alone, so values and choices stored under
    // it still belong to the field.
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
    // Deleting changes the index being walked, so the search starts again from the key instead of
    // stepping on. Each round removes one record, until the search finds none or lands on a record
    // of another key.
    for (rc = ix->FindKey(key); Found(rc); rc = ix->FindKey(key)) {
        // The key may be just the front part of an index key: in the value table's index 0 a field
        // id is followed by an image id. The record itself is therefore compared, and the first
        // one with another id ends the walk before it is deleted.
        if (t->GetField(field) != key) {
            rc = XB_NOT_FOUND;
            break;
        }
        rc = t->DeleteRecord();
        // Leaves with the delete's own error code, which the return below turns into an engine
        // error; searching again would meet the same record.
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
    int rc = FindFieldRecord(attrId);
    // A failed lookup stops here with its error already set, before anything is deleted. An absent
    // definition is no failure: its values are not looked for, but choices left under the id are
    // still removed.
    if (rc != XB_FOUND && rc != XB_NOT_FOUND) return false;
    if (rc == XB_FOUND) {
        rc = t->DeleteRecord();
        t->Flush();
        if (rc != XB_NO_ERROR) return EngineError(rc);
        if (!DeleteByKey(XB_TABLE_ATTRVALUE, 0, key, "ATTRID")) return false;
    }
    return DeleteByKey(XB_TABLE_ATTRSTRING, 0, key, "ATTRID");
}

wxArrayString* xbPhotheca::GetCustomFieldChoices(long attrId) {
    ClearError();
    auto choices = std::make_unique<wxArrayString>();
    xbDbf* t = Table(XB_TABLE_ATTRSTRING);
    if (t == nullptr) return choices.release();
    const std::string key = Id(attrId);
    xbNdx* byAttr = Index(XB_TABLE_ATTRSTRING, 0);
    int rc;
    for (rc = byAttr->FindKey(key); Found(rc); rc = byAttr->GetNextKey()) {
        // The index runs on into the choices of the next field, so a record with another id marks
        // the end of this one's.
        if (t->GetField("ATTRID") != key) {
            rc = XB_NOT_FOUND;
            break;
        }
        if (!t->RecordDeleted()) choices->Add(kvTrimRight(GetText(t, "STRING")));
    }
    if (!DefinitionWalkEnded(rc)) {
        DamagedIndex(byAttr, rc);
        return new wxArrayString;
    }
    choices->Sort();  // character codes, case-sensitive
    return choices.release();
}

bool xbPhotheca::SetCustomFieldChoices(long attrId, const wxArrayString& values) {
    xbDbf* t = Table(XB_TABLE_ATTRSTRING);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    const std::string key = Id(attrId);
    // The new list replaces the old one entirely, so the old choices must be gone first; if they
    // cannot all be removed, nothing is added. A failure later on leaves the choices appended up
    // to then.
    if (!DeleteByKey(XB_TABLE_ATTRSTRING, 0, key, "ATTRID")) return false;
    int rc = XB_NO_ERROR;
    for (const wxString& value : values) {
        const wxString text = kvTrimRight(value);  // trailing white space only
        // Values of white space alone are skipped, so a list holding nothing else leaves the field
        // without choices.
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
    // A blank choice is ignored and counts as success, as in SetCustomFieldChoices.
    if (text.empty()) return true;
    const std::string key = Id(attrId);
    xbNdx* byAttr = Index(XB_TABLE_ATTRSTRING, 0);
    int rc;
    // The comparison ignores white space at the end but not case, so "Red " matches a stored "Red"
    // while "red" becomes a choice of its own.
    for (rc = byAttr->FindKey(key); Found(rc); rc = byAttr->GetNextKey()) {
        if (t->GetField("ATTRID") != key) {
            rc = XB_NOT_FOUND;
            break;
        }
        // Already a choice: nothing stored, and that is a success.
        if (!t->RecordDeleted() && kvTrimRight(GetText(t, "STRING")) == text) return true;
    }
    // The walk did not see every choice: the value may be one of the others.
    if (!DefinitionWalkEnded(rc)) return DamagedIndex(byAttr, rc);
    // The walk above left some other choice in the buffer, so it is blanked before the new one is
    // built.
    t->BlankRecord();
    t->PutField("ATTRID", key);
    PutText(t, "STRING", text);
    if (!IndexesTakeBuffer(XB_TABLE_ATTRSTRING)) return false;
    rc = t->AppendRecord();
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

// ---------------------------------------------------------------------------------------
// Categories

CategoryDefArray* xbPhotheca::GetCategories() {
    ClearError();
    auto categories = std::make_unique<CategoryDefArray>();
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return categories.release();
    int rc;
    // Reads the records themselves, so no index is needed and the order comes from the sort below.
    // In such a pass XB_EOF is the only normal end.
    for (rc = t->GetFirstRecord(); rc == XB_NO_ERROR; rc = t->GetNextRecord()) {
        if (t->RecordDeleted()) continue;
        categories->Add(new CategoryDef(GetNumber(t, "CATID"), kvTrimRight(GetText(t, "DESC"))));
    }
    if (rc != XB_EOF) {
        EngineError(rc);
        return new CategoryDefArray;
    }
    categories->Sort(CompareCategories);
    return categories.release();
}

long xbPhotheca::GetCategoryId(const wxString& name) {
    ClearError();
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return -1;
    const wxString wanted = kvTrim(name);
    int rc;
    // Matches as GetCustomFieldId does: trimmed at both ends, case ignored, first record wins, and
    // -1 for both absent and unreadable.
    for (rc = t->GetFirstRecord(); rc == XB_NO_ERROR; rc = t->GetNextRecord()) {
        if (t->RecordDeleted()) continue;
        if (kvTrim(GetText(t, "DESC")).IsSameAs(wanted, false)) return GetNumber(t, "CATID");
    }
    // A record that cannot be read may be the category: no "not there" then.
    if (rc != XB_EOF) EngineError(rc);
    return -1;
}

wxString xbPhotheca::GetCategoryName(long catId) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return wxString();
    xbNdx* byId = Index(XB_TABLE_CATDEF, 0);
    const int rc = byId->FindKey(Id(catId));
    if (rc != XB_FOUND) {
        // An empty name is returned either way; the error set here is what separates a damaged
        // index from a category that does not exist.
        if (rc != XB_NOT_FOUND && rc != XB_EOF) DamagedIndex(byId, rc);
        return wxString();
    }
    if (t->RecordDeleted()) return wxString();
    return kvTrimRight(GetText(t, "DESC"));
}

long xbPhotheca::AddCategory(const wxString& name, long catId) {
    xbDbf* t = Table(XB_TABLE_CATDEF);
    if (t == nullptr) return EngineError(XB_NOT_OPEN), -1;
    if (catId == 0) {
        long last;
        // The floor of 0 makes 1 the first category id, which keeps 0 free to mean "choose one".
        // With live ids 2 and 5 the new category gets 6.
        const int rc = HighestStoredId(t, "CATID", 0, last);
        if (rc != XB_NO_ERROR) return EngineError(rc), -1;
        catId = last + 1;
    }
    t->BlankRecord();
    t->PutField("CATID", Id(catId));
    PutText(t, "DESC", name);
    if (!IndexesTakeBuffer(XB_TABLE_CATDEF)) return -1;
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
    // Membership records refer to the category by CATID, so a new name changes this one record and
    // no membership.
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
    // A category that is not there counts as deleted already, and its memberships are not looked
    // at.
    if (rc != XB_FOUND) return rc == XB_NOT_FOUND || rc == XB_EOF || EngineError(rc);
    rc = t->DeleteRecord();
    t->Flush();
    if (rc != XB_NO_ERROR) return EngineError(rc);
    // AddCategory can hand out the id of a deleted category again if it was the highest.
    // Memberships left behind would then put their images into the new category.
    return DeleteByKey(XB_TABLE_CATEGORY, 0, key, "CATID");
}

bool xbPhotheca::IsImageInCategory(long id, long catId) {
    xbDbf* t = Table(XB_TABLE_CATEGORY);
    if (t == nullptr) return false;
    xbNdx* byImage = Index(XB_TABLE_CATEGORY, 1);
    // This index holds the image id first and the category id second, so the two parts must be
    // joined in that order. The record found is then checked against both numbers and its deleted
    // mark.
    return LookupFound(byImage, byImage->FindKey(Id(id) + Id(catId))) && !t->RecordDeleted() &&
           GetNumber(t, "CATID") == catId && GetNumber(t, "IMAGEID") == id;
}

// ---------------------------------------------------------------------------------------
// Saved queries

int xbPhotheca::FindQueryRecord(const wxString& name) {
    if (Table(XB_TABLE_QUERY) == nullptr) return XB_NOT_OPEN;
    // The whole padded description: a name that only begins another one is not it.
    int rc = Index(XB_TABLE_QUERY, 0)->FindKey(KeyText(name, FieldWidth(XB_TABLE_QUERY, "DESC")));
    // On XB_FOUND the query's record is in the buffer, where LoadQuery, SaveQuery and DeleteQuery
    // go on to use it.
    return rc == XB_EOF ? XB_NOT_FOUND : rc;
}

wxArrayString xbPhotheca::GetQueryNames() {
    ClearError();
    wxArrayString names;
    xbDbf* t = Table(XB_TABLE_QUERY);
    if (t == nullptr) return names;
    xbNdx* byName = Index(XB_TABLE_QUERY, 0);
    int rc;
    for (rc = byName->GetFirstKey(); rc == XB_NO_ERROR; rc = byName->GetNextKey())
        if (!t->RecordDeleted()) names.Add(kvTrim(GetText(t, "DESC")));
    if (!DefinitionWalkEnded(rc)) {
        DamagedIndex(byName, rc);
        return wxArrayString();
    }
    // The index orders the padded descriptions as stored; the names were trimmed at both ends
    // since, so they are sorted again.
    names.Sort();
    return names;
}

SavedQuery* xbPhotheca::LoadQuery(const wxString& name) {
    int rc = FindQueryRecord(name);
    if (rc != XB_FOUND) return EngineError(rc), nullptr;
    wxString text;
    if (!ReadMemo(Table(XB_TABLE_QUERY), "QUERY", text, std::string(name.utf8_str())))
        return nullptr;
    // Made only after the memo has been read, so the failing paths have nothing to free. The
    // caller owns the query, whose description is the name asked for, not the text read from the
    // record.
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
    const int searched = FindQueryRecord(query.GetDescription());
    // Only a search that answered tells whether the query is there to be rewritten.
    if (searched != XB_FOUND && searched != XB_NOT_FOUND)
        return DamagedIndex(Index(XB_TABLE_QUERY, 0), searched);
    const bool found = searched == XB_FOUND;
    // A found record stays in the buffer, so its fields are changed and it is rewritten in place;
    // only a new query starts from a blank one.
    if (!found) t->BlankRecord();
    PutText(t, "DESC", query.GetDescription());
    // Needed only before an append, and done before the memo is written, so a damaged index stops
    // the save with nothing stored.
    if (!found && !IndexesTakeBuffer(XB_TABLE_QUERY)) return false;
    // The memo goes first, while the record is still in the buffer, and the record is stored only
    // if that worked.
    int rc = WriteMemo(t, "QUERY", query.Format());
    if (rc == XB_NO_ERROR) rc = found ? t->PutRecord() : t->AppendRecord();
    t->Flush();
    return rc == XB_NO_ERROR || EngineError(rc);
}

bool xbPhotheca::DeleteQuery(const wxString& name) {
    int rc = FindQueryRecord(name);
    // Unlike DeleteCategory, a name that is not found is reported as an error.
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
    // Several neighbouring arguments share a type, such as the four dates or the width, height and
    // size, so two swapped by mistake would still compile; keep the order equal to the
    // constructor's.
    return new xbImageInfo(this, id, fileName, path, volume, imageType, width, height, dataSize,
                           thumbRotation, imageCreated, imageModified, entryCreated, entryModified,
                           values, categoryIds);
}
