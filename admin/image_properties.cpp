// Image properties without windows. See image_properties.h.
#include "admin/image_properties.h"

#include "app/app_utils.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include <wx/intl.h>

#include <ctime>
#include <memory>

// A negative count is stored as 0. The array initializer reads the clamped member, which works
// because customFieldCount is declared before changeCustom. The trailing () sets every flag to
// false. With no custom fields changeCustom stays null, so loops over it must be bounded by
// customFieldCount.
ImagePropChanges::ImagePropChanges(int count)
    : customFieldCount(count < 0 ? 0 : count),
      changeCustom(customFieldCount > 0 ? new bool[static_cast<size_t>(customFieldCount)]()
                                        : nullptr) {}

// Pads with zeros to ten characters: 42 gives "0000000042". A longer number is not cut.
wxString FormatImageId(long id) {
    return wxString::Format("%010ld", id);
}

wxString FormatImageDataSize(long dataSize) {
    unsigned long size = static_cast<unsigned long>(dataSize);
    // Going through 32 bits first keeps the value small where long has 64 bits: -2147483648
    // becomes 2147483648, while a direct cast would give a number near 2 to the power of 64.
    if (dataSize < 0) size = static_cast<unsigned long>(static_cast<uint32_t>(dataSize));
    return FormatByteCount(size);
}

wxString FormatCalendarDate(const wxDateTime& date) {
    if (!date.IsValid()) return wxString();
    const wxLongLong ms = date.GetValue();
    // Tested in milliseconds, before the division: -500 ms divided by 1000 truncates to 0 and
    // would pass for the first second of 1970.
    if (ms < 0) return wxString();
    const long long seconds = (ms / 1000).GetValue();
    if (seconds >= 2147483647LL) return wxString();
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t t = static_cast<time_t>(seconds);
    struct tm local;
    if (localtime_r(&t, &local) == nullptr) return wxString();
    // tm_mon and tm_wday count from 0 and tm_year from 1900, so weekday 3, month 0, day 2 and year
    // 80 give "Wed Jan 02 ... 1980". The remainders keep the indexes inside the name tables.
    return wxString::Format("%s %s %02d %02d:%02d:%02d %d", kDays[local.tm_wday % 7],
                            kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec, local.tm_year + 1900);
}

// The position in the array is the row number the form asks for, so a text inserted in the middle
// would shift the rows after it. Storage type and file presence are asked of the catalog by id,
// the rest is read from the record.
std::array<wxString, 11> ImageGeneralTexts(ptPhotheca* catalog, const ptImageInfo& record) {
    const long id = record.GetImageId();
    return {FormatImageId(id),
            StorageTypeName(catalog->GetStorageType(id)),
            catalog->HasImageFile(id) ? _("Yes") : _("No"),
            wxString::Format("%ld", record.GetWidth()),
            wxString::Format("%ld", record.GetHeight()),
            FormatImageDataSize(record.GetDataSize()),
            ImageFormatDescription(record.GetImageType()),
            FormatCalendarDate(record.GetImageCreateDate()),
            FormatCalendarDate(record.GetImageModDate()),
            FormatCalendarDate(record.GetEntryCreateDate()),
            FormatCalendarDate(record.GetEntryModDate())};
}

// The multiple flag is tested before the read-only one, so with both set the change box decides.
ImagePropEnabling ImagePropEnablingFor(int flags, int id, int customFieldCount, bool boxTicked,
                                       bool isTextCtrl) {
    const bool multiple = (flags & IMAGEPROP_MULTIPLE) != 0;
    const bool readOnly = (flags & IMAGEPROP_READONLY) != 0;
    const ImagePropEnabling byBox =
        boxTicked ? ImagePropEnabling::Enable : ImagePropEnabling::Disable;
    switch (id) {
        case ID_IMAGEPROP_PATH:
        case ID_IMAGEPROP_VOLUME:
            // Read-only mode needs no case here: these are text fields, which are read-only by
            // their style.
            return multiple ? byBox : ImagePropEnabling::Untouched;
        case ID_IMAGEPROP_BROWSE:
        case ID_IMAGEPROP_ROTATION:
        case ID_IMAGEPROP_CATEGORIES:
            if (multiple) return byBox;
            return readOnly ? ImagePropEnabling::Disable : ImagePropEnabling::Untouched;
        case ID_IMAGEPROP_REMOVE_CATEGORIES:
            return byBox;
        default:
            break;
    }
    // With 3 custom fields this takes the ids 4000 to 4002; 4003 falls through and is left
    // untouched.
    if (id >= ID_IMAGEPROP_CUSTOM_BASE && id < ID_IMAGEPROP_CUSTOM_BASE + customFieldCount) {
        if (multiple) return byBox;
        if (readOnly && !isTextCtrl) return ImagePropEnabling::Disable;
    }
    return ImagePropEnabling::Untouched;
}

