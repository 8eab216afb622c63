// Image sets. See image_set.h.
#include "catalog/image_set.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/progress.h"
#include "catalog/sort_keys.h"

#include <wx/log.h>
#include <wx/translation.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---- ptImageSet ----

ptImageSet::ptImageSet(ptPhotheca* catalog) : m_catalog(catalog) {}

ptImageSet::~ptImageSet() = default;

ptPhotheca* ptImageSet::GetPhotheca() const {
    return m_catalog;
}

long ptImageSet::FindNext(const QueryConditionList& conditions, long start) {
    // A negative start is treated as 0, so a caller may pass -1 to search from the beginning.
    if (start < 0) start = 0;
    for (long p = start; p < GetCount(); ++p) {
        // The set hands over a new record for each position, so the smart pointer deletes it
        // before the next one is read, and also on the early return.
        std::unique_ptr<ptImageInfo> record(GetImageInfo(p));
        if (!record) continue;
        if (conditions.Matches(m_catalog, record.get())) return p;
    }
    return GetCount();
}

bool ptImageSet::CanSort() {
    return false;
}

// This base version only remembers the request. SortReporting below calls this virtual method, so
// a class whose Sort forwards to SortReporting, as ptIdListImageSet does, has to override both;
// with only Sort overridden the two would call each other without end.
void ptImageSet::Sort(int kind, int field) {
    KeepSort(kind, field);
}

bool ptImageSet::SortReporting(int kind, int field, ptProgress* /*progress*/) {
    Sort(kind, field);
    return true;
}

int ptImageSet::GetSortKind() const {
    return m_sortKind;
}

int ptImageSet::GetSortField() const {
    return m_sortField;
}

long ptImageSet::GetIdsInCategory(long catId, wxArrayLong& ids) {
    ids.Clear();
    // The count is taken once for the whole pass, unlike in FindNext, which asks again before each
    // position.
    const long count = GetCount();
    for (long p = 0; p < count; ++p) {
        const long id = GetId(p);
        if (m_catalog->IsImageInCategory(id, catId)) ids.Add(id);
    }
    return static_cast<long>(ids.GetCount());
}

// ---- ptIdListImageSet ----

ptIdListImageSet::ptIdListImageSet(ptPhotheca* catalog) : ptImageSet(catalog) {}

ptIdListImageSet::ptIdListImageSet(ptPhotheca* catalog, const wxArrayLong& ids)
    : ptImageSet(catalog), m_ids(ids) {}

long ptIdListImageSet::GetId(long position) {
    // The position is not checked here, and the cast would turn a negative one into a huge index.
    // Callers keep it within 0 to GetCount() - 1; GetImageInfo below does its own check.
    return m_ids[static_cast<size_t>(position)];
}

ptImageInfo* ptIdListImageSet::GetImageInfo(long position) {
    if (position < 0 || position >= GetCount()) return nullptr;
    return GetPhotheca()->GetImageInfo(m_ids[static_cast<size_t>(position)]);
}

long ptIdListImageSet::GetCount() {
    return static_cast<long>(m_ids.GetCount());
}

bool ptIdListImageSet::Contains(long id) {
    // Searches the array from the front, so the cost grows with the size of the set.
    return m_ids.Index(id) != wxNOT_FOUND;
}

long ptIdListImageSet::IndexOf(long id) {
    const int index = m_ids.Index(id);
    return index == wxNOT_FOUND ? -1 : index;
}

bool ptIdListImageSet::CanSort() {
    return true;
}

