// xbPhotheca: image sets, the query scan, and the keyword table (fulltext).
//
// A query picks one condition that every match must satisfy and walks only the index
// range that can satisfy it (ids, file names, a category, a keyword); every candidate
// is then tested with the whole list, with the meaning of QueryConditionList::Matches.
// So a walk may only ever give too many candidates, never too few: its range is a
// superset of what the condition accepts.
//
// Candidates are tested on the bytes of their imageinfo record (xbPhotheca::Walk):
// each condition gets the text or number that the record's getter would give, made
// the way ReadImageRecord makes it, and the matcher's own comparisons
// (MatchCriterion, MatchNumberCriterion). No record object is built per candidate.
//
// Two walks avoid reading records one by one, with the same results in the same
// order: the walk over every entry, when the list reads nothing but the imageinfo
// record, is one pass over that table in bulk (ScanForWalk); a keyword's members come
// from the keys of the word-and-id index, which carry their IMAGEID, so no fulltext
// record is read; when the list reads nothing else of a member, whether its entry
// exists is one walk of the id index for all members, not a search for each.
#include "catalog/image_types.h"
#include "catalog/progress.h"
#include "catalog/xb_photheca.h"
#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"
#include "foundation/text_utils.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using xbphotheca::Found;
using xbphotheca::Id;
using xbphotheca::WithoutFill;

// A condition's value read as a whole number, as the matcher reads it (strtol of the
// UTF-8 text), so a walk's key and the matcher agree on every value.
long ReadNumber(const wxString& text) {
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

// Whether every byte is an ASCII character other than NUL, so that the text the
// catalog makes of the bytes (in either of its encodings) has these same characters.
bool IsPlainAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) - 1u >= 0x7fu) return false;
    return true;
}

// The number at the start of an IMAGEID field's bytes, as strtol reads it (as
// xbPhotheca::NumberOf does); directly when the field holds the ten digits of the
// stored form, which `stored` then tells (when given).
long IdOf(std::string_view bytes, bool* stored = nullptr) {
    long id = 0;
    bool digits = bytes.size() == 10;
    for (std::size_t i = 0; digits && i < bytes.size(); ++i) {
        digits = bytes[i] >= '0' && bytes[i] <= '9';
        id = id * 10 + (bytes[i] - '0');
    }
    if (stored != nullptr) *stored = digits;
    if (digits) return id;
    // strtol needs the end marked; an id field is ten bytes.
    const std::string text(bytes);
    return std::strtol(text.c_str(), nullptr, 10);
}

// `bytes` cut to an index key's width and padded with blanks to it.
std::string PaddedKey(const std::string& bytes, std::size_t width) {
    std::string key = bytes.substr(0, width);
    key.append(width - key.size(), ' ');
    return key;
}

// The greatest key of a name that compares at or below `bytes` byte by byte (once
// white space that ends it is dropped): the greatest of its beginnings padded with
// blanks. A name that is a beginning of `bytes` pads to that beginning's key at most
// (white space sorts at or below a blank); one that differs at byte i sorts below the
// key of its first i + 1 bytes.
std::string HighestKeyAtOrBelow(const std::string& bytes, std::size_t width) {
    std::string highest;
    for (std::size_t k = 0; k <= std::min(bytes.size(), width); ++k)
        highest = std::max(highest, PaddedKey(bytes.substr(0, k), width));
    return highest;
}

// A member of a keyword, from a pair of the word-and-id index.
struct KeywordMember {
    long id;
    std::uint32_t record;  // its fulltext record
    bool stored;           // the IMAGEID is in the stored form of `id`
    bool held = false;     // the id index holds the key of `id` (MarkHeldMembers)
};

// Sets `held` of every member whose id the id index `byId` holds as a key, with one
// walk of that index from the lowest member's key, merged with the members in id order,
// instead of a search per member. Only ids from 0 to 9,999,999,999 with keys of ten
// bytes take this road: their keys are their ten digits, so the keys' byte order is the
// ids' order, and any other key in the walk (not ten digits) is no member's. False,
// with nothing set, when the ids or the index do not allow it: the caller then searches
// for each member as before. A damaged node the walk met is left in `rc` (else
// XB_NO_ERROR).
bool MarkHeldMembers(xbNdx* byId, std::vector<KeywordMember>& members, int& rc) {
    rc = XB_NO_ERROR;
    constexpr long kHighestTenDigitId = 9999999999L;
    if (byId->GetKeyLen() != 10) return false;
    std::vector<KeywordMember*> wanted;
    wanted.reserve(members.size());
    for (KeywordMember& m : members) {
        if (m.id == 0) continue;
        if (m.id < 0 || m.id > kHighestTenDigitId) return false;
        wanted.push_back(&m);
    }
    if (wanted.empty()) return true;
    auto byIdOrder = [](const KeywordMember* a, const KeywordMember* b) { return a->id < b->id; };
    // The word-and-id index hands most members in id order already.
    if (!std::is_sorted(wanted.begin(), wanted.end(), byIdOrder))
        std::sort(wanted.begin(), wanted.end(), byIdOrder);
    std::size_t next = 0;
    rc = byId->VisitKeys(Id(wanted.front()->id), [&](std::string_view key, std::uint32_t) {
        long id = 0;
        for (const char c : key) {
            if (c < '0' || c > '9') return true;
            id = id * 10 + (c - '0');
        }
        while (next < wanted.size() && wanted[next]->id < id) ++next;
        for (; next < wanted.size() && wanted[next]->id == id; ++next) wanted[next]->held = true;
        return next < wanted.size();
    });
    if (rc == XB_NO_ERROR) return true;
    for (KeywordMember* m : wanted) m->held = false;
    return false;
}

// Whether rc is an answer a walk ends on (the end of the index, a key that is not
// there) rather than the code of a damaged index.
bool EndsWalk(int rc) {
    return rc == XB_NO_ERROR || rc == XB_FOUND || rc == XB_NOT_FOUND || rc == XB_EOF ||
           rc == XB_BOF;
}

