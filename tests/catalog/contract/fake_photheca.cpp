// FakePhotheca: an in-memory storage for tests. See fake_photheca.h.
#include "fake_photheca.h"

#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "foundation/text_utils.h"

#include <sodium.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// One catalog entry. WriteEntry rewrites the descriptive fields, values, categories and keywords
// as a whole, while the stored image and the thumbnail change only through their own methods, so
// saving a record leaves the pictures alone.
struct FakeEntry {
    long id = 0;
    wxString fileName, path, volume;
    int imageType = 0;
    long width = 0, height = 0, dataSize = 0;
    int rotation = 0;
    wxDateTime imageCreate, imageMod, entryCreate, entryMod;
    // Text by custom field id, so an entry holds at most one value for a field.
    std::map<long, wxString> values;
    std::vector<long> categories;
    // Derived from the custom values by WriteEntry. Lookups must pass the word through
    // ptKeywordKey first, as HasKeyword does.
    std::set<wxString> keywords;
    // Stored image: in memory (`data`) or, with `dataFile` set, a file of its own.
    bool hasData = false;
    std::string data;
    // Names only a copy written by KeepData. The file at path and fileName is a different one, and
    // RemoveStoredData must not touch it.
    wxString dataFile;
    // STORAGE_LOCAL_FILE means that no image is stored here and the picture is the file named by
    // path and fileName. DeleteImage relies on this to decide whether that file may go.
    int storageType = STORAGE_LOCAL_FILE;
    bool hasThumbnail = false;
    std::string thumbnail;
};

struct FakeField {
    wxString name, rtype;
    int type = 0, order = 0;
    // Kept in the order they were added; GetCustomFieldChoices sorts a copy when it reads them.
    std::vector<wxString> choices;
};

// An account of a shared photheca. The name is matched without regard to case or trailing blanks,
// through FindUser.
struct FakeUser {
    wxString name;
    std::string hash;  // salted hash of the password, never the password
    int perms = 0;
    // Settings of this user alone. GetConfig looks here before the settings in the store, so an
    // entry here hides a common one with the same key.
    std::map<wxString, wxString> config;
};

// All the contents of one photheca. It is held by shared_ptr from the registry and from each
// FakePhotheca that has it open, so a change made through one object is seen at once by the
// others.
struct FakeStore {
    // Starts at 1 because id 0 is taken by the entry with the defaults. It only grows, so the id
    // of a deleted image is not given out again.
    long nextId = 1;
    // Key 0 is the defaults entry, not an image. Loops that count, search or list images must skip
    // it.
    std::map<long, FakeEntry> entries;
    std::map<long, FakeField> fields;
    std::map<long, wxString> categories;
    std::map<wxString, wxString> queries;
    std::map<wxString, wxString> config;
    int thumbWidth = 128, thumbHeight = 128;
    bool loginRequired = false;
    wxString imagePath;
    std::vector<FakeUser> users;
};

namespace {

const char kAdministrator[] = "Administrator";

// Maps a path to its store and keeps the store alive between Close and a later Open in the same
// process. The key is the path text as given, so two spellings of one path are two different keys.
std::map<wxString, std::shared_ptr<FakeStore>>& Registry() {
    static std::map<wxString, std::shared_ptr<FakeStore>> registry;
    return registry;
}

// Cuts blanks at the right end only: "Ann  " becomes "Ann", but "  Ann" keeps its leading blanks.
wxString Trimmed(const wxString& text) {
    wxString copy = text;
    copy.Trim(true);
    return copy;
}

// Writes the high half of each byte first, so the byte 0x3f gives "3f" and the text is twice as
// long as the input.
std::string Hex(const unsigned char* bytes, size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The salt goes in as the key of the hash, in its hex form: 16 random bytes make 32 characters.
// The result is the salt, a colon and 64 hex digits, 97 characters in all, so that PasswordChecks
// can get the salt back from it.
std::string HashPassword(const wxString& password, const std::string& salt) {
    const std::string bytes = password.utf8_string();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                       salt.size());
    return salt + ":" + Hex(out, sizeof out);
}

std::string NewPasswordHash(const wxString& password) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure. The empty string returned then has no colon, and PasswordChecks refuses every
    // password against it.
    if (sodium_init() < 0) return std::string();
    unsigned char salt[16];
    randombytes_buf(salt, sizeof salt);
    return HashPassword(password, Hex(salt, sizeof salt));
}

// Cuts the salt off the stored text, hashes the given password with it and compares the whole
// results, salt included. Text without a colon matches nothing.
bool PasswordChecks(const std::string& stored, const wxString& password) {
    const size_t colon = stored.find(':');
    if (colon == std::string::npos) return false;
    return HashPassword(password, stored.substr(0, colon)) == stored;
}

// Replaces the contents of bytes with the rest of the stream. The loop ends on a read that brings
// nothing: 20000 bytes from a file come as 8192, 8192, 3616 and then 0. On failure, bytes holds
// whatever arrived before the error.
bool ReadAll(wxInputStream* stream, std::string& bytes) {
    bytes.clear();
    char buffer[8192];
    while (true) {
        stream->Read(buffer, sizeof buffer);
        const size_t got = stream->LastRead();
        bytes.append(buffer, got);
        if (got == 0) break;
    }
    // Reading to the end normally leaves the stream in the EOF state, so that counts as success
    // too.
    return stream->GetLastError() == wxSTREAM_NO_ERROR || stream->GetLastError() == wxSTREAM_EOF;
}

bool WriteFileBytes(const wxString& path, const std::string& bytes) {
    wxFFileOutputStream out(path, "wb");
    if (!out.IsOk()) return false;
    out.Write(bytes.data(), bytes.size());
    // Close is part of the test because buffered bytes may reach the disk only then, and a full
    // disk would show up here.
    return out.IsOk() && out.Close();
}

// An input stream that owns its bytes.
class BytesStream : public wxMemoryInputStream {
public:
    // The base class reads straight from the buffer it is given and makes no copy, so the string
    // must live as long as the stream. Pass a string made with new; the stream deletes it.
    explicit BytesStream(std::string* bytes)
        : wxMemoryInputStream(bytes->data(), bytes->size()), m_bytes(bytes) {}
    ~BytesStream() override { delete m_bytes; }

private:
    std::string* m_bytes;
};

}  // namespace

// ---- record class ----

