// The Photheca properties without windows. See photheca_properties.h.
#include "admin/photheca_properties.h"

#include "app/app_utils.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/quoted_line_stream.h"
#include "foundation/rtype.h"
#include "foundation/stream_utils.h"
#include "foundation/text_utils.h"

#include <wx/intl.h>
#include <wx/wfstream.h>

#include <functional>
#include <memory>

namespace {

// The leading integer of a text: blanks, an optional sign, digits; 0 without.
long LeadingInteger(const wxString& text) {
    // Stays 0 when ToLong finds no number, so an empty text, a lone sign and "abc" all give 0.
    long value = 0;
    wxString rest = text;
    rest.Trim(false);
    size_t end = 0;
    if (end < rest.length() && (rest[end] == '-' || rest[end] == '+')) ++end;
    while (end < rest.length() && rest[end] >= '0' && rest[end] <= '9') ++end;
    // ToLong accepts a text only when the whole of it is a number, so just the leading part is
    // handed over: " 12abc" is cut to "12" and gives 12.
    rest.Left(end).ToLong(&value);
    return value;
}

// Compares as UserInfoList::Find does, without letter case and trailing white space, so that the
// lock-out rules and the list agree on who the Administrator is.
bool IsAdministrator(const wxString& name) {
    return kvTrimRight(name).CmpNoCase("Administrator") == 0;
}

}  // namespace

// ---- Pending users ----

UserInfo::~UserInfo() {
    // Invariant 1: no typed password outlives its record.
    for (wxString::iterator it = password.begin(); it != password.end(); ++it) *it = ' ';
    // The characters have to be overwritten before this call; once the string is empty, the loop
    // above could no longer reach them.
    password.clear();
}

// Takes ownership of a record allocated with new. A null pointer is dropped, so Item() can
// dereference each slot without a check.
void UserInfoList::Add(UserInfo* record) {
    if (record != nullptr) m_records.emplace_back(record);
}

void UserInfoList::RemoveAt(size_t index, size_t count) {
    if (index >= m_records.size()) return;
    // With 5 records, index 3 and count 10 the end is min(5, 13) = 5, and records 3 and 4 go.
    // Erasing destroys the records, so a UserInfo pointer or reference to one of them must not be
    // used afterwards.
    const size_t end = std::min(m_records.size(), index + count);
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index),
                    m_records.begin() + static_cast<std::ptrdiff_t>(end));
}

// Returns the first match in list order. Callers cast the answer to size_t for Item(), so they
// have to rule out -1 first.
int UserInfoList::Find(const wxString& name) const {
    const wxString wanted = kvTrimRight(name);
    for (size_t i = 0; i < m_records.size(); ++i)
        if (kvTrimRight(m_records[i]->name).CmpNoCase(wanted) == 0) return static_cast<int>(i);
    return -1;
}

// ---- Custom-field options ----

CustomFieldOptions ReadCustomFieldRType(int type, const wxString& rtype) {
    // Starts from the defaults of CustomFieldOptions; what the rtype does not state keeps them,
    // and a date or memo type returns them unchanged.
    CustomFieldOptions options;
    if (type == CUSTOM_FIELD_STRING || type == CUSTOM_FIELD_STRING_LIST) {
        // The first character is the kind letter and the rest the length: "U50" gives 50 and upper
        // case. A length of 0, or none at all, leaves the default of 100.
        const long n = LeadingInteger(rtype.Mid(1));
        if (n > 0) options.stringMaxLength = options.listMaxLength = static_cast<int>(n);
        options.stringUpper = options.listUpper = rtype.StartsWith("U");
    } else if (type == CUSTOM_FIELD_NUMBER && !rtype.empty()) {
        int integerDigits = 0, exactDigits = 0, decimals = 0;
        // One call yields the full width as its result and the digit counts through the
        // references; only the width and the decimals are options here.
        const int width = kvRTypeNumberLayout(rtype, integerDigits, exactDigits, decimals);
        options.numberMaxLength = width;
        options.decimals = decimals;
        // The range follows the comma as two numbers parted by a blank: "7I.DD,1.000000 5.000000"
        // gives 1 and 5. Without a comma both limits stay 0, which ComposeCustomFieldRType takes
        // as no range. With one number only, the maximum text is empty and reads as 0.
        const int comma = rtype.Find(',');
        if (comma != wxNOT_FOUND) {
            const wxString range = rtype.Mid(static_cast<size_t>(comma) + 1);
            const wxString minText = range.BeforeFirst(' ');
            const wxString maxText = range.AfterFirst(' ').BeforeFirst(' ');
            ParseOptionNumber(minText, &options.minValue);
            ParseOptionNumber(maxText, &options.maxValue);
        }
    }
    return options;
}