// The progress report of a walk (the parent is handed to the report's factory); it
// holds the catalog's lock counter while it lives, so views that repaint during its
// updates do not read the catalog and move its tables under the walk.
class WalkProgress {
public:
    WalkProgress(ptPhotheca* catalog, wxWindow* parent, const wxString& title,
                 const wxString& message, int maximum, bool full)
        : m_catalog(catalog), m_progress(ptProgress::Create(parent)) {
        m_catalog->Lock(true);
        m_progress->Begin(title, message, {maximum < 1 ? 1 : maximum},
                          full ? PROGRESS_SHOW_TIMES : 0);
    }
    ~WalkProgress() {
        m_progress.reset();
        m_catalog->Unlock();
    }
    // False when the user asked to stop.
    bool Update(int value, const wxString& message) {
        return m_progress->Update(0, value, message);
    }

private:
    ptPhotheca* m_catalog;
    std::unique_ptr<ptProgress> m_progress;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Keywords

namespace {

// Whether an index search answered without meeting damage.
bool Answered(int rc) {
    return rc == XB_FOUND || rc == XB_NOT_FOUND || rc == XB_EOF;
}

}  // namespace

bool xbPhotheca::StoredKeywords(long id, std::set<std::string>& keys) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    xbNdx* byImage = Index(XB_TABLE_FULLTEXT, 1);
    const std::string wanted = Id(id);
    int rc = byImage->FindKey(wanted);
    for (; rc == XB_FOUND || rc == XB_NO_ERROR; rc = byImage->GetNextKey()) {
        if (t->GetField("IMAGEID") != wanted) break;
        keys.insert(t->GetField("WORD"));
    }
    if (rc == XB_FOUND || rc == XB_NO_ERROR || rc == XB_NOT_FOUND || rc == XB_EOF) return true;
    return DamagedIndex(byImage, rc);
}

bool xbPhotheca::ReplaceKeywords(long id, const wxArrayString& words, bool* wrote) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    if (t == nullptr) return EngineError(XB_NOT_OPEN);
    std::set<std::string> stored;
    if (!StoredKeywords(id, stored)) return false;
    std::set<std::string> wanted;
    const std::size_t width = FieldWidth(XB_TABLE_FULLTEXT, "WORD");
    for (const wxString& word : words) wanted.insert(KeyText(word, width));
    std::vector<std::string> added, removed;
    std::set_difference(wanted.begin(), wanted.end(), stored.begin(), stored.end(),
                        std::back_inserter(added));
    std::set_difference(stored.begin(), stored.end(), wanted.begin(), wanted.end(),
                        std::back_inserter(removed));
    if (added.empty() && removed.empty()) return true;
    const std::string idText = Id(id);

    // Every index of the table answers for the keys about to change before anything is
    // written: a damaged node on their way fails the change here with nothing written.
    for (const std::vector<std::string>* keys : {&added, &removed})
        for (const std::string& key : *keys) {
            // The keys of the indexes WORD, IMAGEID and WORD+IMAGEID.
            const std::string probes[] = {key, idText, key + idText};
            for (int index = 0; index < 3; ++index) {
                xbNdx* ndx = Index(XB_TABLE_FULLTEXT, index);
                const int rc = ndx->SeekKey(probes[index]);
                if (!Answered(rc)) return DamagedIndex(ndx, rc);
            }
        }

    // Adds one pair; false with the error set.
    auto add = [&](const std::string& key) {
        t->BlankRecord();
        t->PutField("WORD", key);
        t->PutField("IMAGEID", idText);
        const int rc = t->AppendRecord();
        return rc == XB_NO_ERROR || EngineError(rc);
    };
    // Removes one pair; false with the error set.
    auto remove = [&](const std::string& key) {
        int rc = Index(XB_TABLE_FULLTEXT, 2)->FindKey(key + idText);
        if (rc == XB_FOUND) rc = t->DeleteRecord();
        return rc == XB_NO_ERROR || rc == XB_NOT_FOUND || rc == XB_EOF || EngineError(rc);
    };
    // The new pairs first, then the old ones go; a failure takes back what was done.
    std::vector<std::string> doneAdding, doneRemoving;
    bool ok = true;
    for (const std::string& key : added) {
        if (!(ok = add(key))) break;
        doneAdding.push_back(key);
    }
    for (size_t i = 0; ok && i < removed.size(); ++i) {
        if (!(ok = remove(removed[i]))) break;
        doneRemoving.push_back(removed[i]);
    }
    // The table holds part of the change when it ran to its end, or when a pair written
    // could not be taken back.
    bool kept = ok;
    if (!ok) {
        const int code = GetLastError();
        const wxString text = GetLastErrorText();
        for (const std::string& key : doneAdding) kept = !remove(key) || kept;
        for (const std::string& key : doneRemoving) kept = !add(key) || kept;
        SetError(code, text);
    }
    if (kept && wrote != nullptr) *wrote = true;
    t->Flush();
    return ok;
}

bool xbPhotheca::DeleteKeywords(long id) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    if (t == nullptr) return false;
    xbNdx* byImage = Index(XB_TABLE_FULLTEXT, 1);
    int rc;
    for (rc = byImage->FindKey(Id(id)); rc == XB_FOUND; rc = byImage->FindKey(Id(id))) {
        rc = t->DeleteRecord();
        if (rc != XB_NO_ERROR) break;
    }
    if (rc == XB_NOT_FOUND || rc == XB_EOF) rc = XB_NO_ERROR;
    const int flushed = t->Flush();
    if (rc == XB_NO_ERROR) rc = flushed;
    return rc == XB_NO_ERROR || EngineError(rc);
}

bool xbPhotheca::HasKeyword(long id, const wxString& word) {
    if (Table(XB_TABLE_FULLTEXT) == nullptr) return false;
    // Folded as keywords are stored. In real-delete mode a key always belongs to a live
    // record, so the record need not be read.
    const std::string key =
        KeyText(ptKeywordKey(word), FieldWidth(XB_TABLE_FULLTEXT, "WORD")) + Id(id);
    xbNdx* byWordAndId = Index(XB_TABLE_FULLTEXT, 2);
    if (Table(XB_TABLE_FULLTEXT)->GetRealDelete())
        return LookupFound(byWordAndId, byWordAndId->SeekKey(key));
    return LookupFound(byWordAndId, byWordAndId->FindKey(key)) &&
           !Table(XB_TABLE_FULLTEXT)->RecordDeleted();
}

bool xbPhotheca::KeywordRun(const wxString& word, ptIdListImageSet* set) {
    xbDbf* t = Table(XB_TABLE_FULLTEXT);
    xbNdx* byWord = Index(XB_TABLE_FULLTEXT, 0);
    wxString wanted = word;
    wanted = ptKeywordKey(wanted.Trim(false));
    int rc;
    for (rc = byWord->FindKey(ToBytes(wanted)); Found(rc); rc = byWord->GetNextKey()) {
        wxString stored = GetText(t, "WORD");
        stored.Trim(true).Trim(false);
        if (!stored.IsSameAs(wanted, false)) break;
        const long id = GetNumber(t, "IMAGEID");
        if (!set->Contains(id)) set->AddId(id);
    }
    return EndsWalk(rc) || DamagedIndex(byWord, rc);
}

