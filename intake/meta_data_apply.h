// Meta data to custom fields: the attributes and EXIF tags an image file
// brings, turned into custom values of the image record being inserted or
// updated.
//
// For each name the decision falls in this order: the program-wide
// meta-data maps (ignore the name, or store into the custom field a map
// names); else, unless the action state says "ignore all", a custom field of
// the catalog with that very name; else the action state, which may ask the
// user (the meta-data action dialog) and may add a custom field for the name.
//
// Reading (ExtractMetaData) touches only the image and may run on a worker
// thread; applying (MetaDataApplier) uses the catalog, the map list and the
// dialog and runs on the GUI thread.
//
// Invariants:
//  (1) Values are stored as text, exactly as they came after trailing white
//      space was removed; keywords, categories and general fields are never
//      touched. Values reach the catalog only when the caller stores the
//      record; fields added for new names are in the catalog at once.
//  (2) The EXIF lines come after the reader's attributes, so a name in both
//      ends with the EXIF value.
#ifndef INTAKE_META_DATA_APPLY_H
#define INTAKE_META_DATA_APPLY_H

#include <wx/string.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class MetaDataMapList;
class imImage;
class ptImageInfo;
class ptPhotheca;

// The meta-data action state: the index of the choice of the action dialog.
enum {
    METADATA_ADD = 0,         // add a field for this name, ask for the next
    METADATA_ADD_ALL = 1,     // add a field for every unknown name, unasked
    METADATA_MAP = 2,         // the dialog stored a map for this name
    METADATA_IGNORE = 3,      // the dialog stored an ignore map; the state at the start of a batch
    METADATA_IGNORE_ALL = 4,  // drop every name no map covers, unasked
};

using MetaDataPairs = std::vector<std::pair<wxString, wxString>>;

// The image's meta data as name and value pairs, in the order they are
// applied: first the attributes the reader attached (names and values without
// trailing white space, empty values kept), then the lines of "EXIF:*" (one
// "name=value" a line; lines without a name or a value skipped; the value is
// the whole rest of the line after the first "=").
//
// The reader's own bookkeeping attributes are not meta data of the file and
// are left out: every "EXIF:" key (the EXIF tags come through "EXIF:*"), and
// the keys the JPEG and PNG readers add about their decoding ("JPEG-*",
// "png:*").
MetaDataPairs ExtractMetaData(const imImage& image);

// The attributes (name and text) of a library image list's first frame, the
// same selection as above, then the "EXIF:*" lines parsed from `exifText`.
// Exposed for the tests.
MetaDataPairs ParseExifLines(const wxString& exifText);
bool IsReaderAttribute(const wxString& name);

class MetaDataApplier {
public:
    // Runs the meta-data action dialog for `name` over `*state`: on OK it
    // writes the chosen action and, for METADATA_MAP and METADATA_IGNORE,
    // appends and saves a map; otherwise it leaves both as they were.
    using AskAction = std::function<void(const wxString& name, int* state)>;

    // All pointers are borrowed and outlive the applier.
    MetaDataApplier(ptPhotheca* catalog, MetaDataMapList* maps, int* state, AskAction ask);

    // Applies every pair to the record in order.
    void Apply(ptImageInfo* record, const MetaDataPairs& pairs);
    // Decides for one name and value (the order of the file comment).
    void ApplyField(ptImageInfo* record, const wxString& name, const wxString& value);
    // Adds the custom field for a meta-data name: description the name,
    // rtype "A100", type String List for a value of at most 100 characters
    // and Memo for a longer one, display order 999, a new id. False when
    // the catalog refuses (its error state tells why; nothing is shown).
    bool AddField(const wxString& name, const wxString& value);

private:
    void StoreByMap(ptImageInfo* record, const wxString& name, const wxString& value);
    void AddAndStore(ptImageInfo* record, const wxString& name, const wxString& value);
    // Sets the value of field `id` unless it is longer than the field's
    // control takes (CustomValueCharacterLimit): such a value would be
    // refused at the entry's next save, so it is left out with a warning
    // that names the file, the field and its limit.
    void Store(ptImageInfo* record, long id, const wxString& value);

    ptPhotheca* m_catalog;
    std::map<long, std::pair<wxString, int>> m_limits;  // field id: name, characters
    MetaDataMapList* m_maps;
    int* m_state;
    AskAction m_ask;
};

#endif  // INTAKE_META_DATA_APPLY_H