// The counterpart of ReadCustomFieldRType. Only the options belonging to `type` are used, so
// values left in the other panels have no effect on the result.
wxString ComposeCustomFieldRType(int type, const CustomFieldOptions& options) {
    switch (type) {
        case CUSTOM_FIELD_STRING:
            return wxString::Format(options.stringUpper ? "U%d" : "A%d", options.stringMaxLength);
        case CUSTOM_FIELD_STRING_LIST:
            return wxString::Format(options.listUpper ? "U%d" : "A%d", options.listMaxLength);
        case CUSTOM_FIELD_NUMBER: {
            const int m = options.numberMaxLength;
            const int d = options.decimals;
            // The maximum length counts the decimal point and the decimals too. Length 10 with 2
            // decimals leaves 10 - 1 - 2 = 7 digits and gives "7I.DD"; without decimals there is
            // no point, and length 10 gives "10I".
            int digits = d == 0 ? m : m - 1 - d;
            // A length too short for its decimals still gets one integer digit: length 3 with 3
            // decimals works out as -1 and becomes "1I.DDD", which is wider than the length asked
            // for.
            if (digits < 1) digits = 1;
            wxString rtype = wxString::Format("%dI", digits);
            if (d != 0) rtype << "." << wxString('D', static_cast<size_t>(d));
            // Equal limits mean that no range is set, as with the defaults 0 and 0. The C locale
            // matters here: a decimal comma would be confused with the comma that starts the range
            // when the rtype is read back.
            if (options.minValue != options.maxValue)
                rtype << "," << wxString::FromCDouble(options.minValue, 6) << " "
                      << wxString::FromCDouble(options.maxValue, 6);
            return rtype;
        }
        default:
            return wxString();
    }
}

wxString FormatOptionNumber(double value, int decimals) {
    // FromCDouble takes a precision of -1 as a request for its general format, so a negative count
    // is turned into 0 to keep a fixed number of decimals.
    return wxString::FromCDouble(value, decimals < 0 ? 0 : decimals);
}

// Text after the number is refused as well: " 2.5 " gives 2.5, while "2.5x" returns false.
bool ParseOptionNumber(const wxString& text, double* value) {
    const wxString trimmed = kvTrim(text);
    // ToCDouble fails on an empty text, so a cleared input has to be answered before it is called.
    if (trimmed.empty()) {
        *value = 0.0;
        return true;
    }
    return trimmed.ToCDouble(value);
}

// ---- Files ----

wxString FormatCategoryLine(const CategoryDef& def) {
    // The id is written, but ParseCategoryLine does not read it back; an imported category starts
    // with id 0.
    return QuoteDelimitedField(wxString::Format("%ld", def.GetId()), '"', '\\') + "," +
           QuoteDelimitedField(def.GetDescription(), '"', '\\');
}

wxString FormatCustomFieldLine(const CustomFieldDef& def) {
    // The order of the four fields is fixed by ParseCustomFieldLine, which takes the description
    // from the second, the rtype from the third and the type code from the fourth.
    return QuoteDelimitedField(wxString::Format("%ld", def.GetId()), '"', '\\') + "," +
           QuoteDelimitedField(def.GetDescription(), '"', '\\') + "," +
           QuoteDelimitedField(def.GetRType(), '"', '\\') + "," +
           QuoteDelimitedField(wxString::Format("%d", def.GetType()), '"', '\\');
}

bool ParseCategoryLine(const wxString& line, wxString* description) {
    const wxArrayString fields = SplitDelimitedLine(line, ',', '"', '\\');
    // The count is checked before fields[1] is touched, and `description` is left alone when the
    // line is refused.
    if (fields.GetCount() != 2) return false;
    *description = fields[1];
    return true;
}

// `def` is set only on success. Each check runs before the definition is created, so a refused
// line leaves the caller's pointer as it was.
bool ParseCustomFieldLine(const wxString& line, std::unique_ptr<CustomFieldDef>* def) {
    const wxArrayString fields = SplitDelimitedLine(line, ',', '"', '\\');
    if (fields.GetCount() != 4) return false;
    const long type = LeadingInteger(fields[3]);
    // Checked while the code is still a long, so the narrowing to int further down cannot turn a
    // large number into a valid type.
    if (type < 0 || type >= CUSTOM_FIELD_TYPE_COUNT) return false;
    const wxString rtype = kvTrim(fields[2]);
    // A field whose controls are built from its rtype needs one of its kind.
    if (type == CUSTOM_FIELD_STRING || type == CUSTOM_FIELD_STRING_LIST) {
        // Needs a capital A or U followed by a length of at least 1: "A40" passes, while "A",
        // "a40" and "A0" are refused.
        if (rtype.length() < 2 || (rtype[0] != 'A' && rtype[0] != 'U') ||
            LeadingInteger(rtype.Mid(1)) < 1)
            return false;
    } else if (type == CUSTOM_FIELD_NUMBER) {
        int integerDigits = 0, exactDigits = 0, decimals = 0;
        if (rtype.empty() || kvRTypeNumberLayout(rtype, integerDigits, exactDigits, decimals) < 1)
            return false;
    }
    // Id 0 marks a definition the catalog does not hold yet, so ApplyPhothecaPending adds it
    // instead of updating one. The 999 lasts only until then: applying takes the order from the
    // position in the list.
    def->reset(new CustomFieldDef(0, fields[1], rtype, static_cast<int>(type), 999));
    return true;
}

