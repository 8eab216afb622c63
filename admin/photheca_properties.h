// The Photheca properties without windows: the pending copies that the
// Photheca properties dialog (admin/photheca_prop_dialog.h) edits, the pending
// user records, the rtype of a custom field composed from its options, the
// category file "catdefs.csv" and the custom-field definition file
// "attrs.csv", the lock-out rules, the command states of the dialog's pages,
// and applying everything to the catalog.
//
// Thread: GUI thread (the catalog is used from it).
//
// Invariants:
//  (1) No stored password is ever loaded: a pending user carries only a
//      password typed in this dialog, and only when passwordChanged is set is
//      it written. A UserInfo blanks its password when it is destroyed.
//  (2) Apply refuses, before anything is written, every change that leaves
//      nobody able to administer the catalog (CheckLockOut).
//  (3) Apply runs in one catalog transaction with one savepoint per part
//      (thumbnail size, custom fields, categories, saved queries, users, image
//      folder). A part that fails is rolled back and reported; the pending
//      copies then still hold everything that was not stored, and everything
//      that was stored is folded into them (new ids, cleared marks and
//      removal lists), so applying again repeats nothing.
//  (5) Apply writes only what differs from the catalog as loaded (or as last
//      applied): an Ok without changes writes nothing, so a user may leave the
//      dialog with Ok whatever rights the unchanged parts would need.
//  (6) The definitions (custom fields, categories, saved queries) are changed
//      only by a user with PERM_ADMIN, the right the SQL storage asks of those
//      calls; their pages are enabled by that same right.
//  (4) Both files are written as UTF-8 and read line by line as UTF-8 with the
//      Windows-1252 fallback; every name survives a round trip (quote,
//      backslash, comma and line breaks are escaped).
#ifndef ADMIN_PHOTHECA_PROPERTIES_H
#define ADMIN_PHOTHECA_PROPERTIES_H

#include "catalog/definitions.h"
#include "catalog/query_conditions.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class ptPhotheca;

// ---- Pending users ----

struct UserInfo {
    UserInfo() = default;
    UserInfo(const wxString& userName, int permissions) : name(userName), perms(permissions) {}
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    wxString name;
    wxString password;  // typed in this dialog only; never a stored one
    int perms = 0;      // PERM_* bits; other bits are carried along
    bool isNew = false;
    bool isChanged = false;
    bool passwordChanged = false;  // `password` is to be written
};

// The pending users in order; owns its records.
class UserInfoList {
public:
    void Add(UserInfo* record);
    size_t GetCount() const { return m_records.size(); }
    UserInfo& Item(size_t index) const { return *m_records[index]; }
    // Nothing when index is not below the count; a count past the end stops there.
    void RemoveAt(size_t index, size_t count = 1);
    void Empty() { m_records.clear(); }
    void Clear() {
        m_records.clear();
        m_records.shrink_to_fit();
    }
    // The position of the record whose name equals `name` without regard to
    // case and trailing white space, or -1.
    int Find(const wxString& name) const;

private:
    std::vector<std::unique_ptr<UserInfo>> m_records;
};

// ---- Custom-field options and their rtype ----

struct CustomFieldOptions {
    int stringMaxLength = 100;
    bool stringUpper = false;
    int listMaxLength = 100;
    bool listUpper = false;
    int numberMaxLength = 10;
    int decimals = 0;
    double minValue = 0.0;
    double maxValue = 0.0;
};

// The options an rtype of a field of `type` shows (String and String List
// read both panels from it; Number its width, decimals and range).
CustomFieldOptions ReadCustomFieldRType(int type, const wxString& rtype);
// The rtype of a field of `type` with `options`, numbers in the C locale:
// "A100"/"U50", "7I.DD,1.000000 5.000000", empty for dates and memos.
wxString ComposeCustomFieldRType(int type, const CustomFieldOptions& options);
// A number option's text in the C locale with `decimals` decimals.
wxString FormatOptionNumber(double value, int decimals);
// Reads a number option in the C locale (a decimal comma is refused); an
// empty text is 0. False when the text is no number.
bool ParseOptionNumber(const wxString& text, double* value);

// ---- Category and custom-field definition files ----

// One line, without its line feed: "\"7\",\"Travel\"" / "\"1001\",\"Title\",\"A40\",\"0\"",
// each field quoted and escaped so that SplitDelimitedLine gives it back.
wxString FormatCategoryLine(const CategoryDef& def);
wxString FormatCustomFieldLine(const CustomFieldDef& def);
// The description of a category line; false unless the line has two fields.
bool ParseCategoryLine(const wxString& line, wxString* description);
// The definition of a custom-field line (id 0, display order 999); false
// unless the line has four fields, a type code 0-6 and, for a String, String
// List or Number field, an rtype of its kind.
bool ParseCustomFieldLine(const wxString& line, std::unique_ptr<CustomFieldDef>* def);

// Writes the lines, each ended by a line feed, as UTF-8, replacing the file only
// once the new one is whole. False with `error` ("Unable to open '%s'", or "Unable
// to write '%s'" when a write or the close fails) when the file cannot be written;
// an existing file is then left as it was.
bool WriteDefinitionFile(const wxString& path, const wxArrayString& lines, wxString* error);
// Appends the categories of the file whose names (trailing white space off,
// letter case respected) no pending one has, with id 0, then sorts the
// pending list without case. Each malformed line adds "Invalid line '%s' in
// '%s'" and the line number to `messages`; false when the file cannot be read.
bool ImportCategoryFile(const wxString& path, CategoryDefArray& pending, wxArrayString* messages);
// The same for custom-field definitions, appended in file order.
bool ImportCustomFieldFile(const wxString& path, CustomFieldDefArray& pending,
                           wxArrayString* messages);