class FakeImageInfo : public ptImageInfo {
public:
    using ptImageInfo::ptImageInfo;

protected:
    // Fetches the values from the store by image id and returns a new array. A record without a
    // catalog, or one whose entry is gone, gets an empty array and not null.
    CustomValueArray* LoadCustomValues() const override {
        auto* values = new CustomValueArray;
        // The cast holds because records of this class are made by FakePhotheca, which passes
        // itself as their catalog.
        auto* catalog = static_cast<FakePhotheca*>(GetPhotheca());
        if (catalog == nullptr) return values;
        // Counted before the lookup, so a load for an entry that no longer exists counts as well.
        ++catalog->m_valueLoads;
        if (FakeEntry* entry = catalog->Entry(GetImageId()))
            for (const auto& value : entry->values)
                values->Add(new CustomValue(value.first, value.second));
        return values;
    }
    // Works as LoadCustomValues does, with a counter of its own, so loads of categories and of
    // values can be told apart.
    wxArrayLong* LoadCategoryIds() const override {
        auto* ids = new wxArrayLong;
        auto* catalog = static_cast<FakePhotheca*>(GetPhotheca());
        if (catalog == nullptr) return ids;
        ++catalog->m_categoryLoads;
        if (FakeEntry* entry = catalog->Entry(GetImageId()))
            for (long id : entry->categories) ids->Add(id);
        return ids;
    }
};

// ---- the catalog ----

FakePhotheca::FakePhotheca(FakeMode mode, WordFilter* filter) : ptPhotheca(filter), m_mode(mode) {}

// Drops only this object's hold on the store. The registry still has it, and the same path can be
// opened again.
FakePhotheca::~FakePhotheca() {
    Close();
}

bool FakePhotheca::NeedOpen() {
    if (m_store) return true;
    SetError(PHOTHECA_ERR_DATABASE, "Photheca is not open");
    return false;
}

// The gate that most changing methods pass first. All the bits asked for must be present, not just
// one of them. Modes other than FAKE_SHARED have no permissions, so there an open photheca is
// enough.
bool FakePhotheca::Need(int bits) {
    if (!NeedOpen()) return false;
    if (m_mode != FAKE_SHARED) return true;
    ClearError();
    if ((m_perms & bits) == bits) return true;
    SetError(PHOTHECA_ERR_PERMISSION, "Permission denied");
    return false;
}

// Local mode ignores case and trailing blanks, so "Title " matches "title". In other modes the two
// must be equal character for character.
bool FakePhotheca::SameName(const wxString& a, const wxString& b) const {
    if (m_mode == FAKE_LOCAL) return Trimmed(a).CmpNoCase(Trimmed(b)) == 0;
    return a == b;
}

// Finds the defaults entry as well when id is 0, so callers that mean images only must check for
// that. The pointer goes into a std::map and stays valid while other entries come and go, until
// this entry itself is erased.
FakeEntry* FakePhotheca::Entry(long id) {
    if (!m_store) return nullptr;
    auto it = m_store->entries.find(id);
    return it == m_store->entries.end() ? nullptr : &it->second;
}

bool FakePhotheca::IsAdministrator() const {
    return m_user.CmpNoCase(kAdministrator) == 0;
}

// The pointer goes into a vector, so adding or removing a user can make it invalid. Use it at once
// and don't keep it.
FakeUser* FakePhotheca::FindUser(const wxString& name) {
    if (!m_store) return nullptr;
    for (FakeUser& user : m_store->users)
        if (Trimmed(user.name).CmpNoCase(Trimmed(name)) == 0) return &user;
    return nullptr;
}

// Closes the current photheca first, so a failed Open leaves the object closed and not on the old
// store. The new path is kept even then.
bool FakePhotheca::Open(const wxString& path) {
    Close();
    m_path = path;
    ClearError();
    auto it = Registry().find(path);
    // Both are needed: the file on disk and a store registered in this process. A file left by an
    // earlier run does not open, nor does a store whose file was removed.
    if (!wxFileName::FileExists(path) || it == Registry().end()) {
        SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + path);
        return false;
    }
    m_store = it->second;
    m_user.clear();
    m_perms = 0;
    // Without a required login the session starts as Administrator with full permissions.
    // Otherwise the user stays empty with permissions 0, and methods that ask for a permission
    // fail until LoginUser succeeds.
    if (m_mode == FAKE_SHARED && !m_store->loginRequired) {
        m_user = kAdministrator;
        m_perms = PERM_ALL;
    }
    return true;
}

// Forgets the login along with the store but keeps m_path, so GetFileName still answers
// afterwards.
bool FakePhotheca::Close() {
    m_store.reset();
    m_user.clear();
    m_perms = 0;
    return true;
}

// Writes a small marker file and puts a fresh store in the registry. The contents themselves are
// never written to that file. An earlier store under the same path is replaced, though an object
// that still has it open goes on using the old one.
bool FakePhotheca::Create(const wxString& path) {
    Close();
    m_path = path;
    ClearError();
    if (!WriteFileBytes(path, "fake photheca\n")) {
        SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + path);
        return false;
    }
    auto store = std::make_shared<FakeStore>();
    FakeEntry defaults;
    defaults.id = 0;
    defaults.entryCreate = defaults.entryMod = wxDateTime::Now();
    // Entry 0 must exist from the start: SetDefaultImageInfo goes through UpdateImage, which
    // changes entries but never creates one.
    store->entries[0] = defaults;
    if (m_mode == FAKE_SHARED) {
        FakeUser admin;
        admin.name = kAdministrator;
        // The Administrator starts with an empty password, and SetLoginRequired refuses to turn
        // logins on while that is so.
        admin.hash = NewPasswordHash(wxString());
        admin.perms = PERM_ALL;
        store->users.push_back(admin);
    }
    Registry()[path] = store;
    // The store and, in shared mode, the permissions must be in place before the fields are added
    // below, because AddCustomField passes through Need(PERM_ADMIN) and would refuse.
    m_store = store;
    if (m_mode == FAKE_SHARED) {
        m_user = kAdministrator;
        m_perms = PERM_ALL;
    }
    // The table ends at the row with a null name. The row number doubles as the display order.
    for (int row = 0; DefaultCustomFields[row].name != nullptr; ++row)
        AddCustomField(DefaultCustomFieldName(row), DefaultCustomFieldRType(row),
                       DefaultCustomFields[row].type, row, DefaultCustomFields[row].id);
    return true;
}

// A marker file that can't be written makes the photheca read-only in each mode. In shared mode a
// user without PERM_WRITE gets the same answer.
bool FakePhotheca::IsReadOnly() {
    if (!wxFileName::IsFileWritable(m_path)) return true;
    return m_mode == FAKE_SHARED && (m_perms & PERM_WRITE) == 0;
}

bool FakePhotheca::IsMultiUser() {
    return m_mode == FAKE_SHARED;
}

// ---- users ----

bool FakePhotheca::SupportsUsers() {
    return m_mode == FAKE_SHARED;
}

wxString FakePhotheca::GetCurrentUser() {
    return m_mode == FAKE_SHARED ? m_user : ptPhotheca::GetCurrentUser();
}