bool WriteDefinitionFile(const wxString& path, const wxArrayString& lines, wxString* error) {
    // The old file stays until the new one is whole.
    kvFileReplacer file(path);
    if (!file.IsOk()) {
        *error = wxString::Format(_("Unable to open '%s'"), path);
        return false;
    }
    for (const wxString& line : lines) {
        const wxString text = line + "\n";
        // The buffer has to outlive the write below, which uses its pointer. Its length is in
        // bytes, which differs from the character count as soon as a name has a non-ASCII letter.
        const wxScopedCharBuffer bytes = text.utf8_str();
        if (!file.Write(bytes.data(), bytes.length())) break;
    }
    // Reached after a failed write too, since that only ends the loop; the answer given here
    // decides both the message and the result.
    const bool written = file.Commit();
    if (!written) *error = wxString::Format(_("Unable to write '%s'"), path);
    return written;
}

namespace {

// Reads every line of the file (UTF-8, else Windows-1252, each line on its own).
bool ReadDefinitionLines(const wxString& path, std::vector<wxString>* lines,
                         wxArrayString* messages) {
    // Only a regular file: a named pipe would hold the open for ever.
    std::unique_ptr<wxFileInputStream> input = kvOpenRegularFile(path);
    if (!input) {
        if (messages != nullptr) messages->Add(wxString::Format(_("Unable to open '%s'"), path));
        return false;
    }
    // The reader works on the stream that `input` owns, so `input` has to stay alive until the
    // last line is read.
    kvQuotedLineStream reader(*input);
    reader.m_quoteChar = 0;  // line breaks inside values are written escaped
    wxString line;
    while (reader.ReadLine(line)) lines->push_back(line);
    // An empty file counts as read: the importers then add nothing and return true.
    return true;
}

// `number` counts from 1, as an editor shows it; the importers pass their index plus 1. Without a
// message list the line is skipped silently.
void ReportLine(wxArrayString* messages, const wxString& line, const wxString& path,
                size_t number) {
    if (messages != nullptr)
        messages->Add(wxString::Format("Invalid line '%s' in '%s'", line, path) +
                      wxString::Format(_(" (line %d)"), static_cast<int>(number)));
}

}  // namespace

// A malformed line does not stop the import: the good lines around it are still added and the
// result is true. Only a file that cannot be opened returns false, with `pending` untouched.
bool ImportCategoryFile(const wxString& path, CategoryDefArray& pending, wxArrayString* messages) {
    std::vector<wxString> lines;
    if (!ReadDefinitionLines(path, &lines, messages)) return false;
    for (size_t n = 0; n < lines.size(); ++n) {
        wxString description;
        if (!ParseCategoryLine(lines[n], &description)) {
            ReportLine(messages, lines[n], path, n + 1);
            continue;
        }
        const wxString name = kvTrimRight(description);
        // The search runs over the growing list, so a name that occurs twice in the file is added
        // once. "Travel" and "Travel  " are the same name, "Travel" and "travel" are two.
        bool known = false;
        for (size_t i = 0; i < pending.GetCount() && !known; ++i)
            known = kvTrimRight(pending[i].GetDescription()) == name;
        if (!known) pending.Add(new CategoryDef(0, description));
    }
    // Sorted once after all additions, with the same comparison Load uses, so imported names do
    // not stay at the end of the list.
    pending.Sort(CompareCategoryDefs);
    return true;
}

bool ImportCustomFieldFile(const wxString& path, CustomFieldDefArray& pending,
                           wxArrayString* messages) {
    std::vector<wxString> lines;
    if (!ReadDefinitionLines(path, &lines, messages)) return false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::unique_ptr<CustomFieldDef> def;
        if (!ParseCustomFieldLine(lines[n], &def)) {
            ReportLine(messages, lines[n], path, n + 1);
            continue;
        }
        // Names alone decide: a definition whose name is already pending is skipped even when its
        // rtype or type differs.
        const wxString name = kvTrimRight(def->GetDescription());
        bool known = false;
        for (size_t i = 0; i < pending.GetCount() && !known; ++i)
            known = kvTrimRight(pending[i].GetDescription()) == name;
        // The array takes over the definition; a duplicate stays with `def` and is freed at the
        // end of this pass. There is no sort afterwards, because the position in this list is the
        // display order.
        if (!known) pending.Add(def.release());
    }
    return true;
}

