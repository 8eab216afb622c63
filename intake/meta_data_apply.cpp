// Meta data to custom fields. See meta_data_apply.h.
#include "intake/meta_data_apply.h"

#include "admin/custom_value_control.h"
#include "app/meta_data_maps.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/image.h"

#include <magick/api.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Library texts are bytes: UTF-8 where the camera wrote it so, else taken as
// Windows-1252 (what older cameras and tools write), so no value is lost.
wxString FromLibraryBytes(const char* text) {
    if (text == nullptr) return wxString();
    // FromUTF8 answers bytes that are not valid UTF-8 with an empty string. Only the check of the
    // first byte tells that failure from a text that really is empty.
    wxString utf8 = wxString::FromUTF8(text);
    if (!utf8.empty() || *text == '\0') return utf8;
    return wxString(text, wxCSConv(wxFONTENCODING_CP1252));
}

// The library writes the bytes of an EXIF text that are not printable ASCII as
// octal escapes ("\\303\\253"); they are turned back into the bytes and read as
// text like every other library text.
wxString UnescapeExifValue(const wxString& value) {
    if (value.Find('\\') == wxNOT_FOUND) return value;
    const wxScopedCharBuffer utf8 = value.utf8_str();
    std::string bytes;
    const char* p = utf8.data();
    while (*p != '\0') {
        // An escape is a backslash with exactly three octal digits, the first at most 3, so the
        // largest, \377, is 255 and fits a byte. The tests stop at the first mismatch, so a
        // backslash near the end never leads to a read past the terminator. For \303\253 the sums
        // are 3*64+0*8+3 = 195 and 2*64+5*8+3 = 171, the two UTF-8 bytes of "ë".
        if (p[0] == '\\' && p[1] >= '0' && p[1] <= '3' && p[2] >= '0' && p[2] <= '7' &&
            p[3] >= '0' && p[3] <= '7') {
            bytes += static_cast<char>((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
            p += 4;
        } else {
            bytes += *p++;
        }
    }
    return FromLibraryBytes(bytes.c_str());
}

}  // namespace

// ExtractMetaData passes over these names in the attribute list; the EXIF values come in through
// ParseExifLines instead, under names without the prefix. The comparison is case-sensitive.
bool IsReaderAttribute(const wxString& name) {
    return name.StartsWith("EXIF:") || name.StartsWith("JPEG-") || name.StartsWith("png:");
}

MetaDataPairs ParseExifLines(const wxString& exifText) {
    MetaDataPairs pairs;
    wxStringTokenizer lines(exifText, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        // The first "=" divides the line, so "Artist=A=B" gives the name "Artist" and the value
        // "A=B".
        const int equals = line.Find('=');
        if (equals == wxNOT_FOUND) continue;
        const wxString name = StripTrailingWhiteSpace(line.Left(equals));
        // Escapes are resolved only after the text was cut into lines; an escaped line feed (\012)
        // inside a value therefore cannot split it into two entries.
        const wxString value = StripTrailingWhiteSpace(UnescapeExifValue(line.Mid(equals + 1)));
        if (!name.empty() && !value.empty()) pairs.emplace_back(name, value);
    }
    return pairs;
}

MetaDataPairs ExtractMetaData(const imImage& image) {
    MetaDataPairs pairs;
    Image* frame = image.GetImage();
    if (frame == nullptr) return pairs;
    // The attribute list first: asking for "EXIF:*" adds that key to it.
    for (const ImageAttribute* a = GetImageAttribute(frame, nullptr); a != nullptr; a = a->next) {
        const wxString name = StripTrailingWhiteSpace(FromLibraryBytes(a->key));
        if (name.empty() || IsReaderAttribute(name)) continue;
        // An empty value is kept here, whereas ParseExifLines drops a pair without a value.
        pairs.emplace_back(name, StripTrailingWhiteSpace(FromLibraryBytes(a->value)));
    }
    const ImageAttribute* exif = image.GetAttribute("EXIF:*");
    if (exif != nullptr && exif->value != nullptr && *exif->value != '\0') {
        MetaDataPairs lines = ParseExifLines(FromLibraryBytes(exif->value));
        pairs.insert(pairs.end(), lines.begin(), lines.end());
    }
    return pairs;
}

MetaDataApplier::MetaDataApplier(ptPhotheca* catalog, MetaDataMapList* maps, int* state,
                                 AskAction ask)
    : m_catalog(catalog), m_maps(maps), m_state(state), m_ask(std::move(ask)) {}

void MetaDataApplier::Apply(ptImageInfo* record, const MetaDataPairs& pairs) {
    for (const auto& pair : pairs) ApplyField(record, pair.first, pair.second);
}

// A value is dropped without a message when its map says ignore or names a field that the catalog
// does not have.
void MetaDataApplier::StoreByMap(ptImageInfo* record, const wxString& name, const wxString& value) {
    const MetaDataMap* map = m_maps != nullptr ? m_maps->Find(name) : nullptr;
    if (map == nullptr || map->m_ignore) return;
    const long id = m_catalog->GetCustomFieldId(map->m_customField);
    if (id != -1) Store(record, id, value);
}

// AddField tells only whether the field was added, so the id is looked up by name afterwards.
void MetaDataApplier::AddAndStore(ptImageInfo* record, const wxString& name,
                                  const wxString& value) {
    if (!AddField(name, value)) return;
    const long id = m_catalog->GetCustomFieldId(name);
    if (id != -1) Store(record, id, value);
}

void MetaDataApplier::Store(ptImageInfo* record, long id, const wxString& value) {
    auto limit = m_limits.find(id);
    // m_limits keeps each field's description and character limit by id. A miss rebuilds the whole
    // table, so a field added during the batch is found on its first value. If the id is still
    // absent, the value is stored without a length check, as it is for a limit of 0.
    if (limit == m_limits.end()) {
        // A field this applier has not met (a new one, or the first value):
        // the definitions are read once again, not for every value.
        m_limits.clear();
        std::unique_ptr<CustomFieldDefArray> fields(m_catalog->GetCustomFields());
        if (fields)
            for (size_t i = 0; i < fields->GetCount(); ++i)
                m_limits[(*fields)[i].GetId()] = {(*fields)[i].GetDescription(),
                                                  CustomValueCharacterLimit((*fields)[i])};
        limit = m_limits.find(id);
    }
    if (limit != m_limits.end() && limit->second.second > 0 &&
        value.length() > static_cast<size_t>(limit->second.second)) {
        wxLogWarning(_("The meta data of '%s' give %s a value of %d characters, more than the %d "
                       "the field takes; the value was left out"),
                     record->GetFilename(), limit->second.first, static_cast<int>(value.length()),
                     limit->second.second);
        // A value over the limit is left out whole, not shortened, and the record's other pairs
        // are still applied.
        return;
    }
    record->SetCustomValue(id, value);
}

// A map for the name is decisive, even one that stores nothing: the catalog's own fields are then
// not tried and no question is asked.
void MetaDataApplier::ApplyField(ptImageInfo* record, const wxString& rawName,
                                 const wxString& rawValue) {
    const wxString name = StripTrailingWhiteSpace(rawName);
    const wxString value = StripTrailingWhiteSpace(rawValue);
    if (m_maps != nullptr && m_maps->Find(name) != nullptr) {
        StoreByMap(record, name, value);
        return;
    }
    if (*m_state == METADATA_IGNORE_ALL) return;
    const long id = m_catalog->GetCustomFieldId(name);
    if (id != -1) {
        Store(record, id, value);
        return;
    }
    if (*m_state == METADATA_ADD_ALL) {
        AddAndStore(record, name, value);
        return;
    }
    // The callback writes its answer through the state pointer, and the switch reads it from
    // there. The state outlives this call, so after "add all" the later unknown names are added
    // without a question. Without a callback the state as it stands decides.
    if (m_ask) m_ask(name, m_state);
    switch (*m_state) {
        case METADATA_ADD:
        case METADATA_ADD_ALL:
            AddAndStore(record, name, value);
            break;
        // StoreByMap searches the list again, so the callback must have added a map for this name
        // before it returned; otherwise nothing is stored.
        case METADATA_MAP:
            StoreByMap(record, name, value);
            break;
        default:
            break;
    }
}

bool MetaDataApplier::AddField(const wxString& name, const wxString& value) {
    // The first value met settles the type of the new field: 100 characters still give a string
    // list, 101 give a memo. Later values do not change the type; they only have to pass the limit
    // in Store.
    const int type = value.length() <= 100 ? CUSTOM_FIELD_STRING_LIST : CUSTOM_FIELD_MEMO;
    return m_catalog->AddCustomField(name, "A100", type, 999, 0) != -1;
}