int FakePhotheca::GetCurrentUserPerms() {
    return m_mode == FAKE_SHARED ? m_perms : ptPhotheca::GetCurrentUserPerms();
}

bool FakePhotheca::IsLoginRequired() {
    return m_mode == FAKE_SHARED && m_store && m_store->loginRequired;
}

// Turning the requirement on needs an Administrator whose password is not empty; turning it off
// has no such condition. The current session stays logged in, and the setting takes effect at the
// next Open.
bool FakePhotheca::SetLoginRequired(bool required) {
    if (m_mode != FAKE_SHARED) return false;
    if (!Need(PERM_ADMIN)) return false;
    FakeUser* admin = FindUser(kAdministrator);
    if (required && (admin == nullptr || PasswordChecks(admin->hash, wxString()))) {
        SetError(PHOTHECA_ERR_PERMISSION, "The Administrator has no password");
        return false;
    }
    m_store->loginRequired = required;
    return true;
}

// An unknown name and a wrong password give the same error. A failed attempt leaves the earlier
// user and permissions in force. On a closed photheca FindUser finds nobody, so the login fails
// the same way.
bool FakePhotheca::LoginUser(const wxString& name, const wxString& password) {
    if (m_mode != FAKE_SHARED) return false;
    ClearError();
    FakeUser* user = FindUser(name);
    if (user == nullptr || !PasswordChecks(user->hash, password)) {
        SetError(PHOTHECA_ERR_INVALID_USER, wxString::Format("Invalid user '%s'", Trimmed(name)));
        return false;
    }
    m_user = name;
    // This is a copy, so a later SetUserPerms for this user reaches the session only with the next
    // login.
    m_perms = user->perms;
    return true;
}

// When the user is not found, perms is left as it was.
bool FakePhotheca::GetUserPerms(const wxString& name, int* perms) {
    if (m_mode != FAKE_SHARED) return ptPhotheca::GetUserPerms(name, perms);
    FakeUser* user = FindUser(name);
    if (user == nullptr) return false;
    *perms = user->perms;
    return true;
}

bool FakePhotheca::SetUserPerms(const wxString& name, int perms) {
    if (m_mode != FAKE_SHARED || !Need(PERM_ADMIN)) return false;
    FakeUser* user = FindUser(name);
    if (user == nullptr) return false;
    // The Administrator keeps PERM_ALL whatever is asked for, and the call still reports success.
    // Otherwise nobody might be left who could give the permissions back.
    user->perms = Trimmed(name).CmpNoCase(kAdministrator) == 0 ? PERM_ALL : perms;
    return true;
}

bool FakePhotheca::CurrentUserHasPermission(int mask) {
    return m_mode != FAKE_SHARED || (m_perms & mask) == mask;
}

bool FakePhotheca::UserHasPermission(const wxString& name, int mask) {
    if (m_mode != FAKE_SHARED) return true;
    int perms = 0;
    // The lookup comes first, so an unknown user has no permission, not even for a mask of 0.
    return GetUserPerms(name, &perms) && (perms & mask) == mask;
}

bool FakePhotheca::AddUser(const wxString& name, const wxString& password) {
    if (m_mode != FAKE_SHARED || !Need(PERM_ADMIN)) return false;
    if (FindUser(name) != nullptr) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("User '%s' already exists", Trimmed(name)));
        return false;
    }
    // A new user has permissions 0 and can do little after logging in until SetUserPerms grants
    // some.
    FakeUser user;
    user.name = Trimmed(name);
    user.hash = NewPasswordHash(Trimmed(password));
    m_store->users.push_back(user);
    return true;
}

