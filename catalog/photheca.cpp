// ptPhotheca: the base behaviour of the abstract catalog. See photheca.h.
#include "catalog/photheca.h"

#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/sort_keys.h"
#include "foundation/rtype.h"
#include "foundation/text_utils.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdlib>
#include <glib.h>
#include <memory>

// Supplies what a storage inherits when it doesn't override an operation: a catalog without users,
// an image folder or real transactions, which refuses changes to those and grants every
// permission. The bulk readers answer a list of ids one by one through the storage's own per-entry
// operations, so a storage works without overriding them and overrides them to save reads.
// Failures go through SetError into one code and text, which stay until the next SetError or
// ClearError. The free functions at the end bring memos, numbers and keywords into the form in
// which they are stored and compared.
wxIMPLEMENT_ABSTRACT_CLASS(ptPhotheca, wxObject);

// The filter is kept as a plain pointer and not deleted here, so it must outlive the catalog or be
// replaced through SetStopWordFilter first.
ptPhotheca::ptPhotheca(WordFilter* filter) : m_stopWords(filter) {}

ptPhotheca::~ptPhotheca() = default;

// Calls nest: two Lock(true) and one Unlock leave the count at 1, still locked. A surplus unlock
// at 0 is ignored, so it can't cancel a later lock.
void ptPhotheca::Lock(bool on) {
    if (on)
        ++m_lockCount;
    else if (m_lockCount > 0)
        --m_lockCount;
}

void ptPhotheca::Unlock() {
    // Goes through the virtual Lock, so a storage that overrides Lock sees both directions.
    Lock(false);
}

bool ptPhotheca::IsLocked() const {
    return m_lockCount > 0;
}

bool ptPhotheca::BeginTransaction() {
    return true;
}

bool ptPhotheca::CommitTransaction() {
    return true;
}

bool ptPhotheca::RollbackTransaction() {
    return false;
}

// The undo reaches as far as the storage's RollbackTransaction does; the base version undoes
// nothing, so a storage without transactions has to override this to keep the entry whole.
bool ptPhotheca::ReplaceImage(ptImageInfo* info, wxInputStream* data, wxInputStream* thumbnail) {
    BeginTransaction();
    // The steps run in this order and stop at the first that fails, so the saved error belongs to
    // that step. A null thumbnail skips the last step and counts as success.
    if (!StoreImageData(info->GetImageId(), info->GetImageType(), data) || !UpdateImage(info) ||
        (thumbnail != nullptr && !StoreThumbnail(info->GetImageId(), thumbnail))) {
        // The way back must not replace the error that tells why.
        const int error = GetLastError();
        const wxString text = GetLastErrorText();
        RollbackTransaction();
        SetError(error, text);
        return false;
    }
    // A refused commit makes the whole replacement fail, with the error the commit left.
    return CommitTransaction();
}

// Leaves the blocks untouched. The base GetImageDataEncoder answers null, so a caller that asks
// for the encoder first does not come here.
bool ptPhotheca::AddEncodedImage(ptImageInfo*, ptEncodedImageData*, wxInputStream*) {
    SetError(PHOTHECA_ERR_DATABASE, _("This Photheca takes no encoded image data"));
    return false;
}

ptImageInfo* ptPhotheca::GetDefaultImageInfo() {
    return GetImageInfo(0);
}

bool ptPhotheca::SetDefaultImageInfo(ptImageInfo* info) {
    // The caller's own record is changed and keeps id 0, even when the update fails.
    info->SetImageId(0);
    return UpdateImage(info);
}

bool ptPhotheca::FieldTextFits(int /*fieldIndex*/, const wxString& /*text*/, int* byteLimit) {
    // The limit is written even though the text fits, so a caller never reads an unset value; -1
    // stands for no width.
    if (byteLimit != nullptr) *byteLimit = -1;
    return true;
}

void ptPhotheca::SetStopWordFilter(WordFilter* filter) {
    m_stopWords = filter;
}

WordFilter* ptPhotheca::GetStopWordFilter() const {
    return m_stopWords;
}