bool xbPhotheca::MembersHeld(const wxArrayLong& ids, const xbNdx* members) {
    std::vector<KeywordMember> found;
    found.reserve(ids.size());
    for (long id : ids) found.push_back({id, 0, true});
    xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
    int rc = XB_NO_ERROR;
    const bool marked = MarkHeldMembers(byId, found, rc);
    if (rc != XB_NO_ERROR) return DamagedIndex(byId, rc);
    std::vector<long> missing;
    for (const KeywordMember& member : found) {
        if (member.id == 0 || (marked && member.held)) continue;
        rc = byId->SeekKey(Id(member.id));
        if (rc == XB_NOT_FOUND || rc == XB_EOF)
            missing.push_back(member.id);
        else if (rc != XB_FOUND)
            return DamagedIndex(byId, rc);
    }
    return missing.empty() || EntriesMissing(members, missing);
}

// A set builder that met a damaged index gives no set, as Query does: a short one would
// pass for the answer.
ptImageSet* xbPhotheca::CreateImageSet(const wxString& word) {
    ClearError();
    std::unique_ptr<ptIdListImageSet> set(new ptIdListImageSet(this));
    if (Table(XB_TABLE_FULLTEXT) == nullptr) return set.release();
    if (!KeywordRun(word, set.get()) || !MembersHeld(set->GetIds(), Index(XB_TABLE_FULLTEXT, 0)))
        return nullptr;
    return set.release();
}