bool FakePhotheca::RemoveUser(const wxString& name) {
    if (m_mode != FAKE_SHARED || !Need(PERM_ADMIN)) return false;
    if (Trimmed(name).CmpNoCase(kAdministrator) == 0) {
        SetError(PHOTHECA_ERR_PERMISSION, "The user 'Administrator' cannot be removed");
        return false;
    }
    for (size_t i = 0; i < m_store->users.size(); ++i) {
        if (Trimmed(m_store->users[i].name).CmpNoCase(Trimmed(name)) == 0) {
            // Erasing shifts the later users down and makes iterators invalid, which is harmless
            // only because the method returns straight away.
            m_store->users.erase(m_store->users.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool FakePhotheca::GetUsers(wxArrayString& names) {
    if (m_mode != FAKE_SHARED || !NeedOpen()) return false;
    names.Clear();
    // Without PERM_ADMIN a user sees just their own name, and the list is empty when nobody is
    // logged in. This still counts as success.
    if ((m_perms & PERM_ADMIN) == 0) {
        if (!m_user.empty()) names.Add(m_user);
        return true;
    }
    for (const FakeUser& user : m_store->users) names.Add(user.name);
    names.Sort();
    return true;
}

bool FakePhotheca::CheckUserPassword(const wxString& name, const wxString& password) {
    if (m_mode != FAKE_SHARED || !NeedOpen()) return false;
    // Users may check their own password without PERM_ADMIN. The test for an empty m_user matters:
    // without it an empty name would match a session in which nobody is logged in.
    const bool own = Trimmed(name).CmpNoCase(Trimmed(m_user)) == 0 && !m_user.empty();
    if (!own && !Need(PERM_ADMIN)) return false;
    FakeUser* user = FindUser(name);
    return user != nullptr && PasswordChecks(user->hash, password);
}

bool FakePhotheca::SetUserPassword(const wxString& name, const wxString& password) {
    if (m_mode != FAKE_SHARED || !NeedOpen()) return false;
    // Users may change their own password; PERM_ADMIN is needed for anyone else's.
    const bool own = Trimmed(name).CmpNoCase(Trimmed(m_user)) == 0 && !m_user.empty();
    if (!own && !Need(PERM_ADMIN)) return false;
    FakeUser* user = FindUser(name);
    if (user == nullptr) return false;
    user->hash = NewPasswordHash(Trimmed(password));
    return true;
}

// ---- image folder and maintenance ----

bool FakePhotheca::SupportsImagePath() {
    return m_mode == FAKE_SHARED;
}

bool FakePhotheca::SetImagePath(const wxString& path) {
    if (m_mode != FAKE_SHARED || !Need(PERM_ADMIN)) return false;
    // Affects images stored from now on. Those already stored keep the full file name in their
    // entry and are not moved.
    m_store->imagePath = path;
    return true;
}

wxString FakePhotheca::GetImagePath() {
    return m_store ? m_store->imagePath : wxString();
}

bool FakePhotheca::CanPack() {
    return true;
}

bool FakePhotheca::Pack(int) {
    // Deleted entries are gone at once, as in both real storages: nothing to compact.
    return NeedOpen();
}

bool FakePhotheca::CanRepair() {
    return true;
}
bool FakePhotheca::Repair() {
    return true;
}
// Only local mode offers this, though RebuildIndexes itself succeeds in any mode.
bool FakePhotheca::CanRebuildIndexes() {
    return m_mode == FAKE_LOCAL;
}
bool FakePhotheca::RebuildIndexes() {
    return true;
}
wxString FakePhotheca::GetFileName() {
    return m_path;
}

// ---- count and thumbnail size ----

long FakePhotheca::GetImageCount() {
    if (!m_store) return 0;
    long count = 0;
    // Skips the defaults entry, so a new photheca has 0 images although its map has one element.
    for (const auto& entry : m_store->entries)
        if (entry.first != 0) ++count;
    return count;
}

int FakePhotheca::GetThumbWidth() {
    return m_store ? m_store->thumbWidth : 0;
}
int FakePhotheca::GetThumbHeight() {
    return m_store ? m_store->thumbHeight : 0;
}

bool FakePhotheca::SetThumbWidth(int width) {
    if (!Need(PERM_ADMIN)) return false;
    // Only the number changes; thumbnails already stored are not scaled again.
    m_store->thumbWidth = width;
    return true;
}

bool FakePhotheca::SetThumbHeight(int height) {
    if (!Need(PERM_ADMIN)) return false;
    m_store->thumbHeight = height;
    return true;
}

// Succeeds on a closed photheca too, with both sizes 0.
bool FakePhotheca::GetThumbSize(int& width, int& height) {
    width = GetThumbWidth();
    height = GetThumbHeight();
    return true;
}

bool FakePhotheca::SetThumbSize(int width, int height) {
    if (!Need(PERM_ADMIN)) return false;
    m_store->thumbWidth = width;
    m_store->thumbHeight = height;
    return true;
}

wxSize FakePhotheca::GetThumbDimensions() {
    return wxSize(GetThumbWidth(), GetThumbHeight());
}

// ---- entries ----

wxString FakePhotheca::ImageFolder() const {
    // In shared mode this is the folder set by SetImagePath, and an empty one makes KeepData hold
    // images in memory. Otherwise it is built from the catalog's name: "/tmp/cat.db" gives
    // "/tmp/cat_images". DeleteFakePhothecaFiles builds the same name, so change both together.
    if (m_mode == FAKE_SHARED) return m_store ? m_store->imagePath : wxString();
    wxFileName name(m_path);
    return name.GetPath() + "/" + name.GetName() + "_images";
}

// The id is padded to ten digits: image 7 becomes "0000000007." plus the extension for its type,
// or "dat" when the type has none.
wxString FakePhotheca::StoredFileName(long id, int imageType) const {
    const char* extension = ImageFormatExtension(imageType);
    return ImageFolder() + wxString::Format("/%010ld.", id) + (extension ? extension : "dat");
}

// Deletes the store's own copy of the image, never the file at the entry's path. It also sets the
// storage type back to STORAGE_LOCAL_FILE, so a caller that needs the old type must read it first.
void FakePhotheca::RemoveStoredData(FakeEntry& entry) {
    if (!entry.dataFile.empty() && wxFileName::FileExists(entry.dataFile))
        wxRemoveFile(entry.dataFile);
    entry.dataFile.clear();
    entry.data.clear();
    entry.hasData = false;
    entry.storageType = STORAGE_LOCAL_FILE;
}

// Replaces the stored image. The old one goes first, since a new image type means another
// extension and the old file would otherwise stay behind. If reading or writing then fails, the
// entry is left without a stored image.
bool FakePhotheca::KeepData(FakeEntry& entry, int imageType, wxInputStream* data) {
    RemoveStoredData(entry);
    std::string bytes;
    if (!ReadAll(data, bytes)) {
        SetError(PHOTHECA_ERR_IO, "Unable to read image data");
        return false;
    }
    const wxString folder = ImageFolder();
    if (!folder.empty()) {
        // The folder is made on first use, with missing parents, open to its owner only. The
        // result is not tested here, because a folder that could not be made shows up as a failed
        // write just below.
        if (!wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
        const wxString file = StoredFileName(entry.id, imageType);
        if (!WriteFileBytes(file, bytes)) {
            SetError(PHOTHECA_ERR_IO, "Unable to create '" + file + "'");
            return false;
        }
        entry.dataFile = file;
        // Both modes write a file here, but only shared mode reports it as one. HasImageFile
        // builds on this difference.
        entry.storageType = m_mode == FAKE_SHARED ? STORAGE_PHOTHECA_FILE : STORAGE_PHOTHECA;
    } else {
        entry.data = bytes;
        entry.storageType = STORAGE_PHOTHECA;
    }
    // Set last, so it is true only once the bytes are really held.
    entry.hasData = true;
    return true;
}

// Copies a record into its entry, normalises the custom values and derives the keywords. It checks
// neither permissions nor whether the photheca is open, so callers must have done so.
void FakePhotheca::WriteEntry(FakeEntry& entry, ptImageInfo* info) {
    entry.fileName = info->GetFilename();
    entry.path = info->GetPath();
    entry.volume = info->GetVolume();
    entry.imageType = info->GetImageType();
    entry.width = info->GetWidth();
    entry.height = info->GetHeight();
    entry.dataSize = info->GetDataSize();
    entry.rotation = info->GetThumbRotation();
    entry.imageCreate = info->GetImageCreateDate();
    entry.imageMod = info->GetImageModDate();
    entry.entryCreate = info->GetEntryCreateDate();
    entry.entryMod = info->GetEntryModDate();
    entry.values.clear();
    const CustomValueArray* values = info->GetCustomValues();
    CustomValueArray kept;  // as the storages keep them; the keywords come from these
    for (size_t i = 0; i < values->GetCount(); ++i) {
        const long attrId = values->Item(i).GetId();
        auto field = m_store->fields.find(attrId);
        // A value whose field is not defined is kept as it came. For a known field,
        // ptKeptCustomValue decides what is kept from the field's type and rtype.
        const wxString value = field == m_store->fields.end()
                                   ? values->Item(i).GetValue()
                                   : ptKeptCustomValue(field->second.type, field->second.rtype,
                                                       values->Item(i).GetValue());
        // If the record lists one field twice, the later value wins here, while both go into the
        // array that the keywords are drawn from.
        entry.values[attrId] = value;
        kept.Add(new CustomValue(attrId, value));
    }
    entry.categories.clear();
    const wxArrayLong* categories = info->GetCategories();
    for (size_t i = 0; i < categories->GetCount(); ++i)
        entry.categories.push_back((*categories)[i]);
    entry.keywords.clear();
    // Keywords come from the custom values alone, not from the file name or path. The set below
    // drops repeated words.
    const wxArrayString words = ptExtractKeywords(&kept, GetStopWordFilter(), PT_KEYWORD_LENGTH);
    for (const wxString& word : words) entry.keywords.insert(word);
}

// The record gets its new id before anything can fail. After a failure the entry is gone, yet the
// record still carries that id and the number is used up. Either stream may be null, and neither
// is deleted here.
bool FakePhotheca::AddImage(ptImageInfo* info, wxInputStream* imageData, wxInputStream* thumbnail) {
    if (!Need(PERM_WRITE)) return false;
    const long id = m_store->nextId++;
    info->SetImageId(id);
    FakeEntry& entry = m_store->entries[id];
    entry.id = id;
    WriteEntry(entry, info);
    if (imageData != nullptr && !KeepData(entry, info->GetImageType(), imageData)) {
        m_store->entries.erase(id);
        return false;
    }
    if (thumbnail != nullptr) {
        if (!ReadAll(thumbnail, entry.thumbnail)) {
            // The image may already be in a file by now, and the entry holds the only note of its
            // name, so the file must go before the entry is erased.
            RemoveStoredData(entry);
            m_store->entries.erase(id);
            SetError(PHOTHECA_ERR_IO, "Unable to update thumbnail");
            return false;
        }
        entry.hasThumbnail = true;
    }
    // The record now equals what is stored. In shared mode UpdateImage skips a record without
    // change flags, so flags left set would cause a needless rewrite.
    info->ClearChangeFlags();
    return true;
}

bool FakePhotheca::DeleteImage(long id, bool removeFiles) {
    if (!Need(PERM_WRITE)) return false;
    FakeEntry* entry = Entry(id);
    // The defaults entry has id 0 and must not be deleted, so it is treated like an unknown id.
    if (entry == nullptr || id == 0) {
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("No entry for image id %010ld", id));
        return false;
    }
    // Must come before RemoveStoredData, which sets every entry to STORAGE_LOCAL_FILE. The user's
    // own file is removed only on request and only if the image was not stored in the photheca.
    if (removeFiles && entry->storageType == STORAGE_LOCAL_FILE) {
        // No locator is passed, so a file that has been moved is not searched for. The path may
        // then name a file that doesn't exist, hence the check that follows.
        const wxString file = LocateImageFile(id, nullptr);
        if (!file.empty() && wxFileName::FileExists(file)) wxRemoveFile(file);
    }
    RemoveStoredData(*entry);
    entry->hasThumbnail = false;
    entry->thumbnail.clear();
    m_store->entries.erase(id);
    return true;
}

bool FakePhotheca::UndeleteImage(long) {
    return false;
}

bool FakePhotheca::UpdateImage(ptImageInfo* info) {
    if (!Need(PERM_WRITE)) return false;
    FakeEntry* entry = Entry(info->GetImageId());
    if (entry == nullptr) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("Error updating image info (image id=%ld)", info->GetImageId()));
        return false;
    }
    // Shared mode leaves an unchanged record alone, so its modification date stays as it was. The
    // other modes write and set a new date each time.
    if (m_mode == FAKE_SHARED && info->GetChangeFlags() == 0) return true;
    // Must come before WriteEntry, which copies this date into the entry. The caller's record gets
    // the new date too.
    info->SetEntryModDate(wxDateTime::Now());
    WriteEntry(*entry, info);
    info->ClearChangeFlags();
    return true;
}

// Any image stored before is replaced. Width, height and the other fields of the entry are not
// changed to suit the new data.
bool FakePhotheca::StoreImageData(long id, int imageType, wxInputStream* data) {
    if (!Need(PERM_WRITE)) return false;
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) {
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("No entry for image id %010ld", id));
        return false;
    }
    return KeepData(*entry, imageType, data);
}