namespace {

// Every key is computed once before the sort (invariant 4). An entry whose key cannot
// be read keeps the empty key: number LLONG_MIN, empty text. Texts compare as
// SortFoldedText makes them.

long long DateKey(const wxDateTime& date) {
    // The key is in milliseconds since the start of 1970, so one second after it gives 1000. An
    // invalid date has no value to read and takes the lowest key, which places it before the valid
    // dates.
    return date.IsValid() ? date.GetValue().GetValue() : LLONG_MIN;
}

// Decides whether SortKeys is built for texts or for numbers. The answer has to agree with the
// setter used for the field later, for instance SetText for the type in FillRecordKey.
bool IsTextField(int field) {
    return field == QUERY_FIELD_FILENAME || field == QUERY_FIELD_PATH ||
           field == QUERY_FIELD_VOLUME || field == QUERY_FIELD_TYPE;
}

// Tests a range, so it relies on the field numbers from file name to entry modification date
// standing together. A field added between them would be read from the record as well.
bool IsRecordField(int field) {
    return field >= QUERY_FIELD_FILENAME && field <= QUERY_FIELD_ENTRY_MOD_DATE;
}

// The key of a general field read from the entry's record.
void FillRecordKey(int field, const ptImageInfo& record, SortKeys& keys, size_t i) {
    switch (field) {
        case QUERY_FIELD_TYPE: {
            // Types sort by name and not by code: PNM (82) comes before PPM (53). A code without a
            // name gets empty text.
            const char* name = ImageTypeName(record.GetImageType());
            keys.SetText(
                i, name == nullptr ? std::string() : SortFoldedText(wxString::FromAscii(name)));
            break;
        }
        case QUERY_FIELD_WIDTH:
            keys.SetNumber(i, record.GetWidth());
            break;
        case QUERY_FIELD_HEIGHT:
            keys.SetNumber(i, record.GetHeight());
            break;
        case QUERY_FIELD_DATASIZE:
            keys.SetNumber(i, record.GetDataSize());
            break;
        case QUERY_FIELD_IMAGE_CREATE_DATE:
            keys.SetNumber(i, DateKey(record.GetImageCreateDate()));
            break;
        case QUERY_FIELD_IMAGE_MOD_DATE:
            keys.SetNumber(i, DateKey(record.GetImageModDate()));
            break;
        case QUERY_FIELD_ENTRY_CREATE_DATE:
            keys.SetNumber(i, DateKey(record.GetEntryCreateDate()));
            break;
        case QUERY_FIELD_ENTRY_MOD_DATE:
            keys.SetNumber(i, DateKey(record.GetEntryModDate()));
            break;
        // A field without a case here leaves the entry with the key it started with.
        default:
            break;
    }
}

}  // namespace

// The keys are read for the whole set at once (the catalog's Read* operations), so a
// storage can answer them in one pass over its tables rather than one lookup per entry.
void ptIdListImageSet::Sort(int kind, int field) {
    // With no report there is nobody to ask for a stop, so the result is not needed.
    SortReporting(kind, field, nullptr);
}

bool ptIdListImageSet::SortReporting(int kind, int field, ptProgress* progress) {
    // Other kinds are remembered but leave the ids alone. They return before any progress is
    // begun, and true means that nothing was stopped.
    if (kind != SORT_GENERAL && kind != SORT_CUSTOM && kind != SORT_CATEGORY) {
        KeepSort(kind, field);
        return true;
    }
    ptPhotheca* catalog = GetPhotheca();
    // The storage's pass goes on to its end after a stop, visiting nothing more.
    ptProgressSteps steps(progress, wxGetTranslation("Sorting"),
                          wxGetTranslation("Sorting the images..."), m_ids.size(),
                          PROGRESS_AFTER_DELAY);

    const bool byText = (kind == SORT_GENERAL && IsTextField(field)) || kind == SORT_CUSTOM;
    SortKeys keys(m_ids, byText);
    // The callbacks below touch only the entries that the catalog visits, so each numeric key
    // needs its starting value beforehand. The category branch replaces it with a value of its
    // own.
    if (!byText)
        for (size_t i = 0; i < keys.size(); ++i) keys.SetNumber(i, LLONG_MIN);

    if (kind == SORT_GENERAL) {
        if (IsRecordField(field)) {
            // Marks the entries the catalog visited, so that the ones it passed over can be logged
            // afterwards.
            std::vector<bool> read(keys.size(), false);
            if (ptPhotheca::IsSortTextField(field))
                catalog->ReadSortTexts(m_ids, false, field, [&](size_t i, std::string_view key) {
                    // The step comes before the key is stored; returning false tells the catalog
                    // to visit nothing more.
                    if (!steps.Step()) return false;
                    read[i] = true;
                    keys.SetText(i, key);
                    return true;
                });
            else
                catalog->ReadImageField(m_ids, field, [&](size_t i, const ptImageInfo& record) {
                    if (!steps.Step()) return false;
                    read[i] = true;
                    FillRecordKey(field, record, keys, i);
                    return true;
                });
            // Skipped after a stop, because entries that were merely not reached yet would
            // otherwise be logged as unreadable.
            for (size_t i = 0; i < keys.size() && !steps.Stopped(); ++i)
                if (!read[i])
                    wxLogError(wxGetTranslation("Unable to get image info for image id %010ld"),
                               keys.Id(i));
        } else if (field == QUERY_FIELD_ID) {
            // The ids are already in memory, so this sort reads nothing from the catalog.
            for (size_t i = 0; i < keys.size(); ++i) keys.SetNumber(i, keys.Id(i));
        } else {
            // The storage type, the local-file and the deleted flag.
            catalog->ReadEntryNumbers(m_ids, field, [&](size_t i, long number) {
                if (!steps.Step()) return false;
                keys.SetNumber(i, number);
                return true;
            });
        }
    } else if (kind == SORT_CUSTOM) {
        // Here the field is an attribute id, which the true flag tells the catalog. An entry
        // without a value is not logged, unlike an unreadable record above; it keeps its empty
        // text.
        catalog->ReadSortTexts(m_ids, true, field, [&](size_t i, std::string_view key) {
            if (!steps.Step()) return false;
            keys.SetText(i, key);
            return true;
        });
    } else {
        std::unique_ptr<CategoryDefArray> categories(catalog->GetCategories());
        // Without a category list all keys stay equal, and the tie rule then orders the set by
        // image id.
        if (categories) {
            categories->Sort(CompareCategoryDefs);
            const long count = static_cast<long>(categories->GetCount());
            // The rank of a category is its first place in that order.
            std::unordered_map<long, long> rankOf;
            wxArrayLong catIds;
            for (long rank = 0; rank < count; ++rank) {
                const long catId = categories->Item(rank).GetId();
                // A repeated category id keeps its first rank and is asked for only once. Ids 5,
                // 5, 7 give rank 0 to 5 and rank 2 to 7.
                if (rankOf.emplace(catId, rank).second) catIds.Add(catId);
            }
            // The count is one more than the highest rank, so entries without a category come
            // last: with three categories the ranks are 0 to 2 and the others get 3.
            for (size_t i = 0; i < keys.size(); ++i) keys.SetNumber(i, count);
            catalog->ReadCategoryMemberships(m_ids, catIds, [&](size_t i, long catId) {
                if (!steps.Step()) return false;
                auto it = rankOf.find(catId);
                // Keeps the smallest rank, whatever order the memberships arrive in. With six
                // categories, an entry starts at 6, and ranks 4, 1, 2 take it to 4, then 1, where
                // it stays.
                if (it != rankOf.end() && it->second < keys.Number(i))
                    keys.SetNumber(i, it->second);
                return true;
            });
        }
    }
    // Up to here only the keys were written. The two calls below are the ones that change the set,
    // so leaving now keeps both the old order and the old sort.
    if (steps.Stopped()) return false;
    KeepSort(kind, field);
    // The index given to each callback is a position in m_ids, so the ids may be reordered only
    // after all the keys are in.
    keys.SortInto(m_ids);
    return true;
}