ptImageSet* xbPhotheca::CreateKeywordImageSet(const wxArrayString& words, bool all) {
    ClearError();
    std::unique_ptr<ptIdListImageSet> set(new ptIdListImageSet(this));
    if (Table(XB_TABLE_FULLTEXT) == nullptr || words.IsEmpty()) return set.release();
    xbNdx* byWord = Index(XB_TABLE_FULLTEXT, 0);
    if (!all) {
        for (const wxString& word : words)
            if (!KeywordRun(word, set.get())) return nullptr;
        return MembersHeld(set->GetIds(), byWord) ? set.release() : nullptr;
    }
    // Every word: the images of the first word that hold each of the others.
    std::unique_ptr<ptIdListImageSet> first(new ptIdListImageSet(this));
    if (!KeywordRun(words[0], first.get())) return nullptr;
    BeginLookups();
    for (long id : first->GetIds()) {
        bool every = true;
        for (size_t w = 1; w < words.GetCount() && every; ++w) every = HasKeyword(id, words[w]);
        if (LookupsFailed()) return nullptr;
        if (every && !set->Contains(id)) set->AddId(id);
    }
    return MembersHeld(set->GetIds(), byWord) ? set.release() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Testing a walk's candidates

// The candidate step of every walk, for the entry whose imageinfo record the table
// holds. The list is combined as QueryConditionList::Matches combines it (strictly
// left to right, a condition evaluated only when it can still change the result), and
// each condition as QueryCondition::Matches evaluates it for an xbImageInfo of that
// record: the same getter values, made from the record's bytes, and the same catalog
// calls. A record's custom values and categories are those GetCustomValue and
// IsImageInCategory answer (what the record class reads on first use). While a walk
// lives, the tables it reads are read ahead.
struct xbPhotheca::Walk {
    Walk(xbPhotheca* catalog, const QueryConditionList& conditions, bool hideDeleted,
         ptIdListImageSet* set);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Appends the entry's id to the set when it is no default entry, the list accepts
    // it and (hiding deleted entries) it is not deleted. `known`: a condition of the
    // list that the walk already knows the entry satisfies, or null.
    void Candidate(const QueryCondition* known);
    // The same for entry `id` of a walk over member records (category, keyword), with
    // the steps of GetImageInfo(id): the error state cleared. Its imageinfo record is
    // read only when a condition of the list reads a field of it. XB_NO_ERROR;
    // XB_NOT_FOUND when the id index does not find the entry (the entry goes with its
    // members, so one of the two indexes is damaged); or the code of a damaged id index.
    int Member(long id, bool stored, const QueryCondition* known);
    // The same for an entry already known to exist (the id index holds its key).
    // REQUIRES: !NeedsRecord().
    void HeldMember(long id, bool stored, const QueryCondition* known);
    // Whether a condition of the list reads a field of the imageinfo record besides
    // the id, so that Member reads the member's record.
    bool NeedsRecord() const { return m_needsRecord; }
    // Whether a lookup of a candidate's conditions met a damaged index (the error is
    // then set): the walk gives no answer.
    bool Failed() { return m_catalog->LookupsFailed(); }

    // Whether every condition of the list reads nothing but the imageinfo record, so
    // that Accepts needs no catalog call and may run inside a pass over the table.
    bool RecordOnly() const { return m_recordOnly; }
    // The imageinfo fields the walk reads: the id and those of its conditions.
    std::vector<int> FieldsRead() const;
    // REQUIRES: RecordOnly(). Whether the list accepts the record `bytes` of entry `id`
    // (as Candidate would test it); `bytes` is read during the call only.
    bool Accepts(const char* bytes, long id);
    // The last step of Candidate for an entry Accepts took: hiding deleted entries, and
    // the id appended to the set.
    void Admit(long id, bool stored);

private:
    struct Prepared {
        const QueryCondition* condition = nullptr;
        int field = -1;  // general fields read from the record: its imageinfo field
        int type = -1;   // custom: the field's type
        long catId = 0;  // category: the category id
        wxString word;   // keyword: the word as the matcher asks for it
        // "contains" and "does not contain" of a text field with a value of plain ASCII:
        // the value's bytes, searched for in the field's bytes when they are plain ASCII
        // too (the text the matcher would make of them has the same characters).
        bool byBytes = false;
        std::string bytes;
    };

    bool Evaluate(const Prepared& p);
    bool Conditions();
    void Decide(bool stored);
    std::string_view Field(int no) const;
    const wxString& PackedDate(std::string_view stored);

    xbPhotheca* m_catalog;
    const QueryConditionList& m_conditions;
    bool m_hideDeleted;
    ptIdListImageSet* m_set;
    xbDbf* m_info;
    std::vector<Prepared> m_prepared;
    bool m_needsRecord = false;  // some condition reads a field of imageinfo besides the id
    bool m_recordOnly = true;    // see RecordOnly()
    int m_idField;
    std::string m_record;  // the candidate's imageinfo record, as read
    // The candidate's record bytes (m_record's, or a pass's), null when not read.
    const char* m_bytes = nullptr;
    long m_id = 0;
    const QueryCondition* m_known = nullptr;
    // Stored date -> the matcher's text of it: the parse and the text of a date depend
    // on its bytes (and the time zone) only.
    std::unordered_map<std::string, wxString> m_dates;
};

xbPhotheca::Walk::Walk(xbPhotheca* catalog, const QueryConditionList& conditions, bool hideDeleted,
                       ptIdListImageSet* set)
    : m_catalog(catalog),
      m_conditions(conditions),
      m_hideDeleted(hideDeleted),
      m_set(set),
      m_info(catalog->Table(XB_TABLE_IMAGEINFO)) {
    m_idField = m_info->GetFieldNo("IMAGEID");
    static const char* const kRecordFields[QUERY_GENERAL_FIELD_COUNT] = {
        "IMAGEID", "FILENAME", "PATH",   "VOLUME", "TYPE",  "WIDTH", "HEIGHT", "DATASIZE",
        "ICDATE",  "IMDATE",   "ECDATE", "EMDATE", nullptr, nullptr, nullptr};
    for (size_t i = 0; i < conditions.GetCount(); ++i) {
        const QueryCondition& c = conditions[i];
        Prepared p;
        p.condition = &c;
        switch (c.GetFieldKind()) {
            case QUERY_KIND_GENERAL:
                if (c.GetFieldId() >= 0 && c.GetFieldId() < QUERY_GENERAL_FIELD_COUNT &&
                    kRecordFields[c.GetFieldId()] != nullptr)
                    p.field = m_info->GetFieldNo(kRecordFields[c.GetFieldId()]);
                if (c.GetFieldId() != QUERY_FIELD_ID && p.field >= 0) m_needsRecord = true;
                if (c.GetFieldId() == QUERY_FIELD_STORAGE_TYPE ||
                    c.GetFieldId() == QUERY_FIELD_LOCAL_FILE ||
                    c.GetFieldId() == QUERY_FIELD_DELETED)
                    m_recordOnly = false;
                if ((c.GetFieldId() == QUERY_FIELD_FILENAME || c.GetFieldId() == QUERY_FIELD_PATH ||
                     c.GetFieldId() == QUERY_FIELD_VOLUME) &&
                    (c.GetOperator() == QUERY_OP_CONTAINS ||
                     c.GetOperator() == QUERY_OP_NOT_CONTAINS)) {
                    const wxString value = kvTrimRight(c.GetValue());
                    p.byBytes = value.IsAscii() && value.find('\0') == wxString::npos;
                    if (p.byBytes) p.bytes = value.ToStdString();
                }
                break;
            case QUERY_KIND_CUSTOM:
                // The definitions do not change while a query runs.
                p.type = catalog->GetCustomFieldType(c.GetFieldId());
                m_recordOnly = false;
                break;
            case QUERY_KIND_CATEGORY:
                p.catId = ReadNumber(c.GetValue());
                m_recordOnly = false;
                break;
            case QUERY_KIND_KEYWORD:
                p.word = ptKeywordKey(c.GetValue());
                m_recordOnly = false;
                break;
            default:
                break;
        }
        m_prepared.push_back(p);
    }
    for (int t : {XB_TABLE_IMAGEINFO, XB_TABLE_ATTRVALUE, XB_TABLE_CATEGORY, XB_TABLE_FULLTEXT})
        m_catalog->Table(t)->BeginReadAhead();
    m_catalog->BeginLookups();
}

xbPhotheca::Walk::~Walk() {
    for (int t : {XB_TABLE_IMAGEINFO, XB_TABLE_ATTRVALUE, XB_TABLE_CATEGORY, XB_TABLE_FULLTEXT})
        m_catalog->Table(t)->EndReadAhead();
}

std::string_view xbPhotheca::Walk::Field(int no) const {
    if (no < 0 || no >= m_info->FieldCount() || m_bytes == nullptr) return std::string_view();
    const xbDbf::FieldInfo& f = m_info->Fields()[static_cast<size_t>(no)];
    return std::string_view(m_bytes + 1 + f.offset, static_cast<size_t>(f.length));
}

const wxString& xbPhotheca::Walk::PackedDate(std::string_view stored) {
    auto it = m_dates.find(std::string(stored));
    if (it == m_dates.end())
        it = m_dates
                 .emplace(std::string(stored),
                          kvDateTimeToText(xbphotheca::ParseStoredDate(stored), true, true))
                 .first;
    return it->second;
}

bool xbPhotheca::Walk::Evaluate(const Prepared& p) {
    const QueryCondition& c = *p.condition;
    if (&c == m_known) return true;
    switch (c.GetFieldKind()) {
        case QUERY_KIND_GENERAL:
            switch (c.GetFieldId()) {
                case QUERY_FIELD_ID:
                    return MatchNumberCriterion(c, m_id);
                case QUERY_FIELD_FILENAME:
                case QUERY_FIELD_PATH:
                case QUERY_FIELD_VOLUME: {
                    // The record's getter gives the text without the blanks that
                    // fill its field.
                    const std::string_view stored = WithoutFill(Field(p.field));
                    if (p.byBytes && IsPlainAscii(stored))
                        return (stored.find(p.bytes) != std::string_view::npos) ==
                               (c.GetOperator() == QUERY_OP_CONTAINS);
                    return MatchCriterion(c, m_catalog->FromBytes(stored));
                }
                case QUERY_FIELD_TYPE: {
                    wxString type = m_catalog->FromBytes(Field(p.field));
                    type.Trim(true);
                    const char* name = ImageTypeName(ImageTypeFromName(type));
                    return MatchCriterion(c,
                                          name == nullptr ? wxString() : wxString::FromAscii(name));
                }
                case QUERY_FIELD_WIDTH:
                case QUERY_FIELD_HEIGHT:
                case QUERY_FIELD_DATASIZE:
                    return MatchNumberCriterion(c, NumberOf(Field(p.field)));
                case QUERY_FIELD_IMAGE_CREATE_DATE:
                case QUERY_FIELD_IMAGE_MOD_DATE:
                case QUERY_FIELD_ENTRY_CREATE_DATE:
                case QUERY_FIELD_ENTRY_MOD_DATE:
                    return MatchCriterion(c, PackedDate(Field(p.field)));
                case QUERY_FIELD_STORAGE_TYPE:
                    return MatchNumberCriterion(c, m_catalog->GetStorageType(m_id));
                case QUERY_FIELD_LOCAL_FILE:
                    return MatchNumberCriterion(c, m_catalog->HasImageFile(m_id) ? 1 : 0);
                case QUERY_FIELD_DELETED:
                    return MatchNumberCriterion(c, m_catalog->IsImageDeleted(m_id) ? 1 : 0);
                default:
                    return false;
            }
        case QUERY_KIND_CUSTOM: {
            if (p.type < 0 || p.type >= CUSTOM_FIELD_TYPE_COUNT) return false;
            wxString value;
            if (!m_catalog->GetCustomValue(m_id, c.GetFieldId(), value)) return false;
            return MatchCriterion(c, value);
        }
        case QUERY_KIND_CATEGORY:
            if (c.GetOperator() == QUERY_OP_EQUAL)
                return m_catalog->IsImageInCategory(m_id, p.catId);
            if (c.GetOperator() == QUERY_OP_NOT_EQUAL)
                return !m_catalog->IsImageInCategory(m_id, p.catId);
            return false;
        case QUERY_KIND_KEYWORD:
            if (c.GetOperator() == QUERY_OP_EQUAL) return m_catalog->HasKeyword(m_id, p.word);
            if (c.GetOperator() == QUERY_OP_NOT_EQUAL) return !m_catalog->HasKeyword(m_id, p.word);
            return false;
        default:
            return false;
    }
}

std::vector<int> xbPhotheca::Walk::FieldsRead() const {
    std::vector<int> fields = {m_idField};
    for (const Prepared& p : m_prepared)
        if (p.field >= 0) fields.push_back(p.field);
    return fields;
}

void xbPhotheca::Walk::Candidate(const QueryCondition* known) {
    // A copy: the catalog calls of some conditions move the table's buffer.
    m_record.assign(m_info->Buffer(), static_cast<size_t>(m_info->GetRecordLen()));
    m_bytes = m_record.data();
    m_id = NumberOf(Field(m_idField));
    if (m_id == 0) return;
    m_known = known;
    Decide(Field(m_idField) == Id(m_id));
}

int xbPhotheca::Walk::Member(long id, bool stored, const QueryCondition* known) {
    m_catalog->ClearError();
    const std::string key = Id(id);
    xbNdx* byId = m_catalog->Index(XB_TABLE_IMAGEINFO, 0);
    int rc = m_needsRecord ? byId->FindKey(key) : byId->SeekKey(key);
    if (rc != XB_FOUND) return rc == XB_EOF ? XB_NOT_FOUND : rc;
    if (m_needsRecord) {
        m_record.assign(m_info->Buffer(), static_cast<size_t>(m_info->GetRecordLen()));
        m_bytes = m_record.data();
    } else {
        m_bytes = nullptr;
    }
    // The entry found carries the key, so its IMAGEID is `id` in the stored form.
    m_id = id;
    m_known = stored ? known : nullptr;
    Decide(true);
    return XB_NO_ERROR;
}

void xbPhotheca::Walk::HeldMember(long id, bool stored, const QueryCondition* known) {
    m_catalog->ClearError();
    m_bytes = nullptr;
    m_id = id;
    m_known = stored ? known : nullptr;
    Decide(true);
}

bool xbPhotheca::Walk::Accepts(const char* bytes, long id) {
    m_bytes = bytes;
    m_id = id;
    m_known = nullptr;
    const bool result = Conditions();
    m_bytes = nullptr;
    return result;
}

bool xbPhotheca::Walk::Conditions() {
    bool result = true;
    if (!m_prepared.empty()) {
        result = m_prepared.front().condition->GetConjunction() == QUERY_AND;
        for (const Prepared& p : m_prepared) {
            const int conjunction = p.condition->GetConjunction();
            if (conjunction == QUERY_AND)
                result = result && Evaluate(p);
            else if (conjunction == QUERY_OR)
                result = result || Evaluate(p);
        }
    }
    return result;
}

// `stored`: the entry's record carries its id in the stored form.
void xbPhotheca::Walk::Decide(bool stored) {
    if (Conditions() && !Failed()) Admit(m_id, stored);
}

void xbPhotheca::Walk::Admit(long id, bool stored) {
    m_id = id;
    if (m_hideDeleted) {
        // Every walk stands on a live record (deleted ones have no keys), which is the
        // one IsImageDeleted finds when the record carries its id in the stored form;
        // only its clearing of the error state is left to do.
        if (stored)
            m_catalog->ClearError();
        else if (m_catalog->IsImageDeleted(m_id))
            return;
    }
    m_set->AddId(m_id);
}

// The walk in id order stands on the pairs of the id index from the key of id 1 on:
// the live records with such keys (every live record has its pair) and the records
// another program marked deleted but left indexed, in the order of (key, record
// number). The pass tests every such record as the walk would (a record marked
// deleted is one only when the index still holds its pair) and hands the ones taken
// to the walk in that order.
bool xbPhotheca::ScanForWalk(Walk& walk, const std::function<bool(long)>& report) {
    xbDbf* info = Table(XB_TABLE_IMAGEINFO);
    xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
    const int idField = info->GetFieldNo("IMAGEID");
    const std::string lowest =
        Id(1).substr(0, std::min<std::size_t>(10, static_cast<std::size_t>(byId->GetKeyLen())));
    struct Taken {
        std::string key;
        std::uint32_t record;
        long id;
        bool operator<(const Taken& other) const {
            return key != other.key ? key < other.key : record < other.record;
        }
    };
    std::vector<Taken> taken;
    long passed = 0;
    const int rc = info->ScanRecordsWhile(
        [&](std::uint32_t recNo, const char* bytes) {
            const std::string_view key = info->FieldIn(bytes, idField);
            if (key.substr(0, lowest.size()).compare(lowest) < 0) return true;
            // A freed slot, or a record another program marked deleted and unindexed.
            if (xbDbf::IsDeletedRecord(bytes) && !HoldsPair(byId, std::string(key), recNo))
                return true;
            // Counted as the walk in id order counts the pairs it stands on.
            if (!report(passed++)) return false;
            const long id = IdOf(key);
            if (id == 0 || !walk.Accepts(bytes, id)) return true;
            taken.push_back({std::string(key), recNo, id});
            return true;
        },
        walk.FieldsRead());
    if (rc != XB_NO_ERROR) return EngineError(rc);
    // Records are mostly appended in id order, so the list is often sorted already.
    if (!std::is_sorted(taken.begin(), taken.end())) std::sort(taken.begin(), taken.end());
    for (const Taken& t : taken) walk.Admit(t.id, t.key == Id(t.id));
    return true;
}

bool xbPhotheca::HoldsPair(xbNdx* index, const std::string& key, std::uint32_t record) {
    bool holds = false;
    index->VisitKeys(key, [&](std::string_view k, std::uint32_t r) {
        if (k != key) return false;
        holds = r == record;
        return !holds;
    });
    return holds;
}

// ---------------------------------------------------------------------------------------
// Damaged indexes

wxString xbphotheca::RebuildAdvice() {
    return _(
        "Close the Photheca and open it again to rebuild the index\n"
        "from its table (Tools > Pack Photheca rebuilds it as well).");
}

namespace {

// The step that mends a damaged index: the index is marked when it is found damaged
// (MarkForRebuild), and the next open rebuilds it from its table before it does what a
// change cut short left; Pack rebuilds every index of an open Photheca as well.
wxString PackAdvice() {
    return xbphotheca::RebuildAdvice();
}

wxString IndexFile(const xbNdx* index) {
    return wxString(index->GetFileName().c_str(), wxConvFile);
}

// The first sentence of every damaged-index message: the file's path on a line of its
// own, as a path is too long to share a line of the message box.
wxString DamagedFile(const xbNdx* index) {
    return wxString::Format(_("The index file\n%s\nis damaged."), IndexFile(index));
}

// The engine's message of a damaged node as a sentence of the box: the subject (the node
// and its file, up to the file's name) on one line and what is wrong with it on the
// next, beginning with a capital letter and ending with a full stop, so that the box
// breaks its lines between these phrases rather than inside one.
wxString DamageSentence(wxString detail) {
    if (detail.empty()) return detail;
    detail[0] = wxToupper(detail[0]);
    if (!detail.EndsWith(".")) detail += ".";
    const size_t subject = detail.find(".ndx ");
    if (subject != wxString::npos) detail[subject + 4] = '\n';
    return detail;
}

}  // namespace

void xbPhotheca::MarkForRebuild(const xbNdx* index) {
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        if (!m_tables[t] || m_tables[t]->IsReadOnly()) continue;
        for (const auto& own : m_indexes[t])
            if (own.get() == index) (void)own->MarkFoundDamaged();
    }
    (void)EngineDetail(XB_NO_ERROR);  // a mark that failed leaves no message to borrow
}