bool FakePhotheca::RemoveImageData(long id, int) {
    if (!Need(PERM_WRITE)) return false;
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) return false;
    // The entry itself stays and now refers to the file at its path again, as LocateImageFile will
    // report.
    RemoveStoredData(*entry);
    return true;
}

bool FakePhotheca::StoreThumbnail(long id, wxInputStream* data) {
    if (!Need(PERM_WRITE)) return false;
    FakeEntry* entry = Entry(id);
    // An unknown id and a failed read give the same error.
    if (entry == nullptr || !ReadAll(data, entry->thumbnail)) {
        SetError(PHOTHECA_ERR_IO, "Unable to update thumbnail");
        return false;
    }
    entry->hasThumbnail = true;
    return true;
}

// The caller owns the returned stream. An image held in memory is served first; otherwise
// LocateImageFile names the file, whether a stored copy or the user's own.
wxInputStream* FakePhotheca::GetImageStream(long id, ptFileLocator* locator) {
    if (!Need(PERM_READ)) return nullptr;
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) return nullptr;
    // The bytes are copied for the stream, so it can still be read after the entry is changed or
    // deleted.
    if (entry->hasData && entry->dataFile.empty())
        return new BytesStream(new std::string(entry->data));
    const wxString file = LocateImageFile(id, locator);
    if (file.empty() || !wxFileName::FileExists(file)) return nullptr;
    auto* stream = new wxFFileInputStream(file);
    if (!stream->IsOk()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

wxInputStream* FakePhotheca::GetThumbnailStream(long id) {
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) return nullptr;
    // Shared mode answers a missing thumbnail with an empty stream, the other modes with null, so
    // callers must cope with both. An unknown id gives null in each mode.
    if (!entry->hasThumbnail)
        return m_mode == FAKE_SHARED ? new BytesStream(new std::string) : nullptr;
    return new BytesStream(new std::string(entry->thumbnail));
}

// Tries the stored file first, then the path in the entry, then the locator. An image held in
// memory has no file, so the result for it is empty.
wxString FakePhotheca::LocateImageFile(long id, ptFileLocator* locator) {
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) return wxString();
    if (!entry->dataFile.empty()) return entry->dataFile;
    if (entry->hasData) return wxString();
    // Trailing blanks are cut and one slash is put between the parts: "/pics " and "a.jpg" give
    // "/pics/a.jpg".
    wxString path = Trimmed(entry->path);
    if (!path.EndsWith("/")) path += "/";
    path += Trimmed(entry->fileName);
    // Without a locator the path is returned even when no such file exists, so callers must test
    // for it.
    if (wxFileName::FileExists(path) || locator == nullptr) return path;
    // The locator may change path and is asked again until the file exists. It ends the search by
    // returning false, so one that returns true for a missing file each time would never let this
    // loop finish.
    while (true) {
        if (!locator->Locate(entry->volume, path)) return wxString();
        if (wxFileName::FileExists(path)) break;
    }
    std::unique_ptr<ptImageInfo> record(MakeRecord(*entry));
    const wxFileName found(path);
    // The found path is split in two: "/new/b.jpg" is recorded as the name "b.jpg" in the folder
    // "/new".
    record->SetFilename(found.GetFullName());
    record->SetPath(found.GetPath());
    record->SetVolume(wxString());
    // The result is not tested: a user who may read but not write still gets the located path,
    // though it is not saved.
    UpdateImage(record.get());
    return path;
}