bool ptPhotheca::IsMultiUser() {
    return false;
}

bool ptPhotheca::SupportsUsers() {
    return false;
}

wxString ptPhotheca::GetCurrentUser() {
    return wxString();
}

int ptPhotheca::GetCurrentUserPerms() {
    return PERM_ALL;
}

bool ptPhotheca::IsLoginRequired() {
    return false;
}

bool ptPhotheca::SetLoginRequired(bool) {
    return false;
}

bool ptPhotheca::LoginUser(const wxString&, const wxString&) {
    return false;
}

bool ptPhotheca::GetUserPerms(const wxString&, int* perms) {
    // The bits are filled in although the answer is false: there is no such user, yet nothing is
    // forbidden either.
    if (perms != nullptr) *perms = PERM_ALL;
    return false;
}

bool ptPhotheca::SetUserPerms(const wxString&, int) {
    return false;
}

bool ptPhotheca::CurrentUserHasPermission(int) {
    return true;
}

bool ptPhotheca::UserHasPermission(const wxString&, int) {
    return true;
}

bool ptPhotheca::AddUser(const wxString&, const wxString&) {
    return false;
}

bool ptPhotheca::RemoveUser(const wxString&) {
    return false;
}

bool ptPhotheca::GetUsers(wxArrayString&) {
    return false;
}

bool ptPhotheca::CheckUserPassword(const wxString&, const wxString&) {
    return false;
}

bool ptPhotheca::SetUserPassword(const wxString&, const wxString&) {
    return false;
}

bool ptPhotheca::SupportsImagePath() {
    return false;
}

bool ptPhotheca::SetImagePath(const wxString&) {
    return false;
}

wxString ptPhotheca::GetImagePath() {
    return wxString();
}

wxString ptPhotheca::ForeignStoredFile(const wxString&) {
    return wxString();
}

bool ptPhotheca::CanPack() {
    return false;
}

bool ptPhotheca::CanRepair() {
    return false;
}

bool ptPhotheca::CanRebuildIndexes() {
    return false;
}

int ptPhotheca::GetLastError() const {
    return m_errorCode;
}

wxString ptPhotheca::GetLastErrorText() const {
    return m_errorText;
}

// The joined path goes to the storage's FindImage. GetFullPath only joins: a relative folder stays
// relative and is compared as such.
ptImageInfo* ptPhotheca::FindImage(const wxString& fileName, const wxString& folder) {
    wxFileName path(folder, fileName);
    return FindImage(path.GetFullPath());
}

long ptPhotheca::GetConfigLong(const wxString& key, long defaultValue) {
    if (!HasConfig(key)) return defaultValue;
    // The default travels as text, so it survives if GetConfig has to fall back on it: -1 becomes
    // "-1" and is read back as -1.
    const wxString text = GetConfig(key, wxString::Format("%ld", defaultValue));
    // Leading digits as a decimal number, like strtol: "12abc" gives 12, "abc" 0.
    return std::strtol(text.utf8_str().data(), nullptr, 10);
}

bool ptPhotheca::WriteConfigLong(const wxString& key, long value) {
    // Plain decimal text with an optional minus sign is what GetConfigLong parses, so any long
    // comes back unchanged.
    return WriteConfig(key, wxString::Format("%ld", value));
}

bool ptPhotheca::IsValidConfigKey(const wxString& key) {
    // A key is a path of names inside the settings' own group ("Width",
    // "/ImageSetChildFrame/Width"): no empty name after the first "/", and no
    // "." or ".." that would climb out of the group.
    if (key.empty()) return false;
    // Only one leading "/" is dropped: "/Width" is checked as "Width", while "//Width" leaves
    // "/Width", whose first part is empty and is refused.
    const wxString path = key.StartsWith("/") ? key.Mid(1) : key;
    // Refuses the key "/" here, without relying on the split to yield an empty part for an empty
    // text.
    if (path.empty()) return false;
    // The '\0' turns off wxSplit's escape character, by default a backslash. With it on, "a\/../b"
    // would split into "a/.." and "b", and the ".." would slip through. A trailing "/" gives an
    // empty last part and is refused.
    for (const wxString& name : wxSplit(path, '/', '\0'))
        if (name.empty() || name == "." || name == "..") return false;
    // Covers the control characters below 0x20, DELETE, the range 0x80 to 0x9F (which holds the
    // next-line character 0x85), and Unicode's line and paragraph separators 0x2028 and 0x2029.
    for (wxUniChar c : key)
        if (c.GetValue() < 0x20 || c.GetValue() == 0x7F ||
            (c.GetValue() >= 0x80 && c.GetValue() < 0xA0) || c.GetValue() == 0x2028 ||
            c.GetValue() == 0x2029)
            return false;
    return true;
}