// ---- The pending copies ----

struct PhothecaPending {
    int thumbWidth = 128, thumbHeight = 128;
    int storedThumbWidth = 128, storedThumbHeight = 128;
    CustomFieldDefArray customFields;  // position = display order
    CustomFieldDefArray removedCustomFields;
    // Choice lists set in the custom field dialog, by definition (the
    // definitions stay where they are allocated while the list is reordered).
    std::map<const CustomFieldDef*, wxArrayString> choices;
    // The definitions as stored, by id: a definition equal to its stored
    // state is not written again (invariant 5).
    struct StoredField {
        wxString description, rtype;
        int type = 0, order = 0;
    };
    std::map<long, StoredField> storedFields;
    CategoryDefArray categories;
    std::map<long, wxString> storedCategories;  // trimmed descriptions
    wxArrayLong removedCategoryIds;
    SavedQueryArray savedQueries;
    std::vector<bool> queryChanged;  // one per saved query
    wxArrayString removedQueryNames;
    std::set<wxString> storedQueryNames;  // descriptions the catalog holds
    bool loginRequired = false, storedLoginRequired = false;
    UserInfoList users;
    wxArrayString removedUserNames;
    bool externalStorage = false;
    wxString imagePath, storedImagePath;

    // Loads everything from the catalog (users only where it has users; no
    // password). A failure to list the users adds its message to `errors`.
    void Load(ptPhotheca* catalog, wxArrayString* errors);
    // Drops saved query `index` (below the count). Its description is queued
    // for deletion only when the catalog holds it and it is not queued yet, so
    // a query added and removed again before Ok deletes nothing.
    void RemoveQuery(size_t index);
    // Forgets the choice list of a definition that goes away.
    void DropChoices(const CustomFieldDef* def) { choices.erase(def); }
};

// Empty, or the message that refuses the pending user changes: removing or
// demoting the last administrator, the current user's own administration
// right, or switching the login on while the Administrator has no password.
wxString CheckLockOut(ptPhotheca* catalog, const PhothecaPending& pending);

// Empty, or the question asked before applying: removing a stored custom
// field deletes its values in every entry, so the fields are named (trailing
// blanks off) and the user confirms.
wxString RemovedFieldsQuestion(const PhothecaPending& pending);

// Applies the pending copies (invariants 2, 3, 5 and 6). True when every part
// was stored; else `messages` says what was not applied and why. `stored`,
// when given, is set when anything reached the catalog (also on a false
// answer: the windows showing the catalog then need a refresh).
bool ApplyPhothecaPending(ptPhotheca* catalog, PhothecaPending& pending, wxArrayString* messages,
                          bool* stored = nullptr);

// ---- Command states ----

// Whether the button or command `id` of the dialog's list pages is enabled:
// `admin` and `write` the current user's PERM_ADMIN and PERM_WRITE (the
// definition pages ask PERM_ADMIN, invariant 6),
// `selection` the selected row of the page's list (-1 none) and `count` its
// length. Ids without a rule are always enabled.
bool PhothecaPropCommandEnabled(int id, bool admin, bool write, int selection, int count);

// Window ids of the Photheca properties dialog.
enum {
    ID_THUMB_WIDTH_SLIDER = 3014,
    ID_THUMB_HEIGHT_SLIDER = 3015,
    ID_THUMB_WIDTH_TEXT = 3016,
    ID_THUMB_HEIGHT_TEXT = 3017,
    ID_FIELD_ADD = 3018,
    ID_FIELD_REMOVE = 3019,
    ID_FIELD_EDIT = 3020,
    ID_FIELD_LIST = 3021,
    ID_CATEGORY_ADD = 3022,
    ID_CATEGORY_REMOVE = 3023,
    ID_CATEGORY_EDIT = 3024,
    ID_CATEGORY_LIST = 3025,
    ID_QUERY_ADD = 3057,
    ID_QUERY_EDIT = 3058,
    ID_QUERY_REMOVE = 3059,
    ID_QUERY_LIST = 3060,
    ID_FIELD_IMPORT = 3129,
    ID_FIELD_EXPORT = 3130,
    ID_CATEGORY_IMPORT = 3131,
    ID_CATEGORY_EXPORT = 3132,
    ID_FIELD_UP = 3133,
    ID_FIELD_DOWN = 3134,
    // The page keys (Alt and the page's letter); General, Users and
    // Categories share their numbers with the image properties' page keys.
    ID_PAGE_SETTINGS = 3158,
    ID_PAGE_USERS = 3159,
    ID_PAGE_CATEGORY_DEFS = 3160,
    ID_PAGE_QUERIES = 3161,
    ID_PAGE_FIELDS = 3164,
    ID_USER_GRID = 3321,
    ID_LOGIN_REQUIRED = 3322,
    ID_USER_ADD = 3323,
    ID_USER_EDIT = 3324,
    ID_USER_REMOVE = 3325,
    ID_USER_PASSWORD = 3326,
    ID_IMAGE_PATH = 3331,
    ID_EXTERNAL_STORAGE = 3332,
    ID_IMAGE_PATH_BROWSE = 3089,
};

#endif  // ADMIN_PHOTHECA_PROPERTIES_H
