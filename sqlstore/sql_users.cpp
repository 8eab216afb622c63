// sqlitePhotheca: users, login, permissions, the login requirement, the image
// folder and the settings stored in the catalog.
//
// User names compare without regard to case (wxString::CmpNoCase, so beyond
// ASCII too) and with trailing white space removed; no two users may have
// names that compare equal, so a login names at most one user. Passwords are
// kept as Argon2id hashes; a clear-text password from an older catalog is
// accepted once and replaced by its hash at that login.
//
// Settings keys: "SYS_" + name for the catalog's own, "USER_" + key for the
// shared user-scoped settings (written by the Administrator), "USER_" + user
// name + key for another user's own; a user reads the shared value of a key
// until it writes its own.
#include "foundation/text_utils.h"
#include "sqlstore/password_hash.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_photheca.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <utility>
#include <vector>

struct sqlitePhotheca::UserRow {
    long id = 0;
    wxString name;
    std::string password;
    int perms = 0;
};

std::vector<sqlitePhotheca::UserRow> sqlitePhotheca::FindUsers(const wxString& name, int* rc) {
    std::vector<UserRow> found;
    SqlRowList rows;
    *rc =
        m_db.Exec("select userid, username, password, perms from user order by userid", {}, &rows);
    if (*rc != SQLRC_OK) return found;
    const wxString wanted = kvTrimRight(name);
    for (const SqlRowMap& row : rows) {
        if (kvTrimRight(row.Get("username")).CmpNoCase(wanted) == 0)
            found.push_back(UserRow{row.GetLong("userid"), row.Get("username"),
                                    row.GetUtf8("password"),
                                    static_cast<int>(row.GetLong("perms"))});
    }
    return found;
}

sqlitePhotheca::UserLookup sqlitePhotheca::LookUpUser(const wxString& name, UserRow* user) {
    int rc = SQLRC_OK;
    std::vector<UserRow> users = FindUsers(name, &rc);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return UserLookup::kFailed;
    }
    // No two users' names compare equal (AddUser refuses it); should a catalog hold two
    // all the same, the name stands for neither.
    if (users.size() != 1) return UserLookup::kMissing;
    *user = std::move(users[0]);
    return UserLookup::kFound;
}

bool sqlitePhotheca::IsAdministrator(const wxString& name) const {
    return kvTrimRight(name).CmpNoCase("Administrator") == 0;
}

bool sqlitePhotheca::SupportsUsers() {
    return true;
}
wxString sqlitePhotheca::GetCurrentUser() {
    return m_currentUser;
}
int sqlitePhotheca::GetCurrentUserPerms() {
    return m_perms;
}

bool sqlitePhotheca::IsLoginRequired() {
    wxString value;
    // A requirement that cannot be read (the error is set) is kept: only a catalog
    // that says so, or says nothing, opens without a login.
    if (!ReadConfigRow("SYS_", "AuthReq", value, "0") && GetLastError() != PHOTHECA_ERR_NONE)
        return true;
    return SqlLeadingNumber(value.utf8_str()) != 0;
}

bool sqlitePhotheca::SetLoginRequired(bool required) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    if (required) {
        UserRow admin;
        const UserLookup lookup = LookUpUser("Administrator", &admin);
        if (lookup == UserLookup::kFailed) return false;
        if (lookup != UserLookup::kFound ||
            sqlpw::Verify(admin.password, "") != sqlpw::Check::kMismatch) {
            SetError(PHOTHECA_ERR_PERMISSION,
                     _("A login cannot be required while the Administrator has no password"));
            return false;
        }
    }
    return WriteSysConfig("AuthReq", required ? "1" : "0");
}

bool sqlitePhotheca::StorePassword(long userId, const wxString& password) {
    std::string hash = sqlpw::Hash(kvTrimRight(password).utf8_string());
    if (hash.empty()) {
        SetError(PHOTHECA_ERR_DATABASE, _("Unable to protect the password"));
        return false;
    }
    int rc = m_db.Exec("update user set password = ? where userid = ?", {hash, userId});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return m_db.Changes() == 1;
}

bool sqlitePhotheca::LoginUser(const wxString& name, const wxString& password) {
    ClearError();
    UserRow user;
    const UserLookup lookup = LookUpUser(name, &user);
    if (lookup == UserLookup::kFailed) return false;
    sqlpw::Check check = sqlpw::Check::kMismatch;
    if (lookup == UserLookup::kFound)
        check = sqlpw::Verify(user.password, kvTrimRight(password).utf8_string());
    if (check == sqlpw::Check::kMismatch) {
        SetError(PHOTHECA_ERR_INVALID_USER,
                 wxString::Format(_("Invalid user '%s'"), kvTrimRight(name)));
        return false;
    }
    if (check == sqlpw::Check::kClearTextMatch) {
        // An older catalog's clear-text password: keep only its hash from now on.
        StorePassword(user.id, password);
        ClearError();
    }
    m_currentUser = name;
    m_perms = user.perms;
    return true;
}