wxString FakePhotheca::GetThumbnailFileName(long) {
    return wxString();
}

int FakePhotheca::GetStorageType(long id) {
    FakeEntry* entry = Entry(id);
    // An unknown id gives the same answer as an image that is not stored here.
    return entry == nullptr ? STORAGE_LOCAL_FILE : entry->storageType;
}

bool FakePhotheca::HasImageFile(long id) {
    // Local mode says yes for any id, even an unknown one. Elsewhere the answer is no only for
    // STORAGE_PHOTHECA.
    if (m_mode == FAKE_LOCAL) return true;
    return GetStorageType(id) != STORAGE_PHOTHECA;
}

long FakePhotheca::GetImageDataSize(long id) {
    FakeEntry* entry = Entry(id);
    // This is the size from the record, not a count of the bytes stored by KeepData.
    return entry == nullptr ? 0 : entry->dataSize;
}

void FakePhotheca::ReadDataSizes(const wxArrayLong& ids,
                                 const std::function<bool(size_t, long)>& visit) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const FakeEntry* entry = Entry(ids[i]);
        // The visitor gets the position in ids, not the id, so skipped entries leave gaps: for ids
        // 5, 9 and 7 with 9 missing it is called with 0 and 2. When it returns false, the walk
        // stops.
        if (entry != nullptr && ids[i] != m_unreadable && !visit(i, entry->dataSize)) return;
    }
}

long FakePhotheca::GetThumbnailFileSize(long id) {
    FakeEntry* entry = Entry(id);
    return entry == nullptr ? 0 : static_cast<long>(entry->thumbnail.size());
}

// No entry is ever marked deleted: a deleted entry is gone.
bool FakePhotheca::IsRecordDeleted(long) {
    return false;
}

bool FakePhotheca::IsImageDeleted(long) {
    return false;
}

// Returns a new record that the caller owns. It passes null for values and category ids, which the
// loaders in FakeImageInfo fetch from the store by id.
ptImageInfo* FakePhotheca::MakeRecord(const FakeEntry& entry) {
    return new FakeImageInfo(this, entry.id, entry.fileName, entry.path, entry.volume,
                             entry.imageType, entry.width, entry.height, entry.dataSize,
                             entry.rotation, entry.imageCreate, entry.imageMod, entry.entryCreate,
                             entry.entryMod, nullptr, nullptr);
}

ptImageInfo* FakePhotheca::GetImageByPosition(long position) {
    if (!m_store) return nullptr;
    long p = 0;
    for (const auto& entry : m_store->entries) {
        if (entry.first == 0) continue;
        // Positions count from 0 in order of id, without the defaults entry. With keys 0, 3 and 8,
        // position 1 is image 8. Deleting an image moves the later ones up by one.
        if (p++ == position) return MakeRecord(entry.second);
    }
    return nullptr;
}

ptImageInfo* FakePhotheca::GetImageInfo(long id) {
    ClearError();
    FakeEntry* entry = Entry(id);
    // The id in m_unreadable is treated as missing although its entry exists, which lets a test
    // play out a record that can't be read. Only local mode sets an error; the other modes return
    // null with the error cleared.
    if (entry == nullptr || id == m_unreadable) {
        if (m_mode == FAKE_LOCAL)
            SetError(PHOTHECA_ERR_DATABASE, wxString::Format("No entry for image id %010ld", id));
        return nullptr;
    }
    return MakeRecord(*entry);
}

// Compares name and folder exactly, including case. If several entries name the same file, the one
// with the lowest id is returned.
ptImageInfo* FakePhotheca::FindImage(const wxString& path) {
    if (!m_store) return nullptr;
    const wxFileName name(path);
    for (const auto& entry : m_store->entries) {
        if (entry.first == 0) continue;
        // Trailing slashes are cut so that a stored "/pics/" equals the "/pics" that wxFileName
        // gives. The length test keeps the root folder "/" from becoming empty.
        wxString folder = Trimmed(entry.second.path);
        while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
        if (entry.second.fileName == name.GetFullName() && folder == name.GetPath())
            return MakeRecord(entry.second);
    }
    return nullptr;
}

// ---- sets and keywords ----

ptImageSet* FakePhotheca::GetAllImages() {
    return Query(QueryConditionList("untitled"), false, nullptr);
}

ptImageSet* FakePhotheca::GetNamedImageSet(const wxString&) {
    return nullptr;
}

ptImageSet* FakePhotheca::CreateImageSet(const wxString& word) {
    if (m_mode != FAKE_LOCAL) return nullptr;
    wxArrayString words;
    words.Add(word);
    return CreateKeywordImageSet(words, false);
}

// Only local mode has keyword sets. With all set, an entry must hold each word; otherwise one is
// enough. An empty word list therefore gives every image when all is set and none when it is not.
ptImageSet* FakePhotheca::CreateKeywordImageSet(const wxArrayString& words, bool all) {
    if (m_mode != FAKE_LOCAL || !NeedOpen()) return nullptr;
    auto* set = new ptIdListImageSet(this);
    for (const auto& entry : m_store->entries) {
        if (entry.first == 0) continue;
        size_t held = 0;
        // Adds 1 for each listed word the entry holds. A word listed twice counts twice here and
        // also in GetCount, so the comparison below still works.
        for (const wxString& word : words) held += entry.second.keywords.count(ptKeywordKey(word));
        if (all ? held == words.GetCount() : held > 0) set->AddId(entry.first);
    }
    return set;
}

// Looks at every image, with a temporary record for each, freed at the end of its turn. The set
// keeps only ids, in rising order, and belongs to the caller.
ptImageSet* FakePhotheca::Query(const QueryConditionList& conditions, bool, wxWindow*) {
    if (!NeedOpen()) return nullptr;
    auto* set = new ptIdListImageSet(this);
    for (const auto& entry : m_store->entries) {
        if (entry.first == 0) continue;
        std::unique_ptr<ptImageInfo> record(MakeRecord(entry.second));
        if (conditions.Matches(this, record.get())) set->AddId(entry.first);
    }
    return set;
}

bool FakePhotheca::HasKeyword(long id, const wxString& word) {
    FakeEntry* entry = Entry(id);
    return entry != nullptr && entry->keywords.count(ptKeywordKey(word)) > 0;
}

// ---- custom fields ----