wxString CheckFieldFits(ptPhotheca* catalog, int fieldIndex, const wxString& label,
                        const wxString& value) {
    int limit = -1;
    // Without a catalog there is nothing to check against and the value counts as fitting. The
    // limit is used only in the message of a refusal.
    if (catalog == nullptr || catalog->FieldTextFits(fieldIndex, value, &limit)) return wxString();
    return wxString::Format(_("The value of '%s' is too long for the Photheca: the field holds %d "
                              "bytes"),
                            label, limit);
}

bool ApplyImagePropChanges(ptPhotheca* catalog, const ptImageInfo& tmpl,
                           const CustomFieldDefArray& fields, const ImagePropChanges& changes,
                           const wxArrayLong& ids, wxArrayString* failures) {
    bool allWritten = true;
    // Records the failure in the result even when the caller passed no list for the messages.
    auto fail = [&](long id, const wxString& reason) {
        allWritten = false;
        if (failures != nullptr)
            failures->Add(
                wxString::Format(_("Image %s was not changed: %s"), FormatImageId(id), reason));
    };
    for (size_t n = 0; n < ids.GetCount(); ++n) {
        const long id = ids[n];
        std::unique_ptr<ptImageInfo> info(catalog->GetImageInfo(id));
        // This is not a failure: the result stays true and no message is added.
        if (!info) continue;
        // The entry's lists as stored, whole: the update writes them back with the
        // changes, so a list that could not be read would be stored short.
        catalog->ClearError();
        // Called for their effect, not their results: they read the lists now, so that an error
        // shows in the test below, before anything is changed.
        info->GetCustomValues();
        info->GetCategories();
        if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
            fail(id, catalog->GetLastErrorText());
            continue;
        }
        if (changes.changePath) info->SetPath(tmpl.GetPath());
        if (changes.changeVolume) info->SetVolume(tmpl.GetVolume());
        if (changes.changeThumbRotation) info->SetThumbRotation(tmpl.GetThumbRotation());
        // The shorter of the two bounds both indexes: with 6 definitions and 4 flags, only fields
        // 0 to 3 are looked at.
        const size_t count =
            std::min(fields.GetCount(), static_cast<size_t>(changes.customFieldCount));
        for (size_t i = 0; i < count; ++i) {
            if (!changes.changeCustom[i]) continue;
            wxString value;
            tmpl.GetCustomValue(fields[i].GetId(), value);
            info->SetCustomValue(fields[i].GetId(), value);
        }
        for (size_t i = 0; i < changes.addCategories.GetCount(); ++i)
            info->AddCategory(changes.addCategories[i]);
        // Removals run after the additions, so for an id in both lists the removal has the last
        // word.
        for (size_t i = 0; i < changes.removeCategories.GetCount(); ++i)
            info->RemoveCategory(changes.removeCategories[i]);

        if (!catalog->BeginTransaction()) {
            fail(id, catalog->GetLastErrorText());
            continue;
        }
        if (!catalog->UpdateImage(info.get())) {
            // The reason is copied before the rollback, which is a catalog call itself and could
            // replace the last error.
            const wxString reason = catalog->GetLastErrorText();
            catalog->RollbackTransaction();
            fail(id, reason);
            continue;
        }
        if (!catalog->CommitTransaction()) fail(id, catalog->GetLastErrorText());
    }
    return allWritten;
}
