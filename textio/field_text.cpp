// Field values to and from text. See field_text.h.
//
// id          text written                          set from text
// 0           empty                                 nothing (true)
// 1           image id, "%010ld"                    atoi
// 2, 3, 4     file name, path, volume               unchanged
// 5           first type-table name of the code     ImageTypeFromName
// 6, 7, 8     width, height, data size, "%ld"       atoi
// 9-12        the four dates in the date format     parsed with the date format
// 13          the located image file, when a file   nothing (false)
// 1000-99999  the custom value (dates reformatted)  the custom value
// 100000+     "Y" / "N"                             leading "Y"/"T" or a non-zero number
#include "textio/field_text.h"

#include "app/application.h"
#include "app/settings.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"

#include <cstdlib>

// Turns one field of an image record into text for a file column, and sets a field from such text.
// GetFieldText and SetFieldFromText follow the same steps: a switch over the general ids, then the
// range of custom fields, then the categories. Custom dates are held in the record in the fixed
// format here, for example "20050305140709", and are converted to and from the caller's format
// through ParseTextDate. The overloads without a format fetch it from ImportExportDateFormat on
// each call.
const char kStoredDateFormat[] = "%Y%m%d%H%M%S";

namespace {

// Reads leading digits and ignores what follows: "640px" gives 640. Text without a number gives 0
// and no error, so "abc" in a width column asks for width 0.
long ReadNumber(const wxString& text) {
    return std::atol(text.utf8_str());
}

bool IsDateType(int type) {
    return type == CUSTOM_FIELD_DATE || type == CUSTOM_FIELD_TIME || type == CUSTOM_FIELD_DATETIME;
}

// An unset date becomes an empty text; wxDateTime must not be asked to format an invalid value.
wxString FormatDate(const wxDateTime& date, const wxString& format) {
    return date.IsValid() ? date.Format(format) : wxString();
}

bool SetGeneralDate(ptImageInfo& record, int id, const wxString& text, const wxString& format) {
    // Parsed before a setter is chosen, so text that does not match the format leaves the record's
    // date as it was.
    const wxDateTime date = ParseTextDate(text, format);
    if (!date.IsValid()) return false;
    switch (id) {
        case 9:
            return record.SetImageCreateDate(date);
        case 10:
            return record.SetImageModDate(date);
        case 11:
            return record.SetEntryCreateDate(date);
        // Stands for id 12, as SetFieldFromText passes only 9 to 12.
        default:
            return record.SetEntryModDate(date);
    }
}

}  // namespace

wxString ImportExportDateFormat() {
    PhothecaApp* app = GetApplication();
    if (app == nullptr || app->m_dateFormat.empty()) return kDefaultDateFormat;
    return app->m_dateFormat;
}

wxDateTime ParseTextDate(const wxString& text, const wxString& format) {
    wxDateTime date;
    wxString::const_iterator end;
    // With wxDefaultDateTime, parts which the format does not name come from today at midnight: a
    // format of day, month and year gives the time 00:00:00.
    if (!date.ParseFormat(text, format, wxDefaultDateTime, &end)) return wxDateTime();
    return date;
}

wxString GetFieldText(const FieldMap& item, const ptImageInfo& record, const wxString& dateFormat) {
    const int id = item.FieldId;
    switch (id) {
        case 1:
            // Id 42 is written as "0000000042". ReadNumber reads decimal, so the leading zeros do
            // no harm on the way back.
            return wxString::Format("%010ld", record.GetImageId());
        case 2:
            return record.GetFilename();
        case 3:
            return record.GetPath();
        case 4:
            return record.GetVolume();
        case 5: {
            const char* name = ImageTypeName(record.GetImageType());
            return name != nullptr ? wxString(name) : wxString();
        }
        case 6:
            return wxString::Format("%ld", record.GetWidth());
        case 7:
            return wxString::Format("%ld", record.GetHeight());
        case 8:
            return wxString::Format("%ld", record.GetDataSize());
        case 9:
            return FormatDate(record.GetImageCreateDate(), dateFormat);
        case 10:
            return FormatDate(record.GetImageModDate(), dateFormat);
        case 11:
            return FormatDate(record.GetEntryCreateDate(), dateFormat);
        case 12:
            return FormatDate(record.GetEntryModDate(), dateFormat);
        case FIELD_MAP_LOCAL_IMAGE_FILENAME: {
            ptPhotheca* catalog = record.GetPhotheca();
            // The catalog is asked first whether it has a file, so an entry without one gives an
            // empty column and no path.
            if (catalog == nullptr || !catalog->HasImageFile(record.GetImageId())) return "";
            return catalog->LocateImageFile(record.GetImageId(), nullptr);
        }
        default:
            break;
    }
    if (id >= FIELD_MAP_CUSTOM_BASE && id <= FIELD_MAP_CUSTOM_LAST) {
        const long attrId = id - FIELD_MAP_CUSTOM_BASE;
        wxString value;
        if (!record.GetCustomValue(attrId, value)) return "";
        ptPhotheca* catalog = record.GetPhotheca();
        // The type is known only through the catalog. Without one, a date goes out in its stored
        // form. A stored text that does not parse as a date comes out empty.
        if (catalog != nullptr && IsDateType(catalog->GetCustomFieldType(attrId)))
            return FormatDate(ParseTextDate(value, kStoredDateFormat), dateFormat);
        return value;
    }
    // The category id is the rest above the base: 100007 asks about category 7.
    if (id >= FIELD_MAP_CATEGORY_BASE)
        return record.IsInCategory(id - FIELD_MAP_CATEGORY_BASE) ? "Y" : "N";
    return "";
}