bool sqlitePhotheca::GetUserPerms(const wxString& name, int* perms) {
    UserRow user;
    if (LookUpUser(name, &user) != UserLookup::kFound) return false;
    if (perms != nullptr) *perms = user.perms;
    return true;
}

bool sqlitePhotheca::SetUserPerms(const wxString& name, int perms) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    if (IsAdministrator(name)) perms = PERM_ALL;
    UserRow user;
    if (LookUpUser(name, &user) != UserLookup::kFound) return false;
    const int rc = m_db.Exec("update user set perms = ? where userid = ?", {perms, user.id});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return m_db.Changes() == 1;
}

bool sqlitePhotheca::CurrentUserHasPermission(int mask) {
    return (m_perms & mask) == mask;
}

bool sqlitePhotheca::UserHasPermission(const wxString& name, int mask) {
    int perms = 0;
    if (!GetUserPerms(name, &perms)) return false;
    return (perms & mask) == mask;
}

bool sqlitePhotheca::AddUser(const wxString& name, const wxString& password) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    int rc = SQLRC_OK;
    std::vector<UserRow> users = FindUsers(name, &rc);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    if (!users.empty()) {
        SetError(PHOTHECA_ERR_INVALID_USER,
                 wxString::Format(_("A user named '%s' already exists"), users[0].name));
        return false;
    }
    std::string hash = sqlpw::Hash(kvTrimRight(password).utf8_string());
    if (hash.empty()) {
        SetError(PHOTHECA_ERR_DATABASE, _("Unable to protect the password"));
        return false;
    }
    rc =
        m_db.Exec("insert into user (username, password) values (?, ?)", {kvTrimRight(name), hash});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return m_db.Changes() == 1;
}

