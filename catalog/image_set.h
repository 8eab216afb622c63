// Image sets: the result of a catalog query, an ordered collection of entries of one
// catalog that one browser view shows, counts, steps through, sorts and filters.
//
// ptImageSet is the interface with its shared behaviour. ptIdListImageSet holds its
// image ids in memory; the XBase queries return it, the browser builds it from a list
// of ids, and the SQL set derives from it. xbAllImagesSet walks the catalog's record
// positions (GetImageByPosition) instead of ids.
//
// Thread: GUI thread. Sorts never overlap; a sort keeps its context only while it
// runs.
//
// Invariants:
//  (1) A set never holds image id 0 (the default entry).
//  (2) The set does not own its catalog: delete the set first.
//  (3) GetSortKind/GetSortField report the last Sort call, also for sets that cannot
//      sort and for kind 0 (which leaves the order as it was).
//  (4) A sort orders by a key computed once per entry and breaks every tie by the
//      smaller image id, so the order is total and repeatable.
//  (5) A sort stopped through its progress report changes nothing: the ids keep
//      their order and GetSortKind/GetSortField the previous sort.
#ifndef CATALOG_IMAGE_SET_H
#define CATALOG_IMAGE_SET_H

#include "catalog/query_conditions.h"

#include <wx/dynarray.h>

class ptPhotheca;
class ptImageInfo;
class ptProgress;

// Sort kinds exchanged by Sort, GetSortKind and the browser's sort choice.
enum ImageSortKind {
    SORT_NONE = 0,      // the order the set's maker gave
    SORT_GENERAL = 1,   // field: a query general-field number 0-14 (QueryGeneralField)
    SORT_CUSTOM = 2,    // field: the attribute id; by the stored value as text
    SORT_CATEGORY = 3,  // by the first category (in description order) an entry is in
};

class ptImageSet {
public:
    // Sort kind 0 and field 0. `catalog` is not owned.
    explicit ptImageSet(ptPhotheca* catalog);
    virtual ~ptImageSet();

    ptImageSet(const ptImageSet&) = delete;
    ptImageSet& operator=(const ptImageSet&) = delete;

    // The image id at `position`. REQUIRES: position < GetCount().
    virtual long GetId(long position) = 0;
    virtual ptPhotheca* GetPhotheca() const;
    // A new record of the entry at `position`, null when position >= GetCount() or the
    // entry cannot be read. The caller deletes it.
    virtual ptImageInfo* GetImageInfo(long position) = 0;
    virtual long GetCount() = 0;
    // The first position p >= start whose record satisfies conditions.Matches (records
    // that cannot be fetched do not match); GetCount() when none or when start is not
    // below the count. The count is asked again before each position.
    virtual long FindNext(const QueryConditionList& conditions, long start);
    virtual bool Contains(long id) = 0;
    // The first position of `id`, -1 when absent.
    virtual long IndexOf(long id) = 0;
    // Base false.
    virtual bool CanSort();
    // Keeps kind and field (invariant 3); sets that can sort reorder for kinds 1-3.
    virtual void Sort(int kind, int field);
    // As Sort, with the work reported to `progress` (may be null), which the set
    // begins with one row over its entries and PROGRESS_AFTER_DELAY. False when the
    // report answered "stop" (invariant 5). Base: Sort, true.
    virtual bool SortReporting(int kind, int field, ptProgress* progress);
    virtual int GetSortKind() const;
    virtual int GetSortField() const;
    // Empties `ids`, fills it with the set's ids that belong to the category, in the
    // set's order, and returns their number. Base: the catalog's IsImageInCategory for
    // the id at each position.
    virtual long GetIdsInCategory(long catId, wxArrayLong& ids);

protected:
    void KeepSort(int kind, int field) {
        m_sortKind = kind;
        m_sortField = field;
    }

private:
    ptPhotheca* m_catalog;
    int m_sortKind = SORT_NONE;
    int m_sortField = 0;
};

// A set over ids held in memory.
class ptIdListImageSet : public ptImageSet {
public:
    explicit ptIdListImageSet(ptPhotheca* catalog);
    // Over a copy of `ids`.
    ptIdListImageSet(ptPhotheca* catalog, const wxArrayLong& ids);

    // For the set's maker while it fills the set.
    void AddId(long id) { m_ids.Add(id); }
    const wxArrayLong& GetIds() const { return m_ids; }

    long GetId(long position) override;
    // The catalog's GetImageInfo of the id at the position; null beyond the count.
    ptImageInfo* GetImageInfo(long position) override;
    long GetCount() override;
    bool Contains(long id) override;
    long IndexOf(long id) override;
    bool CanSort() override;
    // Kind 1: by the general field (ids numerically; file name, path, volume and type
    // name without regard to case; width, height, size numerically; dates in time;
    // storage type, local-file flag, deleted flag numerically by the catalog's answer);
    // kind 2: the custom value as text without case and trailing white space (missing
    // values as empty text, so first); kind 3: the rank of the first category (in
    // CompareCategoryDefs order) an entry belongs to, entries without one last. Ties
    // and unknown fields: by image id. Kinds 0 and others: no reordering.
    void Sort(int kind, int field) override;
    bool SortReporting(int kind, int field, ptProgress* progress) override;
    // Category -1: every id. Otherwise the catalog's Query with one category condition
    // (without hiding deleted entries), and this set's ids that the result contains.
    // A query that fails logs "Unable to query Photheca" and gives 0.
    long GetIdsInCategory(long catId, wxArrayLong& ids) override;

protected:
    wxArrayLong m_ids;
};

// The XBase set of all records: positions are the catalog's record positions.
class xbAllImagesSet : public ptImageSet {
public:
    explicit xbAllImagesSet(ptPhotheca* catalog);

    // -1 for every position: the set holds positions, not ids.
    long GetId(long position) override;
    // The catalog's GetImageByPosition(position).
    ptImageInfo* GetImageInfo(long position) override;
    // The catalog's GetImageCount().
    long GetCount() override;
    // Whether the catalog's GetImageInfo(id) gives a record.
    bool Contains(long id) override;
    // -1.
    long IndexOf(long id) override;
};

#endif  // CATALOG_IMAGE_SET_H