bool ptPhotheca::CheckConfigKey(const wxString& key) {
    // A valid key leaves the error state as it was; an earlier failure is not cleared.
    if (IsValidConfigKey(key)) return true;
    // Control characters are spelled out so that the message stays readable on one line: a line
    // feed in the key shows as \x0A.
    wxString shown;
    for (wxUniChar c : key)
        shown += c.GetValue() < 0x20 || c.GetValue() == 0x7F
                     ? wxString::Format("\\x%02X", c.GetValue())
                     : wxString(c);
    SetError(PHOTHECA_ERR_DATABASE,
             wxString::Format(_("Invalid setting name \"%s\": it must not be empty nor contain "
                                "empty, \".\" or \"..\" parts, line breaks or control characters"),
                              shown));
    return false;
}

void ptPhotheca::SetError(int code, const wxString& text) {
    // A code outside the known range, such as -1, is kept as a database error, so the stored code
    // can always be turned into a text.
    m_errorCode = code >= PHOTHECA_ERR_NONE && code < PHOTHECA_ERROR_COUNT
                      ? code
                      : static_cast<int>(PHOTHECA_ERR_DATABASE);
    m_errorText = text;
}

void ptPhotheca::ClearError() {
    SetError(PHOTHECA_ERR_NONE, wxString());
}

int ptPhotheca::GetFieldIndex(const wxString& name) {
    // General names are tried first, so a custom field that shares one of them, in whatever case,
    // is not reached by name.
    for (int i = 0; i < GENERAL_FIELD_COUNT; ++i)
        if (name.CmpNoCase(wxString::FromAscii(GeneralFieldNames[i])) == 0) return i;
    const long attrId = GetCustomFieldId(name);
    // The not-found value must be caught before the base is added, or -1 would turn into 999 and
    // look like an index. Attribute id 3 gives 1003.
    if (attrId == -1) return -1;
    return CUSTOM_FIELD_INDEX_BASE + static_cast<int>(attrId);
}

wxString ptPhotheca::GetFieldName(int index) {
    if (index >= 0 && index < GENERAL_FIELD_COUNT)
        return wxString::FromAscii(GeneralFieldNames[index]);
    // Indexes from 14 to 999 belong to neither kind of field and fall through to the empty text.
    if (index >= CUSTOM_FIELD_INDEX_BASE) {
        wxString name = GetCustomFieldName(index - CUSTOM_FIELD_INDEX_BASE);
        name.Trim(true);
        return name;
    }
    return wxString();
}

// The field is ignored because a full record holds every general field; a storage that overrides
// this may read just the one asked for.
void ptPhotheca::ReadImageField(const wxArrayLong& ids, int /*field*/,
                                const std::function<bool(size_t, const ptImageInfo&)>& visit) {
    for (size_t i = 0; i < ids.size(); ++i) {
        // The record is deleted at the end of each pass, so a visitor must copy what it wants to
        // keep.
        std::unique_ptr<ptImageInfo> record(GetImageInfo(ids[i]));
        // A missing entry moves on to the next id; only a visitor's false ends the read.
        if (record && !visit(i, *record)) return;
    }
}