bool xbPhotheca::DamagedIndex(const xbNdx* index, int rc) {
    const wxString detail = EngineDetail(rc);
    MarkForRebuild(index);
    SetError(PHOTHECA_ERR_DATABASE,
             DamagedFile(index) +
                 (detail.empty() ? wxString() : "\n" + DamageSentence(detail.Mid(1))) + "\n" +
                 PackAdvice());
    return false;
}

bool xbPhotheca::LookupFound(const xbNdx* index, int rc) {
    if (rc == XB_FOUND) return true;
    if (rc == XB_NOT_FOUND || rc == XB_EOF) return false;
    DamagedIndex(index, rc);
    if (m_lookupDamage.empty()) m_lookupDamage = GetLastErrorText();
    return false;
}

bool xbPhotheca::LookupsFailed() {
    if (m_lookupDamage.empty()) return false;
    SetError(PHOTHECA_ERR_DATABASE, m_lookupDamage);
    return true;
}

bool xbPhotheca::EveryEntryIndexed(const xbNdx* byId, long pairs) {
    // Only a walk that came up short reads the table: one pass that counts the records
    // the walk should have stood on, as ScanForWalk takes them.
    xbDbf* info = Table(XB_TABLE_IMAGEINFO);
    const int idField = info->GetFieldNo("IMAGEID");
    const std::string lowest =
        Id(1).substr(0, std::min<std::size_t>(10, static_cast<std::size_t>(byId->GetKeyLen())));
    long held = 0;
    const int rc = info->ScanRecordsWhile(
        [&](std::uint32_t, const char* bytes) {
            if (xbDbf::IsDeletedRecord(bytes)) return true;
            const std::string_view key = info->FieldIn(bytes, idField);
            if (key.substr(0, lowest.size()).compare(lowest) >= 0) ++held;
            return true;
        },
        {idField});
    if (rc != XB_NO_ERROR) return EngineError(rc);
    if (held <= pairs) return true;
    MarkForRebuild(byId);
    SetError(
        PHOTHECA_ERR_DATABASE,
        DamagedFile(byId) + "\n" +
            wxString::Format(_("It lists %ld of the %ld entries its table holds."), pairs, held) +
            "\n" + PackAdvice());
    return false;
}