long ptIdListImageSet::GetIdsInCategory(long catId, wxArrayLong& ids) {
    ids.Clear();
    if (catId == -1) {
        ids = m_ids;
        return static_cast<long>(ids.GetCount());
    }
    QueryConditionList conditions("untitled");
    conditions.Add(QueryCondition(QUERY_AND, QUERY_KIND_CATEGORY, QUERY_OP_EQUAL, 0,
                                  wxString::Format("%ld", catId)));
    std::unique_ptr<ptImageSet> members(GetPhotheca()->Query(conditions, false, nullptr));
    // Null means that the query failed, which is logged; a query that finds nothing gives an empty
    // set and a silent 0.
    if (!members) {
        // The catalog's text says what failed (over a damaged index: the file and the step
        // that mends it).
        const wxString detail = GetPhotheca()->GetLastErrorText();
        wxLogError("%s", detail.empty() ? wxString("Unable to query Photheca")
                                        : "Unable to query Photheca\n" + detail);
        return 0;
    }
    // One pass over the result's ids into a hash set, so the filter costs one lookup
    // per id of this set; a result that does not hand out ids is asked one by one.
    std::unordered_set<long> found;
    bool byId = true;
    const long count = members->GetCount();
    for (long p = 0; p < count && byId; ++p) {
        const long id = members->GetId(p);
        // One negative id, such as the -1 of xbAllImagesSet, shows that the result has no ids to
        // give. The loop ends there and the filter below uses Contains instead.
        if (id < 0)
            byId = false;
        else
            found.insert(id);
    }
    // Walks this set and not the query result, so the output keeps this set's order and any
    // repeated ids.
    for (size_t i = 0; i < m_ids.GetCount(); ++i) {
        const long id = m_ids[i];
        if (byId ? found.count(id) > 0 : members->Contains(id)) ids.Add(id);
    }
    return static_cast<long>(ids.GetCount());
}

// ---- xbAllImagesSet ----

xbAllImagesSet::xbAllImagesSet(ptPhotheca* catalog) : ptImageSet(catalog) {}

long xbAllImagesSet::GetId(long) {
    // GetIdsInCategory of ptIdListImageSet recognises a set without ids by this negative value.
    return -1;
}

ptImageInfo* xbAllImagesSet::GetImageInfo(long position) {
    return GetPhotheca()->GetImageByPosition(position);
}

long xbAllImagesSet::GetCount() {
    return GetPhotheca()->GetImageCount();
}

bool xbAllImagesSet::Contains(long id) {
    // The record is fetched only to learn whether it exists, and is deleted on return.
    std::unique_ptr<ptImageInfo> record(GetPhotheca()->GetImageInfo(id));
    return record != nullptr;
}

long xbAllImagesSet::IndexOf(long) {
    // Given for every id, also one that Contains accepts, so here it says nothing about whether
    // the entry exists.
    return -1;
}