void ptPhotheca::ReadEntryNumbers(const wxArrayLong& ids, int field,
                                  const std::function<bool(size_t, long)>& visit) {
    for (size_t i = 0; i < ids.size(); ++i) {
        switch (field) {
            case QUERY_FIELD_STORAGE_TYPE:
                if (!visit(i, GetStorageType(ids[i]))) return;
                break;
            case QUERY_FIELD_LOCAL_FILE:
                if (!visit(i, HasImageFile(ids[i]) ? 1 : 0)) return;
                break;
            case QUERY_FIELD_DELETED:
                if (!visit(i, IsImageDeleted(ids[i]) ? 1 : 0)) return;
                break;
            default:
                // An unsupported field ends the whole read at the first id, before any visit.
                return;
        }
    }
}

void ptPhotheca::ReadCustomValues(const wxArrayLong& ids, long attrId,
                                  const std::function<bool(size_t, const wxString&)>& visit) {
    // One string is reused for every id, so the reference a visitor gets holds the next value
    // after it returns.
    wxString value;
    for (size_t i = 0; i < ids.size(); ++i)
        if (GetCustomValue(ids[i], attrId, value) && !visit(i, value)) return;
}

void ptPhotheca::ReadSortTexts(const wxArrayLong& ids, bool custom, long field,
                               const std::function<bool(size_t, std::string_view)>& visit) {
    // `field` has two meanings: an attribute id when `custom` is set, otherwise a general field
    // index.
    if (custom) {
        ReadCustomValues(ids, field, [&](size_t i, const wxString& value) {
            // Trim changes its string in place, so it works on a copy of the value. The visitor's
            // answer is passed on, so its false also ends the inner read.
            wxString trimmed(value);
            return visit(i, SortFoldedText(trimmed.Trim(true)));
        });
        return;
    }
    // Without this test any other field would fall into the last branch below and be read as the
    // volume.
    if (!IsSortTextField(field)) return;
    ReadImageField(ids, static_cast<int>(field), [&](size_t i, const ptImageInfo& record) {
        const wxString& text = field == QUERY_FIELD_FILENAME ? record.GetFilename()
                               : field == QUERY_FIELD_PATH   ? record.GetPath()
                                                             : record.GetVolume();
        return visit(i, SortFoldedText(text));
    });
}

// Asks once per pair: 3 ids and 2 categories make 6 questions. A visitor's false leaves both
// loops, and a category listed twice is visited twice.
void ptPhotheca::ReadCategoryMemberships(const wxArrayLong& ids, const wxArrayLong& catIds,
                                         const std::function<bool(size_t, long)>& visit) {
    for (size_t i = 0; i < ids.size(); ++i)
        for (long catId : catIds)
            if (IsImageInCategory(ids[i], catId) && !visit(i, catId)) return;
}

void ptPhotheca::ReadDataSizes(const wxArrayLong& ids,
                               const std::function<bool(size_t, long)>& visit) {
    for (size_t i = 0; i < ids.size(); ++i) {
        std::unique_ptr<ptImageInfo> record(GetImageInfo(ids[i]));
        if (record && !visit(i, record->GetDataSize())) return;
    }
}

std::vector<std::optional<long>> ptPhotheca::GetImageDataSizes(const wxArrayLong& ids) {
    // Every slot starts without a value, and only visited ids fill theirs, so a missing entry
    // stays distinct from a size of 0. For ids 5, 9, 5 with no entry 9, the first and third slots
    // are filled.
    std::vector<std::optional<long>> sizes(ids.size());
    ReadDataSizes(ids, [&](size_t i, long size) {
        sizes[i] = size;
        return true;
    });
    return sizes;
}

namespace {

// Letters and digits of every script, by the Unicode tables (not the process locale).
bool IsKeywordChar(wxUniChar c) {
    // The apostrophe keeps "don't" as one word, while a hyphen or underscore ends a word:
    // "black-white" gives two.
    return c == '\'' || g_unichar_isalnum(static_cast<gunichar>(c.GetValue()));
}

}  // namespace

// The mapping gives one character for one, so folding never changes a text's length and cuts
// counted in characters stay valid.
wxString ptFoldCase(const wxString& text) {
    wxString folded;
    folded.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        folded += wxUniChar(static_cast<wxUniChar::value_type>(
            g_unichar_tolower(static_cast<gunichar>((*it).GetValue()))));
    return folded;
}