// ---- Loading ----

void PhothecaPending::Load(ptPhotheca* catalog, wxArrayString* errors) {
    // Each value is loaded into a working copy and a stored copy. ApplyPhothecaPending compares
    // the two, so they have to start out equal for an unchanged value to be left unwritten.
    thumbWidth = storedThumbWidth = catalog->GetThumbWidth();
    thumbHeight = storedThumbHeight = catalog->GetThumbHeight();
    // A list that cannot be read is reported: the dialog shows it short.
    auto report = [&] {
        if (catalog->GetLastError() != PHOTHECA_ERR_NONE && errors != nullptr)
            errors->Add(catalog->GetLastErrorText());
    };
    // Cleared before each read that is followed by report(), so an error left by an earlier call
    // is not blamed on this list.
    catalog->ClearError();
    std::unique_ptr<CustomFieldDefArray> fields(catalog->GetCustomFields());
    report();
    // Emptied first, so that a null answer leaves an empty list instead of the one loaded before.
    customFields.Clear();
    if (fields) customFields = *fields;
    storedFields.clear();
    for (size_t i = 0; i < customFields.GetCount(); ++i) {
        const CustomFieldDef& def = customFields[i];
        // The order recorded is the position in the list, not the number the definition carries.
        // Stored orders 0, 5, 9 therefore count as 0, 1, 2 and cause no writes, while swapping the
        // first two of three fields makes exactly those two differ.
        storedFields[def.GetId()] = {kvTrimRight(def.GetDescription()), def.GetRType(),
                                     def.GetType(), static_cast<int>(i)};
    }
    catalog->ClearError();
    std::unique_ptr<CategoryDefArray> cats(catalog->GetCategories());
    report();
    categories.Clear();
    if (cats) categories = *cats;
    categories.Sort(CompareCategoryDefs);
    storedCategories.clear();
    // Trimmed in the same way as the name ApplyPhothecaPending compares with it; otherwise
    // trailing blanks alone would count as a change.
    for (size_t i = 0; i < categories.GetCount(); ++i)
        storedCategories[categories[i].GetId()] = kvTrimRight(categories[i].GetDescription());
    savedQueries.Clear();
    catalog->ClearError();
    const wxArrayString queryNames = catalog->GetQueryNames();
    report();
    for (const wxString& name : queryNames) {
        // A query that cannot be loaded is left out. Its name then stays out of storedQueryNames
        // as well, so nothing done to the list can queue it for deletion.
        SavedQuery* query = catalog->LoadQuery(name);
        if (query != nullptr) savedQueries.Add(query);
    }
    // Sized after the last Add, so that flag i belongs to query i; RemoveQuery keeps the two in
    // step.
    queryChanged.assign(savedQueries.GetCount(), false);
    removedQueryNames.Clear();
    storedQueryNames.clear();
    for (size_t i = 0; i < savedQueries.GetCount(); ++i)
        storedQueryNames.insert(savedQueries[i].GetDescription());
    users.Clear();
    loginRequired = storedLoginRequired = catalog->IsLoginRequired();
    if (catalog->SupportsUsers()) {
        wxArrayString names;
        if (catalog->GetUsers(names)) {
            for (const wxString& name : names) {
                int perms = 0;
                catalog->GetUserPerms(name, &perms);
                // The new record starts with its three change flags off, so it is not written
                // until an edit sets one of them.
                users.Add(new UserInfo(name, perms));
            }
        } else if (errors != nullptr) {
            errors->Add(wxString::Format(_("Unable to get usernames: (%d) - %s"),
                                         catalog->GetLastError(), catalog->GetLastErrorText()));
        }
    }
    storedImagePath = imagePath =
        catalog->SupportsImagePath() ? catalog->GetImagePath() : wxString();
    // There is no separate setting for this in the catalog: a path that is not empty means
    // external storage, and applying with the flag off stores an empty path.
    externalStorage = !imagePath.empty();
}