wxString GetFieldText(const FieldMap& item, const ptImageInfo& record) {
    return GetFieldText(item, record, ImportExportDateFormat());
}

bool SetFieldFromText(const FieldMap& item, ptImageInfo& record, const wxString& text,
                      const wxString& dateFormat) {
    const int id = item.FieldId;
    switch (id) {
        case FIELD_MAP_NONE:
            // An unused column counts as success, so a caller need not treat it as a special case.
            return true;
        case 1:
            return record.SetImageId(ReadNumber(text));
        case 2:
            return record.SetFilename(text);
        case 3:
            return record.SetPath(text);
        case 4:
            return record.SetVolume(text);
        case 5:
            return record.SetImageType(ImageTypeFromName(text));
        case 6:
            return record.SetWidth(ReadNumber(text));
        case 7:
            return record.SetHeight(ReadNumber(text));
        case 8:
            return record.SetDataSize(ReadNumber(text));
        case 9:
        case 10:
        case 11:
        case 12:
            return SetGeneralDate(record, id, text, dateFormat);
        default:
            break;
    }
    if (id >= FIELD_MAP_CUSTOM_BASE && id <= FIELD_MAP_CUSTOM_LAST) {
        const long attrId = id - FIELD_MAP_CUSTOM_BASE;
        ptPhotheca* catalog = record.GetPhotheca();
        const int type =
            catalog != nullptr ? catalog->GetCustomFieldType(attrId) : CUSTOM_FIELD_TYPE_NONE;
        if (IsDateType(type)) {
            // Blank text would not parse as a date, so it is handled first and empties the value
            // instead of failing. The trimming is done on a copy.
            if (wxString(text).Trim(true).Trim(false).empty())
                return record.SetCustomValue(attrId, "");
            const wxDateTime date = ParseTextDate(text, dateFormat);
            if (!date.IsValid()) return false;
            // The text is normalised to the stored format: with "%d.%m.%Y", "05.03.2005" is kept
            // as "20050305000000".
            return record.SetCustomValue(attrId, date.Format(kStoredDateFormat));
        }
        // This changes the field's list of choices in the catalog, not just the record, and
        // happens before the value is set. Its result has no influence on what is returned.
        if (type == CUSTOM_FIELD_STRING_LIST && catalog != nullptr)
            catalog->AddCustomFieldChoice(attrId, text);
        return record.SetCustomValue(attrId, text);
    }
    if (id > FIELD_MAP_CATEGORY_BASE) {
        const long catId = id - FIELD_MAP_CATEGORY_BASE;
        // The letters are case-sensitive: "Yes", "True" and "1" make the record a member, while
        // "N", "0", "yes" and an empty text take it out.
        const bool member = text.StartsWith("Y") || text.StartsWith("T") || ReadNumber(text) != 0;
        // Membership already as asked is no failure.
        if (member)
            record.AddCategory(catId);
        else
            record.RemoveCategory(catId);
        return true;
    }
    // Id 13 ends here, since a located file path is not something a record can be given, as do the
    // unassigned ids 14 to 999.
    return false;
}

bool SetFieldFromText(const FieldMap& item, ptImageInfo& record, const wxString& text) {
    return SetFieldFromText(item, record, text, ImportExportDateFormat());
}