CustomFieldDefArray* FakePhotheca::GetCustomFields() {
    // The caller owns the array. A closed photheca gives an empty one, not null.
    auto* fields = new CustomFieldDefArray;
    if (!m_store) return fields;
    for (const auto& field : m_store->fields)
        fields->Add(new CustomFieldDef(field.first, field.second.name, field.second.rtype,
                                       field.second.type, field.second.order));
    // Fields with the same display order are sorted by id, so the result does not depend on how
    // the sort treats equal items.
    fields->Sort([](const CustomFieldDef& a, const CustomFieldDef& b) {
        if (a.GetOrder() != b.GetOrder()) return a.GetOrder() < b.GetOrder() ? -1 : 1;
        return a.GetId() < b.GetId() ? -1 : (a.GetId() > b.GetId() ? 1 : 0);
    });
    return fields;
}

long FakePhotheca::GetCustomFieldId(const wxString& name) {
    if (!m_store) return -1;
    for (const auto& field : m_store->fields)
        if (SameName(field.second.name, name)) return field.first;
    // Ids from AddCustomField are meant to be tested against -1, which stands for "not found" here
    // and for failure there.
    return -1;
}

wxString FakePhotheca::GetCustomFieldName(long attrId) {
    if (!m_store) return wxString();
    auto it = m_store->fields.find(attrId);
    return it == m_store->fields.end() ? wxString() : it->second.name;
}

int FakePhotheca::GetCustomFieldType(long attrId) {
    if (!m_store) return CUSTOM_FIELD_TYPE_NONE;
    auto it = m_store->fields.find(attrId);
    return it == m_store->fields.end() ? CUSTOM_FIELD_TYPE_NONE : it->second.type;
}

wxString FakePhotheca::GetCustomFieldRType(long attrId) {
    if (!m_store) return wxString();
    auto it = m_store->fields.find(attrId);
    return it == m_store->fields.end() ? wxString() : it->second.rtype;
}

bool FakePhotheca::DeleteCustomField(long attrId) {
    if (!Need(PERM_ADMIN)) return false;
    if (m_store->fields.erase(attrId) == 0) {
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("No custom field %ld", attrId));
        return false;
    }
    // The values go with the field, in the defaults entry too. Otherwise a field added later under
    // the same id would take over the old values.
    for (auto& entry : m_store->entries) entry.second.values.erase(attrId);
    return true;
}

long FakePhotheca::AddCustomField(const wxString& name, const wxString& rtype, int type,
                                  int displayOrder, long attrId) {
    if (!Need(PERM_ADMIN)) return -1;
    // Id 0 asks for a new one, which is at least 1000 and above all ids in use. With 12 as the
    // highest id the result is 1000; with 1004 it is 1005. The map is sorted, so its last key is
    // the highest.
    if (attrId == 0) {
        attrId = 1000;
        if (!m_store->fields.empty())
            attrId = std::max(attrId, m_store->fields.rbegin()->first + 1);
    }
    // An id given by the caller must be free; an existing field is not overwritten.
    if (m_store->fields.count(attrId) > 0) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("Custom field %ld already exists", attrId));
        return -1;
    }
    FakeField& field = m_store->fields[attrId];
    field.name = name;
    field.rtype = rtype;
    field.type = type;
    field.order = displayOrder;
    return attrId;
}

// Replaces the whole definition but keeps the list of choices. Values already stored in entries
// are not converted to the new type.
bool FakePhotheca::UpdateCustomField(long attrId, const wxString& name, const wxString& rtype,
                                     int type, int displayOrder) {
    if (!Need(PERM_ADMIN)) return false;
    auto it = m_store->fields.find(attrId);
    if (it == m_store->fields.end()) {
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("No custom field %ld", attrId));
        return false;
    }
    it->second.name = name;
    it->second.rtype = rtype;
    it->second.type = type;
    it->second.order = displayOrder;
    return true;
}

wxArrayString* FakePhotheca::GetCustomFieldChoices(long attrId) {
    auto* choices = new wxArrayString;
    if (!m_store) return choices;
    auto it = m_store->fields.find(attrId);
    if (it == m_store->fields.end()) return choices;
    // Sorted by UTF-8 bytes and not by the rules of a language, so the order is the same under any
    // locale: "Zebra" comes before "apple".
    std::vector<std::string> sorted;
    for (const wxString& choice : it->second.choices) sorted.push_back(choice.utf8_string());
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& choice : sorted) choices->Add(wxString::FromUTF8(choice));
    return choices;
}

bool FakePhotheca::SetCustomFieldChoices(long attrId, const wxArrayString& values) {
    if (!Need(PERM_ADMIN)) return false;
    auto it = m_store->fields.find(attrId);
    if (it == m_store->fields.end()) return false;
    // The new list replaces the old one entirely. Blank choices are dropped, and an empty list
    // clears them all.
    it->second.choices.clear();
    for (const wxString& value : values) {
        const wxString choice = Trimmed(value);
        if (!choice.empty()) it->second.choices.push_back(choice);
    }
    return true;
}

// Needs only an open photheca, no permission. A blank choice or one already present changes
// nothing and still counts as success; the comparison is exact, so "Red" and "red" are two
// choices.
bool FakePhotheca::AddCustomFieldChoice(long attrId, const wxString& value) {
    if (!NeedOpen()) return false;
    const wxString choice = Trimmed(value);
    if (choice.empty()) return true;
    auto it = m_store->fields.find(attrId);
    if (it == m_store->fields.end()) return false;
    for (const wxString& existing : it->second.choices)
        if (existing == choice) return true;
    it->second.choices.push_back(choice);
    return true;
}

// ---- categories ----

CategoryDefArray* FakePhotheca::GetCategories() {
    auto* categories = new CategoryDefArray;
    if (!m_store) return categories;
    for (const auto& category : m_store->categories)
        categories->Add(new CategoryDef(category.first, category.second));
    categories->Sort(CompareCategoryDefs);
    return categories;
}

long FakePhotheca::GetCategoryId(const wxString& name) {
    if (!m_store) return -1;
    // The name is trimmed here because outside local mode SameName compares exactly, while
    // AddCategory stores names without trailing blanks.
    for (const auto& category : m_store->categories)
        if (SameName(category.second, Trimmed(name))) return category.first;
    return -1;
}

wxString FakePhotheca::GetCategoryName(long catId) {
    if (!m_store) return wxString();
    auto it = m_store->categories.find(catId);
    return it == m_store->categories.end() ? wxString() : it->second;
}

bool FakePhotheca::UpdateCategory(long catId, const wxString& name) {
    if (!Need(PERM_ADMIN)) return false;
    auto it = m_store->categories.find(catId);
    if (it == m_store->categories.end()) return false;
    // Entries refer to categories by id, so a new name needs no change in them.
    it->second = name;
    return true;
}