void PhothecaPending::RemoveQuery(size_t index) {
    // Copied before RemoveAt, which destroys the query the description belongs to.
    const wxString name = savedQueries[index].GetDescription();
    if (storedQueryNames.count(name) != 0 && removedQueryNames.Index(name) == wxNOT_FOUND)
        removedQueryNames.Add(name);
    savedQueries.RemoveAt(index);
    // Without this the flags behind the removed query would slide onto the wrong ones: with flags
    // 0, 0, 1 and query 0 removed, the change would be looked up at index 1 but still stand at
    // index 2.
    queryChanged.erase(queryChanged.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---- Lock-out rules ----

wxString CheckLockOut(ptPhotheca* catalog, const PhothecaPending& pending) {
    // Without the administration right there is nothing to check, since ApplyPhothecaPending then
    // writes no more than the user's own new password.
    if (!catalog->SupportsUsers() || !catalog->CurrentUserHasPermission(PERM_ADMIN))
        return wxString();
    // The Administrator keeps every right in the catalog whatever is asked.
    bool anyAdmin = false;
    for (size_t i = 0; i < pending.users.GetCount(); ++i) {
        const UserInfo& user = pending.users.Item(i);
        if ((user.perms & PERM_ADMIN) != 0 || IsAdministrator(user.name)) anyAdmin = true;
    }
    // Counted over the pending list, so removals and changed rights are judged together: two
    // administrators who are each harmless to demote alone are refused when both go at once.
    if (!anyAdmin) return _("At least one user must keep the administration right!");

    const wxString current = catalog->GetCurrentUser();
    // The rules about one's own account need a known user, and the Administrator is exempt because
    // that account keeps its rights whatever the list says.
    if (!current.empty() && !IsAdministrator(current)) {
        for (const wxString& removed : pending.removedUserNames)
            if (kvTrimRight(removed).CmpNoCase(kvTrimRight(current)) == 0)
                return _("You cannot remove the user you are logged in as!");
        const int own = pending.users.Find(current);
        // A current user who is not in the list gives -1 and passes here; a removal has already
        // been caught by the loop above.
        if (own >= 0 && (pending.users.Item(static_cast<size_t>(own)).perms & PERM_ADMIN) == 0)
            return _("You cannot take away your own administration right!");
    }

    // Tested whenever the login is to be on, also when it already was, so that blanking the
    // Administrator's password later is refused too.
    if (pending.loginRequired) {
        const int admin = pending.users.Find("Administrator");
        // A password typed in the dialog counts before the stored one, as it is about to replace
        // it. It is trimmed just as it will be when written, so one made of blanks counts as
        // empty. With nothing typed, the catalog is asked.
        bool emptyPassword;
        if (admin >= 0 && pending.users.Item(static_cast<size_t>(admin)).passwordChanged)
            emptyPassword =
                kvTrimRight(pending.users.Item(static_cast<size_t>(admin)).password).empty();
        else
            emptyPassword = catalog->CheckUserPassword("Administrator", "");
        if (emptyPassword)
            return _(
                "The Administrator needs a password before the user access control is switched "
                "on!");
    }
    return wxString();
}

// ---- Applying ----

namespace {

using Absorb = std::function<void()>;

// Runs the parts of one apply: each part in a savepoint of the outer
// transaction; what a part stored is folded into the pending copies only once
// it is certain to stay stored.
class ApplyRun {
public:
    ApplyRun(ptPhotheca* catalog, wxArrayString* messages)
        : m_catalog(catalog), m_messages(messages) {}

    // `body` stores one part, adding an Absorb for each thing it stored, and
    // returns the reason of its first failure (empty when all went in).
    void Part(const wxString& what, const std::function<wxString(std::vector<Absorb>&)>& body) {
        // The caller already has a transaction open, so this nested one acts as the savepoint. If
        // it cannot be opened the body does not run, and the parts after it still get their turn.
        if (!m_catalog->BeginTransaction()) {
            Fail(what, m_catalog->GetLastErrorText());
            return;
        }
        // Local to the part: the actions reach m_kept only after the savepoint is committed, or
        // when it could not be undone.
        std::vector<Absorb> absorbs;
        const wxString reason = body(absorbs);
        if (reason.empty()) {
            if (m_catalog->CommitTransaction()) {
                Keep(absorbs);
                return;
            }
            Fail(what, m_catalog->GetLastErrorText());
            return;
        }
        // A storage that cannot undo has stored what went in before the failure.
        if (!m_catalog->RollbackTransaction()) Keep(absorbs);
        Fail(what, reason);
    }

    // Records the failure without stopping the run, so one call can report several parts that
    // failed.
    void Fail(const wxString& what, const wxString& reason) {
        m_ok = false;
        if (m_messages != nullptr) m_messages->Add(wxString::Format(_("%s: %s"), what, reason));
    }
    void Keep(std::vector<Absorb>& absorbs) {
        m_kept.insert(m_kept.end(), absorbs.begin(), absorbs.end());
    }
    // Call once, after the outer commit. The actions hold references, pointers and indexes into
    // the pending copies, so the lists must not be changed between the parts and this call. They
    // run in the order in which things were stored.
    void FoldIn() {
        for (const Absorb& absorb : m_kept) absorb();
    }
    bool Ok() const { return m_ok; }
    // Judged by the collected actions alone, so a part that stores something without adding an
    // Absorb would go unnoticed here and its pending copy would stay marked as changed.
    bool StoredAny() const { return !m_kept.empty(); }

private:
    ptPhotheca* m_catalog;
    wxArrayString* m_messages;
    std::vector<Absorb> m_kept;
    bool m_ok = true;
};

// Has to be called straight after the failing call, before another catalog call can replace the
// last error. `format` is the untranslated text and is looked up here; it must take a string, an
// int and a string in that order.
wxString UserFailure(ptPhotheca* catalog, const char* format, const wxString& name) {
    return wxString::Format(wxGetTranslation(format), kvTrimRight(name), catalog->GetLastError(),
                            catalog->GetLastErrorText());
}

}  // namespace

// Only fields in removedCustomFields are named, so the question has to be asked before applying,
// which empties that list on success.
wxString RemovedFieldsQuestion(const PhothecaPending& pending) {
    if (pending.removedCustomFields.IsEmpty()) return wxString();
    wxString question =
        _("Removing these custom fields deletes their values in every image of the Photheca:");
    question += "\n";
    for (size_t i = 0; i < pending.removedCustomFields.GetCount(); ++i)
        question += "\n    " + kvTrimRight(pending.removedCustomFields[i].GetDescription());
    question += "\n\n";
    question += _("Remove them?");
    return question;
}

bool ApplyPhothecaPending(ptPhotheca* catalog, PhothecaPending& pending, wxArrayString* messages,
                          bool* stored) {
    // Set before the first possible return, so the caller can read it after a refusal too.
    if (stored != nullptr) *stored = false;
    const wxString lockOut = CheckLockOut(catalog, pending);
    if (!lockOut.empty()) {
        if (messages != nullptr) messages->Add(lockOut);
        return false;
    }
    // Read once and used for each part below, so that they all judge by the same right.
    const bool admin = catalog->CurrentUserHasPermission(PERM_ADMIN);
    if (!catalog->BeginTransaction()) {
        if (messages != nullptr)
            messages->Add(
                wxString::Format(_("Nothing was applied: %s"), catalog->GetLastErrorText()));
        return false;
    }
    ApplyRun run(catalog, messages);

    if (admin && (pending.thumbWidth != pending.storedThumbWidth ||
                  pending.thumbHeight != pending.storedThumbHeight)) {
        run.Part(_("The thumbnail size was not applied"), [&](std::vector<Absorb>& absorbs) {
            if (!catalog->SetThumbSize(pending.thumbWidth, pending.thumbHeight))
                return catalog->GetLastErrorText();
            // Stored values are updated in an action and not here, because the outer commit can
            // still fail; the pending sizes then have to keep counting as different.
            absorbs.push_back([&pending] {
                pending.storedThumbWidth = pending.thumbWidth;
                pending.storedThumbHeight = pending.thumbHeight;
            });
            return wxString();
        });
    }

    if (admin) {
        run.Part(_("The custom fields were not applied"), [&](std::vector<Absorb>& absorbs) {
            if (!pending.removedCustomFields.IsEmpty()) {
                for (size_t i = 0; i < pending.removedCustomFields.GetCount(); ++i) {
                    if (!catalog->DeleteCustomField(pending.removedCustomFields[i].GetId()))
                        return catalog->GetLastErrorText();
                }
                // Added once for the whole list, after the last deletion went through; a failure
                // on the way leaves the list complete for the next attempt.
                absorbs.push_back([&pending] { pending.removedCustomFields.Clear(); });
            }
            for (size_t i = 0; i < pending.customFields.GetCount(); ++i) {
                // The address of the definition is both the key into `choices` and what the action
                // below holds on to, so the array must not drop or replace its elements before
                // FoldIn().
                CustomFieldDef* def = &pending.customFields[i];
                const PhothecaPending::StoredField now = {kvTrimRight(def->GetDescription()),
                                                          def->GetRType(), def->GetType(),
                                                          static_cast<int>(i)};
                long id = def->GetId();
                auto choices = pending.choices.find(def);
                const bool newChoices = choices != pending.choices.end();
                if (id != 0) {
                    auto was = pending.storedFields.find(id);
                    const bool same = was != pending.storedFields.end() &&
                                      was->second.description == now.description &&
                                      was->second.rtype == now.rtype &&
                                      was->second.type == now.type &&
                                      was->second.order == now.order;
                    // A field with a new choice list but no other change skips the update and goes
                    // on to SetCustomFieldChoices.
                    if (same && !newChoices) continue;
                    if (!same && !catalog->UpdateCustomField(id, now.description, now.rtype,
                                                             now.type, now.order))
                        return catalog->GetLastErrorText();
                } else {
                    id =
                        catalog->AddCustomField(now.description, now.rtype, now.type, now.order, 0);
                    // A negative id is the failure answer; otherwise it is the new field's id,
                    // which the choice list below needs. That is why choices are written after the
                    // field itself.
                    if (id < 0) return catalog->GetLastErrorText();
                }
                if (newChoices && !catalog->SetCustomFieldChoices(id, choices->second))
                    return catalog->GetLastErrorText();
                // The new id is put into the definition only here. Were it set at once, a
                // rolled-back part would leave an id the catalog does not hold, and the next
                // attempt would update instead of add.
                absorbs.push_back([&pending, def, id, now] {
                    def->SetId(id);
                    def->SetOrder(now.order);
                    pending.storedFields[id] = now;
                    pending.DropChoices(def);
                });
            }
            return wxString();
        });
    }

    if (admin) {
        run.Part(_("The categories were not applied"), [&](std::vector<Absorb>& absorbs) {
            if (!pending.removedCategoryIds.IsEmpty()) {
                for (size_t i = 0; i < pending.removedCategoryIds.GetCount(); ++i) {
                    const long id = pending.removedCategoryIds[i];
                    // Id 0 belongs to a category that was added and removed again before applying,
                    // so the catalog has nothing to delete.
                    if (id != 0 && !catalog->DeleteCategory(id)) return catalog->GetLastErrorText();
                }
                absorbs.push_back([&pending] { pending.removedCategoryIds.Clear(); });
            }
            for (size_t i = 0; i < pending.categories.GetCount(); ++i) {
                CategoryDef* def = &pending.categories[i];
                const wxString name = kvTrimRight(def->GetDescription());
                long id = def->GetId();
                if (id != 0) {
                    auto was = pending.storedCategories.find(id);
                    // A category without an entry in storedCategories counts as changed and is
                    // updated.
                    if (was != pending.storedCategories.end() && was->second == name) continue;
                    if (!catalog->UpdateCategory(id, name)) return catalog->GetLastErrorText();
                } else {
                    id = catalog->AddCategory(name, 0);
                    if (id < 0) return catalog->GetLastErrorText();
                }
                absorbs.push_back([&pending, def, id, name] {
                    def->SetId(id);
                    pending.storedCategories[id] = name;
                });
            }
            return wxString();
        });
        run.Part(_("The saved queries were not applied"), [&](std::vector<Absorb>& absorbs) {
            // Deletions go before the saves: when "Trips" is removed and a new query is given the
            // same name, the old one goes first and the new one stays. The actions keep that
            // order, so the name is erased from storedQueryNames and then inserted again.
            for (const wxString& name : pending.removedQueryNames)
                if (!catalog->DeleteQuery(name)) return catalog->GetLastErrorText();
            if (!pending.removedQueryNames.IsEmpty())
                absorbs.push_back([&pending] {
                    for (const wxString& name : pending.removedQueryNames)
                        pending.storedQueryNames.erase(name);
                    pending.removedQueryNames.Clear();
                });
            for (size_t i = 0; i < pending.savedQueries.GetCount(); ++i) {
                // A query without a flag of its own counts as unchanged, and the vector is not
                // read past its end.
                if (i >= pending.queryChanged.size() || !pending.queryChanged[i]) continue;
                if (!catalog->SaveQuery(pending.savedQueries[i]))
                    return catalog->GetLastErrorText();
                absorbs.push_back([&pending, i] {
                    pending.queryChanged[i] = false;
                    pending.storedQueryNames.insert(pending.savedQueries[i].GetDescription());
                });
            }
            return wxString();
        });
    }

    if (catalog->SupportsUsers()) {
        run.Part(_("The users were not applied"), [&](std::vector<Absorb>& absorbs) {
            // Makes the action for one user record; inside this part the name hides the function's
            // `stored` parameter. The action keeps a pointer, which stays valid because
            // UserInfoList holds each record in its own allocation. The typed password is blanked
            // only once it is stored, so a failed attempt can be repeated without typing it again.
            auto stored = [&pending](UserInfo* user) {
                return [user] {
                    user->isNew = user->isChanged = user->passwordChanged = false;
                    for (wxString::iterator it = user->password.begin(); it != user->password.end();
                         ++it)
                        *it = ' ';
                    user->password.clear();
                };
            };
            // Without the administration right only one's own new password is written; an absent
            // record or an untouched password counts as success.
            if (!admin) {
                const int own = pending.users.Find(catalog->GetCurrentUser());
                if (own < 0) return wxString();
                UserInfo* user = &pending.users.Item(static_cast<size_t>(own));
                if (!user->passwordChanged) return wxString();
                if (!catalog->SetUserPassword(kvTrimRight(user->name), kvTrimRight(user->password)))
                    return UserFailure(
                        catalog, "Unable to change user password for '%s': (%d) - %s", user->name);
                absorbs.push_back(stored(user));
                return wxString();
            }
            if (pending.loginRequired != pending.storedLoginRequired) {
                // Switched off first, so that removals and new passwords meet no login.
                if (!pending.loginRequired && !catalog->SetLoginRequired(false))
                    return catalog->GetLastErrorText();
            }
            // Removals precede additions, so a name that was removed and then entered again ends
            // up as a new user instead of being deleted after it was added.
            for (const wxString& name : pending.removedUserNames)
                if (!catalog->RemoveUser(kvTrimRight(name)))
                    return UserFailure(catalog, "Unable to remove user '%s': (%d) - %s", name);
            if (!pending.removedUserNames.IsEmpty())
                absorbs.push_back([&pending] { pending.removedUserNames.Clear(); });
            for (size_t i = 0; i < pending.users.GetCount(); ++i) {
                UserInfo* user = &pending.users.Item(i);
                if (!user->isChanged && !user->isNew && !user->passwordChanged) continue;
                const wxString name = kvTrimRight(user->name);
                // AddUser already carries the password, so a new user needs no SetUserPassword.
                // The rights are written for each record that gets here, also when just the
                // password changed, but not after a failed first call.
                bool ok = true;
                if (user->isNew)
                    ok = catalog->AddUser(name, kvTrimRight(user->password));
                else if (user->passwordChanged)
                    ok = catalog->SetUserPassword(name, kvTrimRight(user->password));
                ok = ok && catalog->SetUserPerms(name, user->perms);
                if (!ok)
                    return UserFailure(catalog, "Unable to add/update user '%s': (%d) - %s", name);
                absorbs.push_back(stored(user));
            }
            // Switched on last, when the passwords typed in the dialog, the Administrator's among
            // them, are already in place.
            if (pending.loginRequired && !pending.storedLoginRequired &&
                !catalog->SetLoginRequired(true))
                return catalog->GetLastErrorText();
            if (pending.loginRequired != pending.storedLoginRequired)
                absorbs.push_back(
                    [&pending] { pending.storedLoginRequired = pending.loginRequired; });
            return wxString();
        });
    }

    if (admin && catalog->SupportsImagePath()) {
        // With external storage off the path counts as empty, whatever text is still in imagePath;
        // that text is kept, so switching the option back on finds it again.
        const wxString path = pending.externalStorage ? kvTrimRight(pending.imagePath) : wxString();
        // Compared before the part is opened, so an unchanged folder costs no savepoint and can
        // report no failure.
        if (path != pending.storedImagePath) {
            run.Part(_("The image storage folder was not applied"),
                     [&](std::vector<Absorb>& absorbs) {
                         if (!catalog->SetImagePath(path)) return catalog->GetLastErrorText();
                         absorbs.push_back([&pending, path] { pending.storedImagePath = path; });
                         return wxString();
                     });
        }
    }

    // No action has run yet at this point, so after a failed commit the pending copies still show
    // each change as open and applying can be tried again.
    if (!catalog->CommitTransaction()) {
        if (messages != nullptr)
            messages->Add(
                wxString::Format(_("Nothing was applied: %s"), catalog->GetLastErrorText()));
        return false;
    }
    run.FoldIn();
    // Can be true together with a false result: if the categories went in and the users failed,
    // the windows still have to be refreshed.
    if (stored != nullptr) *stored = run.StoredAny();
    return run.Ok();
}

// ---- Command states ----

bool PhothecaPropCommandEnabled(int id, bool admin, bool /*write*/, int selection, int count) {
    // Rules out -1 for no selection as well as a row left over from a longer list.
    const bool selected = selection >= 0 && selection < count;
    switch (id) {
        case ID_FIELD_ADD:
        case ID_FIELD_IMPORT:
        case ID_CATEGORY_ADD:
        case ID_CATEGORY_IMPORT:
        case ID_QUERY_ADD:
        case ID_USER_ADD:
            return admin;
        case ID_FIELD_REMOVE:
        case ID_FIELD_EDIT:
        case ID_CATEGORY_REMOVE:
        case ID_CATEGORY_EDIT:
        case ID_QUERY_EDIT:
        case ID_QUERY_REMOVE:
        case ID_USER_EDIT:
        case ID_USER_REMOVE:
            return admin && selected;
        case ID_FIELD_UP:
            return admin && selected && selection >= 1;
        case ID_FIELD_DOWN:
            // The last row cannot move down: with 3 rows the command is enabled for rows 0 and 1.
            return admin && selected && selection < count - 1;
        // Open to users without the administration right, matching ApplyPhothecaPending, which
        // lets them store their own password.
        case ID_USER_PASSWORD:
            return selected;
        default:
            return true;
    }
}