bool sqlitePhotheca::RemoveUser(const wxString& name) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    const wxString user = kvTrimRight(name);
    if (IsAdministrator(user)) {
        SetError(PHOTHECA_ERR_PERMISSION, _("The Administrator cannot be removed"));
        return false;
    }
    SqlRowList users;
    int rc = m_db.Exec("select userid, username from user", {}, &users);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    long userId = -1;
    std::vector<wxString> longer;  // other users whose names begin with this one
    for (const SqlRowMap& row : users) {
        wxString other = kvTrimRight(row.Get("username"));
        if (other.CmpNoCase(user) == 0)
            userId = row.GetLong("userid");
        else if (other.length() > user.length() && other.Left(user.length()).CmpNoCase(user) == 0)
            longer.push_back(other);
    }
    if (userId < 0) {
        SetError(PHOTHECA_ERR_INVALID_USER, wxString::Format(_("Invalid user '%s'"), user));
        return false;
    }
    // The user's own settings: keys "USER_" + the name as typed at login + key.
    // A stored key has no separator after the name, so keys that continue with
    // the name of a longer user belong to that user and stay.
    SqlRowList keys;
    rc = m_db.Exec("select configkey from config where configkey like 'USER\\_%' escape '\\'", {},
                   &keys);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    std::vector<wxString> own;
    for (const SqlRowMap& row : keys) {
        wxString rest = row.Get("configkey").Mid(5);
        if (rest.Left(user.length()).CmpNoCase(user) != 0) continue;
        bool other = false;
        for (const wxString& l : longer) other = other || rest.Left(l.length()).CmpNoCase(l) == 0;
        if (!other) own.push_back(row.Get("configkey"));
    }
    rc = m_db.RunNested([&]() {
        int r = SQLRC_OK;
        for (size_t i = 0; r == SQLRC_OK && i < own.size(); ++i)
            r = m_db.Exec("delete from config where configkey = ?", {own[i]});
        return r == SQLRC_OK ? m_db.Exec("delete from user where userid = ?", {userId}) : r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

bool sqlitePhotheca::GetUsers(wxArrayString& names) {
    names.Clear();
    int rc = SQLRC_OK;
    if ((m_perms & PERM_ADMIN) != 0) {
        SqlRowList rows;
        rc = m_db.Exec("select username from user order by username", {}, &rows);
        for (const SqlRowMap& row : rows) names.Add(row.Get("username"));
    } else {
        for (const UserRow& user : FindUsers(m_currentUser, &rc)) names.Add(user.name);
    }
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

bool sqlitePhotheca::CheckUserPassword(const wxString& name, const wxString& password) {
    if (kvTrimRight(name).CmpNoCase(kvTrimRight(m_currentUser)) != 0 &&
        !CheckPermission(PERM_ADMIN))
        return false;
    ClearError();
    UserRow user;
    return LookUpUser(name, &user) == UserLookup::kFound &&
           sqlpw::Verify(user.password, kvTrimRight(password).utf8_string()) !=
               sqlpw::Check::kMismatch;
}

bool sqlitePhotheca::SetUserPassword(const wxString& name, const wxString& password) {
    if (kvTrimRight(name).CmpNoCase(kvTrimRight(m_currentUser)) != 0 &&
        !CheckPermission(PERM_ADMIN))
        return false;
    ClearError();
    UserRow user;
    if (LookUpUser(name, &user) != UserLookup::kFound) return false;
    return StorePassword(user.id, password);
}

// ---- Image folder ----

bool sqlitePhotheca::SupportsImagePath() {
    return true;
}

bool sqlitePhotheca::SetImagePath(const wxString& path) {
    if (!CheckPermission(PERM_ADMIN)) return false;
    if (!path.empty() && (!wxFileName(path).IsAbsolute() || !wxDirExists(path))) {
        SetError(
            PHOTHECA_ERR_IO,
            wxString::Format(_("The image folder '%s' is not an existing absolute folder"), path));
        return false;
    }
    const wxString foreign = ForeignStoredFile(path);
    if (!foreign.empty()) {
        SetError(PHOTHECA_ERR_IO, ptForeignFolderText(path, foreign));
        return false;
    }
    // The folder is marked as this catalog's when it is chosen: from then on
    // its files of the catalog's name are this catalog's (sql_photheca.h,
    // invariant 6).
    if (!path.empty() && ReadFolderClaim(path) != FolderClaim::kOurs && !ClaimFolder(path))
        return false;
    return WriteSysConfig("ImagePath", path);
}

wxString sqlitePhotheca::GetImagePath() {
    wxString path = GetSysConfig("ImagePath", "");
    // Taken as it is written: no variables are expanded, and a folder that is
    // not absolute or does not exist counts as no folder.
    if (path.empty() || !wxFileName(path).IsAbsolute() || !wxDirExists(path)) return wxString();
    return path;
}

// ---- Settings rows ----

bool sqlitePhotheca::ReadConfigRow(const wxString& prefix, const wxString& key, wxString& value,
                                   const wxString& defaultValue) {
    ClearError();
    value = defaultValue;
    SqlRowList rows;
    int rc = m_db.Exec("select value from config where configkey = ?", {prefix + key}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    if (rows.size() != 1) return false;
    value = rows[0].Get("value");
    return true;
}

bool sqlitePhotheca::HasConfigRow(const wxString& prefix, const wxString& key) {
    ClearError();
    SqlRowList rows;
    int rc = m_db.Exec("select configkey from config where configkey = ?", {prefix + key}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return rows.size() == 1;
}

bool sqlitePhotheca::WriteConfigRow(const wxString& prefix, const wxString& key,
                                    const wxString& value) {
    ClearError();
    int rc = m_db.RunNested([&]() -> int {
        int r = m_db.Exec("delete from config where configkey = ?", {prefix + key});
        if (r == SQLRC_OK)
            r = m_db.Exec("insert into config (configkey, value) values (?, ?)",
                          {prefix + key, value});
        return r;
    });
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

wxString sqlitePhotheca::GetSysConfig(const wxString& name, const wxString& defaultValue) {
    wxString value;
    ReadConfigRow("SYS_", name, value, defaultValue);
    return value;
}

bool sqlitePhotheca::WriteSysConfig(const wxString& name, const wxString& value) {
    return WriteConfigRow("SYS_", name, value);
}

wxString sqlitePhotheca::OwnConfigPrefix() const {
    return "USER_" + m_currentUser;
}

bool sqlitePhotheca::UseOwnConfigRow(const wxString& key) {
    return !IsAdministrator(m_currentUser) && HasConfigRow(OwnConfigPrefix(), key);
}

bool sqlitePhotheca::ReadConfigEntry(const wxString& key, wxString& value,
                                     const wxString& defaultValue) {
    value = defaultValue;
    if (!m_db.IsOpen() || !CheckConfigKey(key)) return false;
    ReadConfigRow(UseOwnConfigRow(key) ? OwnConfigPrefix() : wxString("USER_"), key, value,
                  defaultValue);
    return true;
}

wxString sqlitePhotheca::GetConfig(const wxString& key, const wxString& defaultValue) {
    wxString value;
    ReadConfigEntry(key, value, defaultValue);
    return value;
}

bool sqlitePhotheca::WriteConfig(const wxString& key, const wxString& value) {
    if (!CheckPermission(PERM_WRITE) || !CheckConfigKey(key)) return false;
    return WriteConfigRow(IsAdministrator(m_currentUser) ? wxString("USER_") : OwnConfigPrefix(),
                          key, value);
}

bool sqlitePhotheca::HasConfig(const wxString& key) {
    if (!m_db.IsOpen() || !CheckConfigKey(key)) return false;
    return UseOwnConfigRow(key) || HasConfigRow("USER_", key);
}
