// Definition records and their owning arrays: custom-field definitions, category
// definitions and the custom values of an image.
//
// The catalog interface hands these out and takes them back in owning arrays:
// ptPhotheca::GetCustomFields and ptPhotheca::GetCategories return a new array that
// the caller deletes (and with it every element); every ptImageInfo record owns the
// CustomValueArray of its custom values.
//
// Thread: GUI thread; plain values.
//
// Invariants:
//  (1) An array owns every element it holds: adding by value stores a heap copy,
//      adding a pointer hands the element over, removing or clearing deletes, and a
//      copy of an array holds new copies of every element (never shared elements).
//  (2) Every list of categories that is shown or sorted is ordered by
//      CompareCategoryDefs: descriptions without regard to case.
#ifndef CATALOG_DEFINITIONS_H
#define CATALOG_DEFINITIONS_H

#include <wx/string.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

// An array that owns its elements (held by pointer, deleted through their virtual
// destructor). Positions run from 0 to GetCount() - 1.
template <class T>
class ptObjectArray {
public:
    ptObjectArray() = default;
    ptObjectArray(const ptObjectArray& other) { CopyFrom(other); }
    ptObjectArray& operator=(const ptObjectArray& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~ptObjectArray() { Clear(); }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }

    // REQUIRES: index < GetCount().
    T& Item(size_t index) const { return *m_items[index]; }
    T& operator[](size_t index) const { return *m_items[index]; }
    T& Last() const { return *m_items.back(); }

    // Stores `count` independent heap copies of `item` at the end (0 adds nothing).
    void Add(const T& item, size_t count = 1) { Insert(item, m_items.size(), count); }
    // Hands `item` (allocated with new) to the array; null is ignored.
    void Add(T* item) {
        if (item != nullptr) m_items.push_back(item);
    }
    // Stores `count` copies before `index` (index == GetCount() appends).
    // REQUIRES: index <= GetCount().
    void Insert(const T& item, size_t index, size_t count = 1) {
        std::vector<T*> copies;
        copies.reserve(count);
        for (size_t i = 0; i < count; ++i) copies.push_back(new T(item));
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), copies.begin(),
                       copies.end());
    }
    // Deletes `count` elements from `index` on and closes the gap; a position not
    // below the count removes nothing, and a count past the end stops at the end.
    void RemoveAt(size_t index, size_t count = 1) {
        if (index >= m_items.size()) return;
        const size_t end = std::min(m_items.size(), index + count);
        for (size_t i = index; i < end; ++i) delete m_items[i];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                      m_items.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // Exchanges the elements at two positions (the objects move, none is copied).
    // REQUIRES: both below GetCount().
    void Swap(size_t a, size_t b) { std::swap(m_items[a], m_items[b]); }
    // Deletes every element.
    void Clear() {
        for (T* item : m_items) delete item;
        m_items.clear();
    }
    // The position of the stored object `item` (by identity), or -1.
    int Index(const T& item) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i] == &item) return static_cast<int>(i);
        return -1;
    }
    // Sorts with a comparison in the manner of qsort: negative, 0 or positive.
    // Elements that compare equal keep no particular order.
    void Sort(int (*compare)(const T& a, const T& b)) {
        std::sort(m_items.begin(), m_items.end(),
                  [compare](const T* a, const T* b) { return compare(*a, *b) < 0; });
    }

private:
    void CopyFrom(const ptObjectArray& other) {
        m_items.reserve(other.m_items.size());
        for (const T* item : other.m_items) m_items.push_back(new T(*item));
    }

    std::vector<T*> m_items;
};

// One custom-field definition.
class CustomFieldDef {
public:
    CustomFieldDef(long id, const wxString& description, const wxString& rtype, int type, int order)
        : m_id(id), m_description(description), m_rtype(rtype), m_type(type), m_order(order) {}
    virtual ~CustomFieldDef() = default;

    // The attribute id; the field's index is CUSTOM_FIELD_INDEX_BASE + id.
    virtual long GetId() const { return m_id; }
    virtual void SetId(long id) { m_id = id; }
    // The field's name, as shown and as matched when definitions are merged.
    virtual wxString GetDescription() const { return m_description; }
    virtual void SetDescription(const wxString& description) { m_description = description; }
    // The rtype specification of the field's values, stored unchanged.
    virtual wxString GetRType() const { return m_rtype; }
    virtual void SetRType(const wxString& rtype) { m_rtype = rtype; }
    // 0-6, see CustomFieldType in catalog/vocabulary.h.
    virtual int GetType() const { return m_type; }
    virtual void SetType(int type) { m_type = type; }
    // Position of the field in displays and in ptPhotheca::GetCustomFields.
    virtual int GetOrder() const { return m_order; }
    virtual void SetOrder(int order) { m_order = order; }

    // The same fields under their other names.
    long GetAttrId() const { return GetId(); }
    void SetAttrId(long id) { SetId(id); }
    int GetDisplayOrder() const { return GetOrder(); }
    void SetDisplayOrder(int order) { SetOrder(order); }

private:
    long m_id;
    wxString m_description;
    wxString m_rtype;
    int m_type;
    int m_order;
};

// One custom-field value of one image.
class CustomValue {
public:
    CustomValue(long id, const wxString& value) : m_id(id), m_value(value) {}
    virtual ~CustomValue() = default;

    virtual long GetId() const { return m_id; }
    virtual void SetId(long id) { m_id = id; }
    virtual wxString GetValue() const { return m_value; }
    virtual void SetValue(const wxString& value) { m_value = value; }

    long GetAttrId() const { return GetId(); }
    void SetAttrId(long id) { SetId(id); }

private:
    long m_id;
    wxString m_value;
};

// One category definition.
class CategoryDef {
public:
    CategoryDef(long id, const wxString& description) : m_id(id), m_description(description) {}
    virtual ~CategoryDef() = default;

    virtual long GetId() const { return m_id; }
    virtual void SetId(long id) { m_id = id; }
    virtual wxString GetDescription() const { return m_description; }
    virtual void SetDescription(const wxString& description) { m_description = description; }

    long GetCatId() const { return GetId(); }
    void SetCatId(long id) { SetId(id); }

private:
    long m_id;
    wxString m_description;
};

using CustomFieldDefArray = ptObjectArray<CustomFieldDef>;
using CustomValueArray = ptObjectArray<CustomValue>;
using CategoryDefArray = ptObjectArray<CategoryDef>;

// Compares the descriptions without regard to case (negative, 0, positive). Two
// descriptions that differ only in case compare equal.
int CompareCategoryDefs(const CategoryDef& a, const CategoryDef& b);

#endif  // CATALOG_DEFINITIONS_H