bool FakePhotheca::DeleteCategory(long catId) {
    if (!Need(PERM_ADMIN)) return false;
    if (m_store->categories.erase(catId) == 0) return false;
    // The id must leave each entry as well, because AddCategory can give the highest freed id out
    // again and images would then turn up in the new category.
    for (auto& entry : m_store->entries) {
        auto& ids = entry.second.categories;
        ids.erase(std::remove(ids.begin(), ids.end(), catId), ids.end());
    }
    return true;
}

long FakePhotheca::AddCategory(const wxString& name, long catId) {
    if (!Need(PERM_ADMIN)) return -1;
    // Id 0 asks for a new one: 1 for the first category, otherwise the highest plus one. With 1, 2
    // and 7 in use the next is 8.
    if (catId == 0)
        catId = m_store->categories.empty() ? 1 : m_store->categories.rbegin()->first + 1;
    if (m_store->categories.count(catId) > 0) {
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("Category %ld already exists", catId));
        return -1;
    }
    m_store->categories[catId] = Trimmed(name);
    return catId;
}

// ---- saved queries ----

wxArrayString FakePhotheca::GetQueryNames() {
    wxArrayString names;
    if (!m_store) return names;
    // Sorted by UTF-8 bytes, as the field choices are.
    std::vector<std::string> sorted;
    for (const auto& query : m_store->queries) sorted.push_back(query.first.utf8_string());
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) names.Add(wxString::FromUTF8(name));
    return names;
}

// Builds a new query from the stored text, owned by the caller. The text is what Format wrote in
// SaveQuery, so Parse and Format must stay in step. The name is the key of the map and is set
// apart from the text.
SavedQuery* FakePhotheca::LoadQuery(const wxString& name) {
    if (!m_store) return nullptr;
    auto it = m_store->queries.find(name);
    if (it == m_store->queries.end()) return nullptr;
    auto* query = new SavedQuery;
    query->SetDescription(name);
    query->Parse(it->second);
    return query;
}

bool FakePhotheca::SaveQuery(const SavedQuery& query) {
    if (!Need(PERM_ADMIN)) return false;
    // A query saved under an existing name replaces the earlier one.
    m_store->queries[query.GetDescription()] = query.Format();
    return true;
}

bool FakePhotheca::DeleteQuery(const wxString& name) {
    if (!Need(PERM_ADMIN)) return false;
    // An unknown name gives false without setting an error.
    return m_store->queries.erase(name) > 0;
}

// ---- default entry, factory, membership ----

ptImageInfo* FakePhotheca::GetDefaultImageInfo() {
    return GetImageInfo(0);
}

bool FakePhotheca::SetDefaultImageInfo(ptImageInfo* info) {
    // Changes the id in the caller's own record to 0, so a record of a real image must not be
    // passed if it is still needed as such.
    info->SetImageId(0);
    return UpdateImage(info);
}

ptImageInfo* FakePhotheca::CreateImageInfo(
    long id, const wxString& fileName, const wxString& path, const wxString& volume, int imageType,
    long width, long height, long dataSize, int thumbRotation, const wxDateTime& imageCreated,
    const wxDateTime& imageModified, const wxDateTime& entryCreated,
    const wxDateTime& entryModified, CustomValueArray* values, wxArrayLong* categoryIds) {
    // Makes a record only; nothing enters the store until AddImage is called with it.
    return new FakeImageInfo(this, id, fileName, path, volume, imageType, width, height, dataSize,
                             thumbRotation, imageCreated, imageModified, entryCreated,
                             entryModified, values, categoryIds);
}

bool FakePhotheca::IsImageInCategory(long id, long catId) {
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) return false;
    return std::find(entry->categories.begin(), entry->categories.end(), catId) !=
           entry->categories.end();
}

bool FakePhotheca::GetCustomValue(long id, long attrId, wxString& value) {
    FakeEntry* entry = Entry(id);
    if (entry == nullptr) return false;
    auto it = entry->values.find(attrId);
    // When there is no such value, the caller's variable keeps its old contents.
    if (it == entry->values.end()) return false;
    value = it->second;
    return true;
}

// ---- settings ----

bool FakePhotheca::ReadConfigEntry(const wxString& key, wxString& value,
                                   const wxString& defaultValue) {
    // Set first, so value is usable whatever the result. The method returns true for an accepted
    // key even if nothing is stored under it and the default was used.
    value = defaultValue;
    if (!m_store || !CheckConfigKey(key)) return false;
    value = GetConfig(key, defaultValue);
    return true;
}

wxString FakePhotheca::GetConfig(const wxString& key, const wxString& defaultValue) {
    if (!m_store || !CheckConfigKey(key)) return defaultValue;
    // Users other than the Administrator see their own setting first, then the common one, then
    // the default. The Administrator works on the common settings directly.
    if (m_mode == FAKE_SHARED && !IsAdministrator()) {
        if (FakeUser* user = FindUser(m_user)) {
            auto own = user->config.find(key);
            if (own != user->config.end()) return own->second;
        }
    }
    auto it = m_store->config.find(key);
    return it == m_store->config.end() ? defaultValue : it->second;
}

bool FakePhotheca::WriteConfig(const wxString& key, const wxString& value) {
    if (!Need(PERM_WRITE) || !CheckConfigKey(key)) return false;
    if (IsReadOnly()) {
        SetError(PHOTHECA_ERR_FILE_OPEN, "Photheca is read-only: " + m_path);
        return false;
    }
    // Follows the same split as GetConfig: a user's change stays with that user, while one by the
    // Administrator becomes the value for everybody without a setting of their own.
    if (m_mode == FAKE_SHARED && !IsAdministrator()) {
        if (FakeUser* user = FindUser(m_user)) {
            user->config[key] = value;
            return true;
        }
    }
    m_store->config[key] = value;
    return true;
}

bool FakePhotheca::HasConfig(const wxString& key) {
    if (!m_store) return false;
    if (m_mode == FAKE_SHARED && !IsAdministrator())
        if (FakeUser* user = FindUser(m_user))
            if (user->config.count(key) > 0) return true;
    return m_store->config.count(key) > 0;
}

// Clears up after a test: the registered store, the marker file and the images folder beside it. A
// folder set by SetImagePath is not touched. The result tells only whether the marker file is
// gone.
bool DeleteFakePhothecaFiles(const wxString& path) {
    // An object that still has this store open keeps it alive until it closes, but the path can't
    // be opened again without Create.
    Registry().erase(path);
    if (wxFileName::FileExists(path)) wxRemoveFile(path);
    wxFileName name(path);
    const wxString images = name.GetPath() + "/" + name.GetName() + "_images";
    if (wxFileName::DirExists(images)) wxFileName::Rmdir(images, wxPATH_RMDIR_RECURSIVE);
    return !wxFileName::FileExists(path);
}