bool xbPhotheca::EntriesMissing(const xbNdx* members, std::vector<long> ids) {
    // Only here, where the walk has met such members, is the table read: one pass over
    // its ids.
    std::sort(ids.begin(), ids.end());
    xbDbf* info = Table(XB_TABLE_IMAGEINFO);
    const int idField = info->GetFieldNo("IMAGEID");
    long held = -1;
    const int rc = info->ScanRecordsWhile(
        [&](std::uint32_t, const char* bytes) {
            if (xbDbf::IsDeletedRecord(bytes)) return true;
            const long id = IdOf(info->FieldIn(bytes, idField));
            if (!std::binary_search(ids.begin(), ids.end(), id)) return true;
            held = id;
            return false;
        },
        {idField});
    if (rc != XB_NO_ERROR) return EngineError(rc);
    if (held < 0) return true;
    const xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
    MarkForRebuild(byId);
    SetError(PHOTHECA_ERR_DATABASE,
             DamagedFile(byId) + "\n" +
                 wxString::Format(_("It does not find image id %ld,\nwhich its table holds "
                                    "and the index file\n%s\nnames."),
                                  held, IndexFile(members)) +
                 "\n" + PackAdvice());
    return false;
}

// ---------------------------------------------------------------------------------------
// Image sets and the query scan

ptImageSet* xbPhotheca::GetAllImages() {
    return new xbAllImagesSet(this);
}