wxString ptCutMemo(const wxString& text) {
    // A memo of exactly 30000 characters is kept whole and without a warning; one of 30001 loses
    // its last character.
    if (text.length() <= PT_MEMO_LENGTH) return text;
    wxLogWarning(_("A memo of %ld characters was cut to its first %ld characters"),
                 static_cast<long>(text.length()), static_cast<long>(PT_MEMO_LENGTH));
    return text.Left(PT_MEMO_LENGTH);
}

wxString ptStoredNumberValue(const wxString& rtype, const wxString& value) {
    wxString text = kvTrimRight(value);
    text.Trim(false);
    // Must come before the formatting, which would turn a blank value into a zero.
    if (text.empty()) return text;
    text = kvFormatRTypeValue(rtype, text);
    text.Trim(false);
    return kvTrimRight(text);
}

wxString ptKeptCustomValue(int type, const wxString& rtype, const wxString& value) {
    if (type == CUSTOM_FIELD_MEMO) return ptCutMemo(value);
    if (type == CUSTOM_FIELD_NUMBER) return ptStoredNumberValue(rtype, value);
    return value;
}

bool ptNamesHoldNul(const ptImageInfo& record) {
    // Searched for as a character: as a C string the NUL would be an empty text, which is found in
    // every name.
    const wxUniChar nul(0);
    return record.GetFilename().find(nul) != wxString::npos ||
           record.GetPath().find(nul) != wxString::npos ||
           record.GetVolume().find(nul) != wxString::npos;
}

// Expects a single word: it doesn't split the text as ptExtractKeywords does, so inner spaces or
// punctuation stay in the key.
wxString ptKeywordKey(const wxString& word) {
    wxString key = ptFoldCase(kvTrimRight(word));
    if (key.length() > PT_KEYWORD_LENGTH) key.Truncate(PT_KEYWORD_LENGTH);
    return key;
}

// Walks each value once, skipping to the start of a run and then to its end. With "the" as a stop
// word, "The sun, the SUN" gives just "sun".
wxArrayString ptExtractKeywords(const CustomValueArray* values, const WordFilter* filter,
                                size_t maxLength) {
    wxArrayString words;
    if (values == nullptr) return words;
    for (size_t v = 0; v < values->GetCount(); ++v) {
        const wxString text = values->Item(v).GetValue();
        size_t i = 0;
        const size_t length = text.length();
        while (i < length) {
            while (i < length && !IsKeywordChar(text[i])) ++i;
            const size_t start = i;
            while (i < length && IsKeywordChar(text[i])) ++i;
            // Happens when a value ends in separators: both inner loops stop at the end of the
            // text with no run between them.
            if (i == start) continue;
            wxString word = ptFoldCase(text.Mid(start, i - start));
            // The filter is asked before the cut, so it sees the whole folded word and not its
            // first characters.
            if (filter != nullptr && filter->IsStopWord(word)) continue;
            if (maxLength > 0 && word.length() > maxLength) word.Truncate(maxLength);
            // Duplicates are looked for after the cut, so two long words that agree up to
            // maxLength give one keyword. An exact comparison is enough because both sides are
            // already folded.
            if (words.Index(word, true) == wxNOT_FOUND) words.Add(word);
        }
    }
    return words;
}

// The text names the file twice, so its name is passed twice after the folder; a changed text must
// keep the number and order of its placeholders in step with the arguments.
wxString ptForeignFolderText(const wxString& folder, const wxString& file) {
    return wxString::Format(
        _("The folder '%s' already holds '%s', which this Photheca did not put there: the "
          "folder keeps the pictures or the owner mark of another Photheca of the same name (or "
          "of the Photheca this one was copied from), and they stay there after that Photheca "
          "is deleted with Tools > Delete Photheca. Choose another folder for this Photheca's "
          "pictures; or, if no Photheca needs those files any more, move '%s' and the pictures "
          "of this Photheca's name out of the folder and choose it again."),
        folder, wxFileName(file).GetFullName(), wxFileName(file).GetFullName());
}
