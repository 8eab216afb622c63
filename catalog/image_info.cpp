// ptImageInfo: the image record. See image_info.h.
#include "catalog/image_info.h"

#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include <cstdlib>
#include <memory>

// Registers the class with wx run-time type information but without a factory, so wx cannot create
// a plain ptImageInfo by class name.
wxIMPLEMENT_ABSTRACT_CLASS(ptImageInfo, wxObject);

namespace {

// The stored form of custom date, time and date-time values.
const char kStoredDateFormat[] = "%Y%m%d%H%M%S";
// GetFieldText writes this form and SetFieldText reads it, so text taken from a date cell can be
// written back unchanged. Changing it changes both directions.
const char kDateTimeTextFormat[] = "%Y-%m-%d %H:%M:%S";

// These three types share one stored form and differ only in the text shown. Other types,
// including CUSTOM_FIELD_TYPE_NONE, are handled as plain text.
bool IsDateType(int type) {
    return type == CUSTOM_FIELD_DATE || type == CUSTOM_FIELD_TIME || type == CUSTOM_FIELD_DATETIME;
}

// Reads `text` with `format`; true only when the whole text was used.
bool ParseWhole(const wxString& text, const char* format, wxDateTime& value,
                const wxDateTime& base = wxDefaultDateTime) {
    // ParseFormat accepts a matching prefix and reports in `end` where it stopped. Comparing that
    // with the end of the text rejects input such as "2024-01-31x". `value` is assigned only after
    // both tests, so a failed parse leaves the caller's date alone.
    wxString::const_iterator end;
    wxDateTime parsed;
    // The base fills in the date parts that the format lacks: a "%H:%M:%S" text gets its day from
    // here.
    const wxDateTime& dateBase = base.IsValid() ? base : wxDateTime::Today();
    if (!parsed.ParseFormat(text, format, dateBase, &end)) return false;
    if (end != text.end()) return false;
    value = parsed;
    return true;
}

// An invalid date passes through unchanged. The clock is read on each call, so two dates of one
// record that both become the current time can differ slightly.
wxDateTime NowIfStartup(const wxDateTime& date) {
    return date.IsValid() && date == StartupDateTime() ? wxDateTime::Now() : date;
}

// Base 10 is fixed because ids are shown with leading zeros: "0000000042" gives 42, where
// automatic base detection would read it as octal 34. Leading blanks and a sign are accepted,
// "12px" gives 12, and text without leading digits gives 0.
long LeadingNumber(const wxString& text) {
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

}  // namespace

// ---- ptImageInfoData ----

ptImageInfoData::ptImageInfoData(const ptImageInfoData& other)
    : wxObjectRefData(),
      m_imageId(other.m_imageId),
      m_fileName(other.m_fileName),
      m_path(other.m_path),
      m_volume(other.m_volume),
      m_imageType(other.m_imageType),
      m_width(other.m_width),
      m_height(other.m_height),
      m_dataSize(other.m_dataSize),
      m_imageCreateDate(other.m_imageCreateDate),
      m_imageModDate(other.m_imageModDate),
      m_entryCreateDate(other.m_entryCreateDate),
      m_entryModDate(other.m_entryModDate),
      m_customValues(other.m_customValues ? new CustomValueArray(*other.m_customValues) : nullptr),
      m_categoryIds(other.m_categoryIds ? new wxArrayLong(*other.m_categoryIds) : nullptr),
      m_thumbRotation(other.m_thumbRotation),
      m_changed(other.m_changed) {}

// Runs when the last record sharing the data lets go of it. A list that was never loaded is null,
// which delete accepts.
ptImageInfoData::~ptImageInfoData() {
    delete m_customValues;
    delete m_categoryIds;
}

// ---- construction ----

ptImageInfo::ptImageInfo() {
    m_refData = new ptImageInfoData;
}

ptImageInfo::ptImageInfo(ptPhotheca* catalog) : m_catalog(catalog) {
    m_refData = new ptImageInfoData;
}

// The wxObject copy constructor takes a reference to the other record's data, so nothing is cloned
// until one of the two is changed through Own.
ptImageInfo::ptImageInfo(const ptImageInfo& other) : wxObject(other), m_catalog(other.m_catalog) {}

ptImageInfo& ptImageInfo::operator=(const ptImageInfo& other) {
    if (this != &other) {
        // Ref drops this record's hold on its old data and shares the other's. The catalog pointer
        // lies outside that data and has to be copied separately.
        Ref(other);
        m_catalog = other.m_catalog;
    }
    return *this;
}

ptImageInfo::ptImageInfo(ptPhotheca* catalog, long id, const wxString& fileName,
                         const wxString& path, const wxString& volume, int imageType, long width,
                         long height, long dataSize, int thumbRotation,
                         const wxDateTime& imageCreated, const wxDateTime& imageModified,
                         const wxDateTime& entryCreated, const wxDateTime& entryModified,
                         CustomValueArray* values, wxArrayLong* categoryIds)
    : m_catalog(catalog) {
    // The fields are written straight into new data rather than through the setters, so no change
    // flag is raised and the record starts out as unchanged.
    auto* data = new ptImageInfoData;
    data->m_imageId = id;
    data->m_fileName = fileName;
    data->m_path = path;
    data->m_volume = volume;
    data->m_imageType = imageType;
    data->m_width = width;
    data->m_height = height;
    data->m_dataSize = dataSize;
    data->m_thumbRotation = thumbRotation;
    data->m_imageCreateDate = NowIfStartup(imageCreated);
    data->m_imageModDate = NowIfStartup(imageModified);
    data->m_entryCreateDate = NowIfStartup(entryCreated);
    data->m_entryModDate = NowIfStartup(entryModified);
    data->m_customValues = values;
    data->m_categoryIds = categoryIds;
    m_refData = data;
}

// The wxObject destructor releases the reference to the data, and the catalog is not owned, so
// nothing is left to delete here.
ptImageInfo::~ptImageInfo() = default;

wxObjectRefData* ptImageInfo::CreateRefData() const {
    return new ptImageInfoData;
}

// AllocExclusive calls this when the data is shared. The copy takes over the change flags too, so
// changes not yet written stay marked in the record that splits off.
wxObjectRefData* ptImageInfo::CloneRefData(const wxObjectRefData* data) const {
    return new ptImageInfoData(*static_cast<const ptImageInfoData*>(data));
}

const ptImageInfoData& ptImageInfo::Data() const {
    return *static_cast<const ptImageInfoData*>(m_refData);
}

ptImageInfoData& ptImageInfo::Own(int changeFlag) {
    // m_refData must be read after this call, which may replace it with a clone. The flag is then
    // added to the copy alone: if shared data has flags 0x1 and one sharer sets a custom value,
    // that sharer ends with 0x3 and the others keep 0x1.
    AllocExclusive();
    auto* data = static_cast<ptImageInfoData*>(m_refData);
    data->m_changed |= changeFlag;
    return *data;
}

// Although const, this fills the list in the shared data, so one load serves all sharers, and no
// change flag is raised. An override of LoadCustomValues must not call GetCustomValue or
// GetCustomValues on the same record: the list is still null then, and the call would come back
// here without end.
CustomValueArray& ptImageInfo::Values() const {
    auto* data = static_cast<ptImageInfoData*>(m_refData);
    if (data->m_customValues == nullptr) data->m_customValues = LoadCustomValues();
    return *data->m_customValues;
}

// Works as Values() does, with the same rule for overrides: LoadCategoryIds must not use this
// record's category methods, since they all need the loaded list.
wxArrayLong& ptImageInfo::CategoryIds() const {
    auto* data = static_cast<ptImageInfoData*>(m_refData);
    if (data->m_categoryIds == nullptr) data->m_categoryIds = LoadCategoryIds();
    return *data->m_categoryIds;
}

CustomValueArray* ptImageInfo::LoadCustomValues() const {
    auto* values = new CustomValueArray;
    if (m_catalog == nullptr) return values;
    // The array returned by GetCustomFields belongs to this function and is deleted on return. A
    // null array counts as no fields.
    std::unique_ptr<CustomFieldDefArray> fields(m_catalog->GetCustomFields());
    if (!fields) return values;
    const long id = Data().m_imageId;
    for (size_t i = 0; i < fields->GetCount(); ++i) {
        wxString value;
        const long attrId = fields->Item(i).GetId();
        // A field for which the catalog gives no value is left out instead of being added as
        // empty, so GetCustomValue can tell "no value" from "empty value".
        if (m_catalog->GetCustomValue(id, attrId, value))
            values->Add(new CustomValue(attrId, value));
    }
    return values;
}

wxArrayLong* ptImageInfo::LoadCategoryIds() const {
    auto* ids = new wxArrayLong;
    if (m_catalog == nullptr) return ids;
    std::unique_ptr<CategoryDefArray> categories(m_catalog->GetCategories());
    if (!categories) return ids;
    const long id = Data().m_imageId;
    for (size_t i = 0; i < categories->GetCount(); ++i) {
        const long catId = categories->Item(i).GetId();
        // The catalog is asked once per category, so the cost of the first use grows with the
        // number of categories, not with the number this entry is in.
        if (m_catalog->IsImageInCategory(id, catId)) ids->Add(catId);
    }
    return ids;
}

int ptImageInfo::GetChangeFlags() const {
    return Data().m_changed;
}

// Does not unshare: the flags belong to the shared data, so they are cleared for every record that
// shares it.
void ptImageInfo::ClearChangeFlags() {
    static_cast<ptImageInfoData*>(m_refData)->m_changed = 0;
}

bool ptImageInfo::IsShared() const {
    return m_refData->GetRefCount() > 1;
}

// ---- catalog and reset ----

void ptImageInfo::Clear() {
    // Unsharing comes first so that other sharers keep their values. All three flags go up because
    // general fields and both lists are reset.
    ptImageInfoData& data =
        Own(IMAGE_CHANGED_GENERAL | IMAGE_CHANGED_VALUES | IMAGE_CHANGED_CATEGORIES);
    m_catalog = nullptr;
    data.m_imageId = 0;
    data.m_fileName.clear();
    data.m_path.clear();
    data.m_volume.clear();
    data.m_width = 0;
    data.m_height = 0;
    data.m_dataSize = 0;
    delete data.m_customValues;
    // The pointer must become null after the delete: otherwise the destructor would delete the
    // list again. Null also means "not loaded", and with the catalog gone the next use loads an
    // empty list.
    data.m_customValues = nullptr;
    delete data.m_categoryIds;
    data.m_categoryIds = nullptr;
}

ptPhotheca* ptImageInfo::GetPhotheca() const {
    return m_catalog;
}

// The pointer belongs to this record and not to the shared data, so nothing is unshared or
// flagged. Lists already loaded stay; a list not yet loaded will be read from the new catalog.
void ptImageInfo::SetPhotheca(ptPhotheca* catalog) {
    m_catalog = catalog;
}

// ---- custom values ----

bool ptImageInfo::GetCustomValue(long attrId, wxString& value) const {
    const CustomValueArray& values = Values();
    for (size_t i = 0; i < values.GetCount(); ++i) {
        if (values[i].GetId() == attrId) {
            value = values[i].GetValue();
            return true;
        }
    }
    return false;
}

// The pointer leads into the record's current data. It is stale once SetCustomValues or Clear
// deletes the list, and after a change to a shared record it may still show the list of the other
// sharers.
const CustomValueArray* ptImageInfo::GetCustomValues() const {
    return &Values();
}

bool ptImageInfo::SetCustomValue(long attrId, const wxString& value) {
    Values();  // load into the shared data before unsharing, so the copy has them
    // The clone made by Own copies a null list as null, so without the load above this would
    // dereference null. The flag is raised even when the new value equals the old one.
    CustomValueArray& values = *Own(IMAGE_CHANGED_VALUES).m_customValues;
    for (size_t i = 0; i < values.GetCount(); ++i) {
        if (values[i].GetId() == attrId) {
            values[i].SetValue(value);
            return true;
        }
    }
    values.Add(new CustomValue(attrId, value));
    return true;
}

bool ptImageInfo::RemoveCustomValue(long attrId) {
    const CustomValueArray& loaded = Values();
    for (size_t i = 0; i < loaded.GetCount(); ++i) {
        if (loaded[i].GetId() == attrId) {
            // `loaded` may belong to data shared with other records. Own clones the list in the
            // same order, so index i still names the same value in the copy. Searching before Own
            // means that an absent id neither copies nor flags anything.
            Own(IMAGE_CHANGED_VALUES).m_customValues->RemoveAt(i);
            return true;
        }
    }
    return false;
}

// `values` must not be the pointer obtained from GetCustomValues, because the current list is
// deleted before the new one is stored. Passing null raises the flag as well, and the next use
// then loads from the storage again.
bool ptImageInfo::SetCustomValues(CustomValueArray* values) {
    ptImageInfoData& data = Own(IMAGE_CHANGED_VALUES);
    delete data.m_customValues;
    data.m_customValues = values;
    return true;
}

// ---- categories ----

bool ptImageInfo::IsInCategory(long catId) const {
    return CategoryIds().Index(catId) != wxNOT_FOUND;
}

const wxArrayLong* ptImageInfo::GetCategories() const {
    return &CategoryIds();
}

bool ptImageInfo::AddCategory(long catId) {
    // Tested on the shared list before Own, so adding a category twice costs no copy. The test
    // also loads the list, which Own's result needs to be non-null.
    if (CategoryIds().Index(catId) != wxNOT_FOUND) return false;
    Own(IMAGE_CHANGED_CATEGORIES).m_categoryIds->Add(catId);
    return true;
}

bool ptImageInfo::RemoveCategory(long catId) {
    const int index = CategoryIds().Index(catId);
    if (index == wxNOT_FOUND) return false;
    // The index found in the shared list also holds for the clone, and the cast comes after the
    // wxNOT_FOUND test because that value is negative.
    Own(IMAGE_CHANGED_CATEGORIES).m_categoryIds->RemoveAt(static_cast<size_t>(index));
    return true;
}

// Follows the rules of SetCustomValues: the old list is deleted first, so `catIds` must not be the
// pointer returned by GetCategories.
bool ptImageInfo::SetCategories(wxArrayLong* catIds) {
    ptImageInfoData& data = Own(IMAGE_CHANGED_CATEGORIES);
    delete data.m_categoryIds;
    data.m_categoryIds = catIds;
    return true;
}

// ---- general fields ----

long ptImageInfo::GetImageId() const {
    return Data().m_imageId;
}
// Does not check for a catalog; the refusal for bound records is in SetFieldText. Lists already
// loaded stay as they are, while lists not yet loaded will be read for the new id.
bool ptImageInfo::SetImageId(long id) {
    Own(IMAGE_CHANGED_GENERAL).m_imageId = id;
    return true;
}
wxString ptImageInfo::GetFilename() const {
    return Data().m_fileName;
}
// Like the other general setters, this raises one common flag, which tells that some general field
// changed but not which one. Equal values raise it too.
bool ptImageInfo::SetFilename(const wxString& fileName) {
    Own(IMAGE_CHANGED_GENERAL).m_fileName = fileName;
    return true;
}
wxString ptImageInfo::GetPath() const {
    return Data().m_path;
}
bool ptImageInfo::SetPath(const wxString& path) {
    Own(IMAGE_CHANGED_GENERAL).m_path = path;
    return true;
}
wxString ptImageInfo::GetVolume() const {
    return Data().m_volume;
}
bool ptImageInfo::SetVolume(const wxString& volume) {
    Own(IMAGE_CHANGED_GENERAL).m_volume = volume;
    return true;
}
int ptImageInfo::GetImageType() const {
    return Data().m_imageType;
}
bool ptImageInfo::SetImageType(int imageType) {
    Own(IMAGE_CHANGED_GENERAL).m_imageType = imageType;
    return true;
}
long ptImageInfo::GetWidth() const {
    return Data().m_width;
}
bool ptImageInfo::SetWidth(long width) {
    Own(IMAGE_CHANGED_GENERAL).m_width = width;
    return true;
}
long ptImageInfo::GetHeight() const {
    return Data().m_height;
}
bool ptImageInfo::SetHeight(long height) {
    Own(IMAGE_CHANGED_GENERAL).m_height = height;
    return true;
}
long ptImageInfo::GetDataSize() const {
    return Data().m_dataSize;
}
bool ptImageInfo::SetDataSize(long dataSize) {
    Own(IMAGE_CHANGED_GENERAL).m_dataSize = dataSize;
    return true;
}
int ptImageInfo::GetThumbRotation() const {
    return Data().m_thumbRotation;
}
bool ptImageInfo::SetThumbRotation(int rotation) {
    Own(IMAGE_CHANGED_GENERAL).m_thumbRotation = rotation;
    return true;
}
wxDateTime ptImageInfo::GetImageCreateDate() const {
    return Data().m_imageCreateDate;
}
// An invalid date means "no date". The replacement of StartupDateTime() by the current time
// happens only in the full constructor, so the date setters store what they are given.
bool ptImageInfo::SetImageCreateDate(const wxDateTime& date) {
    Own(IMAGE_CHANGED_GENERAL).m_imageCreateDate = date;
    return true;
}
wxDateTime ptImageInfo::GetImageModDate() const {
    return Data().m_imageModDate;
}
bool ptImageInfo::SetImageModDate(const wxDateTime& date) {
    Own(IMAGE_CHANGED_GENERAL).m_imageModDate = date;
    return true;
}
wxDateTime ptImageInfo::GetEntryCreateDate() const {
    return Data().m_entryCreateDate;
}
bool ptImageInfo::SetEntryCreateDate(const wxDateTime& date) {
    Own(IMAGE_CHANGED_GENERAL).m_entryCreateDate = date;
    return true;
}
wxDateTime ptImageInfo::GetEntryModDate() const {
    return Data().m_entryModDate;
}
bool ptImageInfo::SetEntryModDate(const wxDateTime& date) {
    Own(IMAGE_CHANGED_GENERAL).m_entryModDate = date;
    return true;
}

// ---- forwarding ----

bool ptImageInfo::Update() {
    // The change flags are not cleared here; a storage that uses them does that itself through
    // ClearChangeFlags.
    return m_catalog != nullptr && m_catalog->UpdateImage(this);
}

bool ptImageInfo::StoreImageData(wxInputStream* data) {
    return m_catalog != nullptr && m_catalog->StoreImageData(GetImageId(), GetImageType(), data);
}

bool ptImageInfo::StoreThumbnail(wxInputStream* data) {
    return m_catalog != nullptr && m_catalog->StoreThumbnail(GetImageId(), data);
}

wxInputStream* ptImageInfo::GetImageStream() {
    // The null locator means that the user is not asked when the image file is missing.
    return m_catalog == nullptr ? nullptr : m_catalog->GetImageStream(GetImageId(), nullptr);
}

wxInputStream* ptImageInfo::GetThumbnailStream() {
    return m_catalog == nullptr ? nullptr : m_catalog->GetThumbnailStream(GetImageId());
}

// ---- fields as text ----

bool ptImageInfo::GetFieldText(int index, wxString& text) const {
    // The test is needed because wxDateTime::Format must not be called on an invalid date.
    auto dateText = [](const wxDateTime& date) {
        return date.IsValid() ? date.Format(kDateTimeTextFormat) : wxString();
    };
    switch (index) {
        case FIELD_ID:
            // Ten digits with leading zeros make ids sort correctly as text: 42 gives
            // "0000000042", which comes before "0000000100".
            text = wxString::Format("%010ld", GetImageId());
            return true;
        case FIELD_FILENAME:
            text = GetFilename();
            return true;
        case FIELD_PATH:
            text = GetPath();
            return true;
        case FIELD_VOLUME:
            text = GetVolume();
            return true;
        case FIELD_TYPE: {
            const char* name = ImageTypeName(GetImageType());
            text = name == nullptr ? wxString() : wxString::FromAscii(name);
            return true;
        }
        case FIELD_WIDTH:
            text = wxString::Format("%ld", GetWidth());
            return true;
        case FIELD_HEIGHT:
            text = wxString::Format("%ld", GetHeight());
            return true;
        case FIELD_DATASIZE:
            text = wxString::Format("%ld", GetDataSize());
            return true;
        case FIELD_IMAGE_CREATE_DATE:
            text = dateText(GetImageCreateDate());
            return true;
        case FIELD_IMAGE_MOD_DATE:
            text = dateText(GetImageModDate());
            return true;
        case FIELD_ENTRY_CREATE_DATE:
            text = dateText(GetEntryCreateDate());
            return true;
        case FIELD_ENTRY_MOD_DATE:
            text = dateText(GetEntryModDate());
            return true;
        case FIELD_LOCAL_IMAGE_FILENAME:
            text.clear();
            // The entry is first checked for an image file. The null locator keeps a cell that is
            // merely being drawn or read from opening a dialog.
            if (m_catalog != nullptr && m_catalog->HasImageFile(GetImageId()))
                text = m_catalog->LocateImageFile(GetImageId(), nullptr);
            return true;
        case FIELD_STORAGE_TYPE:
            text = m_catalog == nullptr ? wxString()
                                        : StorageTypeName(m_catalog->GetStorageType(GetImageId()));
            return true;
        default:
            break;
    }
    // Catches negative indexes and the gap between the last catalog field and the custom fields.
    // Here the text is emptied, whereas a custom field without a value leaves it untouched.
    if (index < CUSTOM_FIELD_INDEX_BASE) {
        text.clear();
        return false;
    }
    const long attrId = index - CUSTOM_FIELD_INDEX_BASE;
    wxString value;
    if (!GetCustomValue(attrId, value)) return false;
    // Without a catalog the type is unknown, so a stored date comes out as its raw digits.
    const int type =
        m_catalog == nullptr ? CUSTOM_FIELD_TYPE_NONE : m_catalog->GetCustomFieldType(attrId);
    if (!IsDateType(type)) {
        text = value;
        return true;
    }
    wxString stored = value;
    // ParseWhole needs the whole text to be used, so trailing blanks would make a good value fail.
    // Only the copy is trimmed; a value that cannot be read is returned with its blanks.
    stored.Trim(true);
    if (stored.empty()) {
        text.clear();
        return true;
    }
    wxDateTime date;
    if (!ParseWhole(stored, kStoredDateFormat, date)) {
        text = value;  // not in the stored form: shown as it is
        return true;
    }
    // The stored value "20240131093000" gives "2024-01-31" for a date field, "09:30:00" for a time
    // field and "2024-01-31 09:30:00" for a date-time field.
    const char* format = type == CUSTOM_FIELD_DATE   ? "%Y-%m-%d"
                         : type == CUSTOM_FIELD_TIME ? "%H:%M:%S"
                                                     : kDateTimeTextFormat;
    text = date.Format(format);
    return true;
}

bool ptImageInfo::SetFieldText(int index, const wxString& text) {
    // Calling through a member pointer still dispatches virtually, so a setter overridden in a
    // storage's record class is the one that runs.
    auto setDate = [&](bool (ptImageInfo::*setter)(const wxDateTime&)) {
        wxString trimmed = text;
        trimmed.Trim(true).Trim(false);
        wxDateTime date;
        if (trimmed.empty()) return (this->*setter)(wxDefaultDateTime);
        // Unreadable text has already replaced the date by "no date" when false is returned, so
        // false does not mean unchanged here. Custom date fields further down behave differently
        // and keep their old value.
        if (ParseWhole(trimmed, kDateTimeTextFormat, date)) return (this->*setter)(date);
        (this->*setter)(wxDefaultDateTime);
        return false;
    };
    switch (index) {
        case FIELD_ID:
            // A record bound to a catalog keeps the id the catalog gave it.
            if (m_catalog != nullptr) return false;
            return SetImageId(LeadingNumber(text));
        case FIELD_FILENAME:
            return SetFilename(text);
        case FIELD_PATH:
            return SetPath(text);
        case FIELD_VOLUME:
            return SetVolume(text);
        case FIELD_TYPE:
            return SetImageType(ImageTypeFromName(text));
        case FIELD_WIDTH:
            return SetWidth(LeadingNumber(text));
        case FIELD_HEIGHT:
            return SetHeight(LeadingNumber(text));
        case FIELD_DATASIZE:
            return SetDataSize(LeadingNumber(text));
        case FIELD_IMAGE_CREATE_DATE:
            return setDate(&ptImageInfo::SetImageCreateDate);
        case FIELD_IMAGE_MOD_DATE:
            return setDate(&ptImageInfo::SetImageModDate);
        case FIELD_ENTRY_CREATE_DATE:
            return setDate(&ptImageInfo::SetEntryCreateDate);
        case FIELD_ENTRY_MOD_DATE:
            return setDate(&ptImageInfo::SetEntryModDate);
        // The local file name and the storage type also end up here. They are derived from the
        // catalog, lie below the custom range and are therefore refused by the next test.
        default:
            break;
    }
    if (index < CUSTOM_FIELD_INDEX_BASE) return false;
    const long attrId = index - CUSTOM_FIELD_INDEX_BASE;
    const int type =
        m_catalog == nullptr ? CUSTOM_FIELD_TYPE_NONE : m_catalog->GetCustomFieldType(attrId);
    // Plain text is stored with its blanks; trimming applies to date types only.
    if (!IsDateType(type)) return SetCustomValue(attrId, text);
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    // Blank text keeps the attribute with an empty value rather than removing it, so GetFieldText
    // afterwards returns true with empty text.
    if (trimmed.empty()) return SetCustomValue(attrId, wxString());
    wxDateTime date;
    switch (type) {
        case CUSTOM_FIELD_DATE:
            if (!ParseWhole(trimmed, "%Y-%m-%d", date)) return false;
            // Sets the time to midnight, so "2024-01-31" is stored as "20240131000000".
            date.ResetTime();
            break;
        case CUSTOM_FIELD_TIME:
            // The stored form needs a full date, so today's is added: "09:30:00" entered on 31
            // January 2024 is stored as "20240131093000". GetFieldText leaves the date part out
            // again.
            if (!ParseWhole(trimmed, "%H:%M:%S", date, wxDateTime::Today())) return false;
            break;
        // Only CUSTOM_FIELD_DATETIME gets here, since IsDateType has already turned away the other
        // types.
        default:
            if (!ParseWhole(trimmed, kDateTimeTextFormat, date)) return false;
            break;
    }
    // All three types are written in the one form that GetFieldText can parse. This line is
    // reached only after a successful parse, so a bad entry neither unshares the record nor raises
    // a flag.
    return SetCustomValue(attrId, date.Format(kStoredDateFormat));
}