ptImageSet* xbPhotheca::Query(const QueryConditionList& conditions, bool hideDeleted,
                              wxWindow* progressParent) {
    auto* set = new ptIdListImageSet(this);
    if (Table(XB_TABLE_IMAGEINFO) == nullptr) return set;

    // A condition every match must satisfy: the list is combined strictly from left to
    // right, so condition i decides only when every later condition is joined by "and"
    // (an "or" anywhere after it can accept what it refuses), and i itself is the first
    // or joined by "and".
    const QueryCondition* pick = nullptr;
    std::vector<const QueryCondition*> necessary;
    const size_t count = conditions.GetCount();
    size_t lastOr = 0;  // conditions before this one are followed by a non-"and"
    for (size_t i = 1; i < count; ++i)
        if (conditions[i].GetConjunction() != QUERY_AND) lastOr = i;
    for (size_t i = lastOr; i < count; ++i) {
        const QueryCondition& c = conditions[i];
        if (i > 0 && c.GetConjunction() != QUERY_AND) continue;
        necessary.push_back(&c);
        if (pick != nullptr) continue;
        const int op = c.GetOperator();
        const bool range = op == QUERY_OP_EQUAL || op == QUERY_OP_LESS ||
                           op == QUERY_OP_LESS_EQUAL || op == QUERY_OP_GREATER ||
                           op == QUERY_OP_GREATER_EQUAL;
        if (c.GetFieldKind() == QUERY_KIND_GENERAL && range &&
            (c.GetFieldId() == QUERY_FIELD_ID ||
             (c.GetFieldId() == QUERY_FIELD_FILENAME && m_utf8)))
            pick = &c;
        else if ((c.GetFieldKind() == QUERY_KIND_CATEGORY ||
                  c.GetFieldKind() == QUERY_KIND_KEYWORD) &&
                 op == QUERY_OP_EQUAL)
            pick = &c;
    }

    xbDbf* info = Table(XB_TABLE_IMAGEINFO);
    const int idField = info->GetFieldNo("IMAGEID");
    // A walk that met a damaged index gives no set: a short one would pass for the
    // answer. Its argument sets the error, which names the index.
    auto failed = [&set](bool /*errorSet*/) -> ptImageSet* {
        delete set;
        return nullptr;
    };

    if (pick == nullptr) {
        // Full walk in id order from the first id above the default entry.
        const long total = GetImageCount();
        WalkProgress progress(this, progressParent, _("Querying Photheca..."),
                              wxString::Format(_("Scanning record 0 of %ld"), total - 1),
                              static_cast<int>(total - 1), true);
        Walk walk(this, conditions, hideDeleted, set);
        xbNdx* byId = Index(XB_TABLE_IMAGEINFO, 0);
        long counter = 0;
        if (walk.RecordOnly()) {
            const bool scanned = ScanForWalk(walk, [&](long scanned) {
                // Records marked deleted by another program count too: the count may
                // go past the total.
                const long shown = std::min(scanned, total - 1);
                return (scanned % 100 != 0 && scanned != total - 1) ||
                       progress.Update(
                           static_cast<int>(shown),
                           wxString::Format(_("Scanning record %ld of %ld"), shown, total - 1));
            });
            return scanned ? set : failed(false);
        }
        int rc;
        for (rc = byId->FindKey(Id(1)); Found(rc) || rc == XB_NOT_FOUND; rc = byId->GetNextKey()) {
            if ((counter % 100 == 0 || counter == total - 1) &&
                !progress.Update(
                    static_cast<int>(counter),
                    wxString::Format(_("Scanning record %ld of %ld"), counter, total - 1)))
                break;
            ++counter;
            walk.Candidate(nullptr);
            if (walk.Failed()) return failed(true);
        }
        if (!EndsWalk(rc)) return failed(DamagedIndex(byId, rc));
        // Every entry has its pair in the id index: a walk to the end that stood on
        // fewer pairs than the table holds entries went past pairs the index lost.
        if (rc == XB_EOF && counter < total && !EveryEntryIndexed(byId, counter))
            return failed(true);
        return set;
    }

    const int kind = pick->GetFieldKind();
    const int op = pick->GetOperator();
    WalkProgress progress(this, progressParent, _("Querying Photheca..."), _("0 records scanned"),
                          1000, false);
    Walk walk(this, conditions, hideDeleted, set);
    long counter = 0;
    auto report = [&]() {
        bool go = counter % 100 != 0 ||
                  progress.Update(static_cast<int>(counter % 1000),
                                  wxString::Format(_("%ld records scanned"), counter));
        ++counter;
        return go;
    };

    if (kind == QUERY_KIND_GENERAL && pick->GetFieldId() == QUERY_FIELD_FILENAME) {
        // File names: the index orders the stored names padded with blanks to the
        // field's width, byte by byte; the walk covers every key whose name can satisfy
        // the condition as the matcher compares it (the name without its fill against
        // the value without trailing white space, or as given for "is less than"), with
        // leading blanks kept on both sides.
        xbNdx* index = Index(XB_TABLE_IMAGEINFO, 1);
        const int field = info->GetFieldNo("FILENAME");
        const std::size_t width = FieldWidth(XB_TABLE_IMAGEINFO, "FILENAME");
        auto compared = [&](const QueryCondition& c) {
            return ToBytes(c.GetOperator() == QUERY_OP_LESS ? c.GetValue()
                                                            : kvTrimRight(c.GetValue()));
        };
        const std::string value = compared(*pick);
        // The upper end of the walk: no key above it can satisfy the condition.
        std::string upper;
        if (op == QUERY_OP_EQUAL) {
            upper = PaddedKey(value, width);
        } else if (op == QUERY_OP_LESS || op == QUERY_OP_LESS_EQUAL) {
            upper = HighestKeyAtOrBelow(value, width);
        } else {
            for (const QueryCondition* c : necessary)
                if (c != pick && c->GetFieldKind() == QUERY_KIND_GENERAL &&
                    c->GetFieldId() == QUERY_FIELD_FILENAME &&
                    (c->GetOperator() == QUERY_OP_LESS ||
                     c->GetOperator() == QUERY_OP_LESS_EQUAL)) {
                    upper = HighestKeyAtOrBelow(compared(*c), width);
                    break;
                }
        }
        int rc;
        if (op == QUERY_OP_LESS || op == QUERY_OP_LESS_EQUAL) {
            rc = index->GetFirstKey();
        } else {
            // Every name that satisfies "=", ">" or ">=" begins with the value or is
            // greater: the walk starts at the first key that is not smaller.
            rc = index->FindKey(value);
            if (rc == XB_NOT_FOUND) rc = XB_NO_ERROR;
        }
        for (; Found(rc); rc = index->GetNextKey()) {
            if (!report()) break;
            if (!upper.empty() && info->FieldView(field).compare(upper) > 0) break;
            if (NumberOf(info->FieldView(idField)) == 0) continue;
            walk.Candidate(nullptr);
            if (walk.Failed()) return failed(true);
        }
        if (!EndsWalk(rc)) return failed(DamagedIndex(index, rc));
        return set;
    }

    if (kind == QUERY_KIND_GENERAL) {
        xbNdx* index = Index(XB_TABLE_IMAGEINFO, 0);
        const int field = idField;
        wxString text = pick->GetValue();
        text.Trim(true).Trim(false);
        const std::string key = Id(ReadNumber(text));
        const std::string wanted(kvTrimBytes(key));
        // An upper bound on the id among the necessary conditions ends a walk that goes
        // up from its key.
        std::string bound;
        int boundOp = -1;
        if (op == QUERY_OP_GREATER || op == QUERY_OP_GREATER_EQUAL) {
            for (const QueryCondition* c : necessary) {
                if (c == pick || c->GetFieldKind() != QUERY_KIND_GENERAL ||
                    c->GetFieldId() != pick->GetFieldId() ||
                    (c->GetOperator() != QUERY_OP_LESS && c->GetOperator() != QUERY_OP_LESS_EQUAL))
                    continue;
                wxString v = c->GetValue();
                v.Trim(true).Trim(false);
                bound = std::string(kvTrimBytes(Id(ReadNumber(v))));
                boundOp = c->GetOperator();
                break;
            }
        }
        int rc;
        if (op == QUERY_OP_LESS || op == QUERY_OP_LESS_EQUAL) {
            rc = index->GetFirstKey();
        } else {
            rc = index->FindKey(key);
            // "=" needs the key itself; ">" and ">=" go on from the next greater key
            // when the value is no key.
            if (rc == XB_NOT_FOUND && op != QUERY_OP_EQUAL) rc = XB_NO_ERROR;
            if (op == QUERY_OP_GREATER)
                while (Found(rc) && kvTrimBytes(info->FieldView(field)) == wanted)
                    rc = index->GetNextKey();
        }
        for (; Found(rc); rc = index->GetNextKey()) {
            if (!report()) break;
            const std::string_view value = kvTrimBytes(info->FieldView(field));
            const int c = value.compare(wanted);
            const bool inRange = op == QUERY_OP_EQUAL        ? c == 0
                                 : op == QUERY_OP_LESS       ? c < 0
                                 : op == QUERY_OP_LESS_EQUAL ? c <= 0
                                 : op == QUERY_OP_GREATER    ? c > 0
                                                             : c >= 0;
            if (!inRange) break;
            if (boundOp == QUERY_OP_LESS
                    ? value.compare(bound) >= 0
                    : boundOp == QUERY_OP_LESS_EQUAL && value.compare(bound) > 0)
                break;
            if (NumberOf(info->FieldView(idField)) == 0) continue;
            walk.Candidate(nullptr);
            if (walk.Failed()) return failed(true);
        }
        if (!EndsWalk(rc)) return failed(DamagedIndex(index, rc));
        return set;
    }

    // Category or keyword: walk the member records, fetch each entry.
    const bool byCategory = kind == QUERY_KIND_CATEGORY;
    xbDbf* members = Table(byCategory ? XB_TABLE_CATEGORY : XB_TABLE_FULLTEXT);
    xbNdx* index = Index(byCategory ? XB_TABLE_CATEGORY : XB_TABLE_FULLTEXT, 0);
    const std::string key =
        byCategory ? Id(ReadNumber(pick->GetValue()))
                   : KeyText(ptKeywordKey(pick->GetValue()), FieldWidth(XB_TABLE_FULLTEXT, "WORD"));
    const int keyField = members->GetFieldNo(byCategory ? "CATID" : "WORD");
    // Members whose entry the id index does not find: entries deleted by a program that
    // left their members behind, or a damaged id index (EntriesMissing tells).
    std::vector<long> missing;
    const int memberId = members->GetFieldNo("IMAGEID");
    // A member stored under its id in the stored form satisfies the walk's own
    // condition: for a category, the matcher's category id is the walk's; for a keyword,
    // when the word the matcher asks HasKeyword for has the walk's key, the member is
    // the fulltext record HasKeyword would find.
    const bool ownHolds = byCategory || KeyText(kvTrimRight(pick->GetValue()),
                                                FieldWidth(XB_TABLE_FULLTEXT, "WORD")) == key;
    if (!byCategory) {
        // The word's members in the order of the word index (its key, then the record
        // number), taken from the keys of the word-and-id index, which carry each
        // member's IMAGEID: no fulltext record is read.
        const std::size_t idWidth = FieldWidth(XB_TABLE_FULLTEXT, "IMAGEID");
        std::vector<KeywordMember> found;
        xbNdx* byWordAndId = Index(XB_TABLE_FULLTEXT, 2);
        int rc = byWordAndId->VisitKeys(key, [&](std::string_view pair, std::uint32_t record) {
            if (pair.substr(0, key.size()) != key) return false;
            const std::string_view idText = pair.substr(key.size(), idWidth);
            bool digits = false;
            const long id = IdOf(idText, &digits);
            // Ten digits are the stored form of the id they make.
            const bool stored = id != 0 && (digits || idText == Id(id));
            found.push_back({id, record, stored});
            return true;
        });
        if (!EndsWalk(rc)) return failed(DamagedIndex(byWordAndId, rc));
        // Which members' entries exist, for all members at once when the list reads no
        // record of them.
        const bool marked =
            !walk.NeedsRecord() && MarkHeldMembers(Index(XB_TABLE_IMAGEINFO, 0), found, rc);
        if (rc != XB_NO_ERROR) return failed(DamagedIndex(Index(XB_TABLE_IMAGEINFO, 0), rc));
        auto byRecord = [](const KeywordMember& a, const KeywordMember& b) {
            return a.record < b.record;
        };
        // Records are mostly appended in id order, so the list is often sorted already.
        if (!std::is_sorted(found.begin(), found.end(), byRecord))
            std::sort(found.begin(), found.end(), byRecord);
        for (const KeywordMember& member : found) {
            if (!report()) break;
            if (member.id == 0) continue;
            // A member the walk did not find is searched for, which tells a missing
            // entry from a damaged id index.
            if (marked && member.held) {
                walk.HeldMember(member.id, member.stored, ownHolds ? pick : nullptr);
                if (walk.Failed()) return failed(true);
                continue;
            }
            rc = walk.Member(member.id, member.stored, ownHolds ? pick : nullptr);
            if (walk.Failed()) return failed(true);
            if (rc == XB_NOT_FOUND) {
                missing.push_back(member.id);
            } else if (rc != XB_NO_ERROR) {
                return failed(DamagedIndex(Index(XB_TABLE_IMAGEINFO, 0), rc));
            }
        }
        if (!missing.empty() && !EntriesMissing(byWordAndId, missing)) return failed(false);
        return set;
    }
    int rc;
    for (rc = index->FindKey(key); Found(rc); rc = index->GetNextKey()) {
        if (members->FieldView(keyField) != key) break;
        if (!report()) break;
        const std::string_view idText = members->FieldView(memberId);
        const long id = NumberOf(idText);
        if (id == 0) continue;
        const int member = walk.Member(id, idText == Id(id), ownHolds ? pick : nullptr);
        if (walk.Failed()) return failed(true);
        if (member == XB_NOT_FOUND) {
            missing.push_back(id);
        } else if (member != XB_NO_ERROR) {
            return failed(DamagedIndex(Index(XB_TABLE_IMAGEINFO, 0), member));
        }
    }
    if (!EndsWalk(rc)) return failed(DamagedIndex(index, rc));
    if (!missing.empty() && !EntriesMissing(index, missing)) return failed(false);
    return set;
}
