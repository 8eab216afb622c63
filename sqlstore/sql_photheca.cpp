// sqlitePhotheca: the catalog file itself: construction, Open, Create, Close,
// the format upgrade, the database-error report, the permission check, pack,
// the image count and the removal of a catalog's files.
#include "sqlstore/sql_photheca.h"

#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_image_set.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

wxIMPLEMENT_DYNAMIC_CLASS(sqlitePhotheca, ptPhotheca);

namespace {

// Whether the file starts with the header of an SQLite 2 database.
bool IsSqlite2File(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    char head[sizeof sqlformat::kSqlite2Header - 1] = {0};
    in.read(head, sizeof head);
    return in.gcount() == static_cast<std::streamsize>(sizeof head) &&
           std::memcmp(head, sqlformat::kSqlite2Header, sizeof head) == 0;
}

}  // namespace

sqlitePhotheca::sqlitePhotheca() : ptPhotheca(nullptr) {
    ResetState();
}

sqlitePhotheca::sqlitePhotheca(WordFilter* filter) : ptPhotheca(filter) {
    ResetState();
}

sqlitePhotheca::~sqlitePhotheca() {
    Close();
}

void sqlitePhotheca::SetInitialAdministratorPassword(const wxString& password) {
    m_initialAdminPassword = password;
}

void sqlitePhotheca::ResetState() {
    m_perms = 0;
    m_open = false;
    m_tempCounter = 0;
    ForgetCustomFieldDefs();
}

void sqlitePhotheca::ReportDbError(int rc) {
    const wxString& text = m_db.Message();
    if (!text.empty())
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("(%d) - %s", rc, text));
    else
        SetError(PHOTHECA_ERR_DATABASE, wxString::Format("database error %d", rc));
}

bool sqlitePhotheca::Missing(const wxString& what) {
    SetError(PHOTHECA_ERR_DATABASE, what + " in " + m_fileName);
    return false;
}

bool sqlitePhotheca::CheckPermission(int mask) {
    ClearError();
    if ((m_perms & mask) == mask) return true;
    SetError(PHOTHECA_ERR_PERMISSION, _("Permission denied"));
    return false;
}

bool sqlitePhotheca::BeginTransaction() {
    if (!m_db.IsOpen()) return false;
    const int rc = m_db.BeginNested();
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    m_removalMarks.push_back({m_pendingRemovals.size(), m_pendingSwaps.size()});
    return true;
}

bool sqlitePhotheca::CommitTransaction() {
    if (!m_db.IsOpen()) return false;
    const int depth = m_db.Depth();
    int rc = m_db.CommitNested();
    if (rc != SQLRC_OK) ReportDbError(rc);
    if (!m_removalMarks.empty() && depth > 0) m_removalMarks.pop_back();
    if (m_db.Depth() > 0) {
        // A released level's writes (the journal's number among them) now
        // belong to the level around it.
        if (rc == SQLRC_OK && m_journalDepth > m_db.Depth()) m_journalDepth = m_db.Depth();
        return rc == SQLRC_OK;
    }
    // A failed inner release undoes nothing; a failed final commit everything,
    // the files swapped in by its changes too.
    if (rc != SQLRC_OK) UndoSwaps(0);
    m_pendingSwaps.clear();
    std::vector<wxString> files;
    files.swap(m_pendingRemovals);
    if (rc == SQLRC_OK) RemoveWhenCommitted(files);
    // The folder is in line with the records: the journal has done its work.
    EndFolderJournal();
    return rc == SQLRC_OK;
}

bool sqlitePhotheca::RollbackTransaction() {
    if (!m_db.IsOpen() || m_db.Depth() == 0) return false;
    const int rc = m_db.RollbackNested();
    if (rc != SQLRC_OK) ReportDbError(rc);
    // Files queued for removal by the undone changes stay: their entries are
    // back, and so are the files their stores replaced.
    if (!m_removalMarks.empty()) {
        if (m_removalMarks.back().removals < m_pendingRemovals.size())
            m_pendingRemovals.resize(m_removalMarks.back().removals);
        UndoSwaps(m_removalMarks.back().swaps);
        m_removalMarks.pop_back();
    }
    if (m_db.Depth() == 0 || m_journalDepth > m_db.Depth()) {
        // The journal's number is undone with the level that wrote it, and
        // with it every change of the folder the journal named.
        if (m_db.Depth() == 0) {
            UndoSwaps(0);
            m_pendingRemovals.clear();
        }
        EndFolderJournal();
    } else if (m_journalChange != 0) {
        // The journal names what is still pending: a removal undone here
        // must not happen if the rest commits and a kill follows.
        const int code = GetLastError();
        const wxString text = GetLastErrorText();
        WriteFolderJournal(m_journalFolder, nullptr);
        SetError(code, text);
    }
    return rc == SQLRC_OK;
}

bool sqlitePhotheca::FailOpen(const wxString& reason) {
    DetachImageSets();
    m_db.Close();
    ResetState();
    wxString text = wxString::Format(_("Unable to open %s"), m_fileName);
    if (!reason.empty()) text += ": " + reason;
    SetError(PHOTHECA_ERR_FILE_OPEN, text);
    return false;
}

bool sqlitePhotheca::ReadOpenSetting(const char* name, wxString& value) {
    return ReadConfigRow("SYS_", name, value, wxString()) || GetLastError() == PHOTHECA_ERR_NONE;
}

void sqlitePhotheca::ConfigureConnection() {
    int timeout = sqlformat::kBusyTimeoutMs;
    sqlSetOption(m_db.Connection(), SQLOPT_BUSY_TIMEOUT, &timeout, sizeof timeout);
    // Result tables and the sorts over them stay in memory: a set of a million ids
    // overflows the default page cache of the temporary database, which then goes
    // to a file on disk and makes every sort of a large set wait on it.
    m_db.Exec("pragma temp_store = memory");
}

bool sqlitePhotheca::Open(const wxString& path) {
    Close();
    ClearError();
    m_fileName = path;
    // The engine would create an empty database for a missing path.
    if (!wxFileName::FileExists(path)) return FailOpen(wxString());
    if (IsSqlite2File(path))
        return FailOpen(
            _("this Photheca was written by an older database engine (SQLite 2) "
              "and cannot be opened"));
    if (m_db.Open(path, SQLMODE_READWRITE) != SQLRC_OK) return FailOpen(m_db.Message());
    ConfigureConnection();

    SqlRowList rows;
    int rc = m_db.Exec("select name from sqlite_master where type='table'", {}, &rows);
    if (rc != SQLRC_OK) return FailOpen(m_db.Message());
    for (const char* table : sqlformat::kTables) {
        bool found = false;
        for (const SqlRowMap& row : rows) found = found || row.GetUtf8("name") == table;
        if (!found)
            return FailOpen(wxString::Format(
                _("the file is an SQLite database but not a Photheca (it has no table '%s')"),
                table));
    }

    // The catalog's own settings decide how it is read and who may read it: one that
    // cannot be read (a damaged page) fails the open; only a missing one takes its
    // default.
    wxString version, thumbWidth, thumbHeight, loginRequired;
    if (!ReadOpenSetting("Version", version) || !ReadOpenSetting("ThumbWidth", thumbWidth) ||
        !ReadOpenSetting("ThumbHeight", thumbHeight) || !ReadOpenSetting("AuthReq", loginRequired))
        return FailOpen(m_db.Message());
    m_version = static_cast<int>(SqlLeadingNumber(version.utf8_str()));
    if (m_version == 1) UpgradeFromVersion1();  // a failure leaves version 1 and goes on
    if (m_version > sqlformat::kVersion) {
        Close();
        SetError(PHOTHECA_ERR_FILE_OPEN, "Unrecognized version");
        return false;
    }
    // Without it every FindImage reads the whole table; a file that cannot be written
    // (or is busy) is searched without it.
    SqlRowList indexes;
    if (m_db.Exec("select name from sqlite_master where type = 'index' and name = 'imageinfo1'", {},
                  &indexes) == SQLRC_OK &&
        indexes.empty())
        m_db.Exec(sqlformat::kFileNameIndex);
    m_thumbWidth = static_cast<int>(SqlLeadingNumber(thumbWidth.utf8_str()));
    m_thumbHeight = static_cast<int>(SqlLeadingNumber(thumbHeight.utf8_str()));
    // A change of the image folder that a kill cut short is settled before
    // anything reads the folder.
    if (!OpenImageFolder()) {
        const wxString reason = GetLastErrorText();
        return FailOpen(reason);
    }
    m_open = true;
    if (SqlLeadingNumber(loginRequired.utf8_str()) == 0) {
        m_currentUser = "Administrator";
        m_perms = PERM_ALL;
    }
    return true;
}

bool sqlitePhotheca::UpgradeFromVersion1() {
    int rc = m_db.BeginNested();
    for (size_t i = 0; rc == SQLRC_OK && i < sqlformat::kUpgradeFrom1Count; ++i)
        rc = m_db.Exec(sqlformat::kUpgradeFrom1[i]);
    if (rc == SQLRC_OK && !WriteSysConfig("Version", wxString::Format("%d", sqlformat::kVersion)))
        rc = SQLRC_ERROR;
    if (rc != SQLRC_OK) {
        wxString message = m_db.Message();
        int depth = m_db.Depth();
        m_db.RollbackNested();
        if (depth > 0) {
            // Report the failing step, not the rollback.
            SetError(PHOTHECA_ERR_DATABASE, message.empty()
                                                ? wxString::Format("database error %d", rc)
                                                : wxString::Format("(%d) - %s", rc, message));
        } else {
            ReportDbError(rc);
        }
        return false;
    }
    rc = m_db.CommitNested();
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    m_version = sqlformat::kVersion;
    return true;
}

bool sqlitePhotheca::Close() {
    DetachImageSets();
    m_db.Close();
    // The open transaction was rolled back: its files are put back, none removed.
    UndoSwaps(0);
    m_pendingRemovals.clear();
    EndFolderJournal();
    m_removalMarks.clear();
    ResetState();
    return true;
}

bool sqlitePhotheca::Create(const wxString& path) {
    Close();
    ClearError();
    m_thumbWidth = sqlformat::kThumbSize;
    m_thumbHeight = sqlformat::kThumbSize;
    m_fileName = path;
    // A journal left beside an old file would be played into the new one.
    DeleteSqlitePhothecaFiles(path);
    if (m_db.Open(path, SQLMODE_CREATE) != SQLRC_OK) {
        wxString reason = m_db.Message();
        DeleteSqlitePhothecaFiles(path);
        SetError(PHOTHECA_ERR_FILE_OPEN, wxString::Format(_("Unable to create %s"), path) +
                                             (reason.empty() ? wxString() : ": " + reason));
        return false;
    }
    ConfigureConnection();
    // Before the first table: a stored picture is a few megabytes of overflow
    // pages, and larger pages write it in a sixteenth of the calls.
    m_db.Exec(("pragma page_size = " + std::to_string(sqlformat::kPageBytes)).c_str());

    // Everything of a new file is written in one transaction, so a failure
    // leaves no half-made Photheca behind.
    int rc = m_db.BeginNested();
    for (size_t i = 0; rc == SQLRC_OK && i < sqlformat::kCreateStatementCount; ++i)
        rc = m_db.Exec(sqlformat::kCreateStatements[i]);
    bool ok = rc == SQLRC_OK;
    if (!ok) ReportDbError(rc);
    ok = ok && WriteSysConfig("AuthReq", "0") &&
         WriteSysConfig("ThumbWidth", wxString::Format("%d", m_thumbWidth)) &&
         WriteSysConfig("ThumbHeight", wxString::Format("%d", m_thumbHeight)) &&
         WriteSysConfig("Version", wxString::Format("%d", sqlformat::kVersion));
    if (ok) {
        m_version = sqlformat::kVersion;
        m_currentUser = "Administrator";
        m_perms = PERM_ALL;
        m_open = true;
        ok = AddUser("Administrator", m_initialAdminPassword) &&
             SetUserPerms("Administrator", PERM_ALL) && AddDefaultEntries();
    }
    if (ok) {
        rc = m_db.CommitNested();
        ok = rc == SQLRC_OK;
        if (!ok) ReportDbError(rc);
    }
    if (!ok) {
        int code = GetLastError();
        wxString text = GetLastErrorText();
        m_db.RollbackNested();
        Close();
        DeleteSqlitePhothecaFiles(path);
        SetError(code != PHOTHECA_ERR_NONE ? code : PHOTHECA_ERR_DATABASE, text);
        return false;
    }
    return true;
}

bool sqlitePhotheca::AddDefaultEntries() {
    std::unique_ptr<ptImageInfo> info(
        CreateImageInfo(0, wxString(), wxString(), wxString(), 0, 0, 0, 0, 0, StartupDateTime(),
                        StartupDateTime(), StartupDateTime(), StartupDateTime(), nullptr, nullptr));
    auto date = [](const wxDateTime& d) {
        return d.IsValid() ? d.Format(sqlformat::kDateFormat) : wxString();
    };
    const char* type = ImageTypeName(info->GetImageType());
    int rc = m_db.Exec(
        "insert into imageinfo (imageid, filename, path, volume, type, width, height, datasize, "
        "icdate, imdate, ecdate, emdate, thumbrot) values (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {info->GetFilename(), info->GetPath(), info->GetVolume(), type != nullptr ? type : "",
         info->GetWidth(), info->GetHeight(), info->GetDataSize(), date(info->GetImageCreateDate()),
         date(info->GetImageModDate()), date(info->GetEntryCreateDate()),
         date(info->GetEntryModDate()), wxString::Format("%d", info->GetThumbRotation() & 3)});
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    for (int row = 0; DefaultCustomFields[row].name != nullptr; ++row) {
        if (AddCustomField(DefaultCustomFieldName(row), DefaultCustomFieldRType(row),
                           DefaultCustomFields[row].type, row, DefaultCustomFields[row].id) < 0)
            return false;
    }
    m_open = true;
    return true;
}

bool sqlitePhotheca::IsReadOnly() {
    if (m_fileName.empty() || !wxFileName::IsFileWritable(m_fileName)) return true;
    return (m_perms & PERM_WRITE) == 0;
}

bool sqlitePhotheca::IsMultiUser() {
    return true;
}

bool sqlitePhotheca::CanPack() {
    return true;
}

bool sqlitePhotheca::Pack(int) {
    if (!CheckPermission(PERM_WRITE)) return false;
    if (m_db.Depth() > 0) {
        SetError(PHOTHECA_ERR_DATABASE,
                 _("The Photheca cannot be packed while a change is in progress"));
        return false;
    }
    wxBusyCursor busy;
    int rc = m_db.Exec("vacuum");
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return false;
    }
    return true;
}

bool sqlitePhotheca::CanRepair() {
    return true;
}
bool sqlitePhotheca::Repair() {
    return true;
}
bool sqlitePhotheca::CanRebuildIndexes() {
    return false;
}
bool sqlitePhotheca::RebuildIndexes() {
    return true;
}
wxString sqlitePhotheca::GetFileName() {
    return m_fileName;
}

long sqlitePhotheca::GetImageCount() {
    ClearError();
    SqlRowList rows;
    // A count without a condition is read from the smallest index (the file names'),
    // not from the rows of the whole table; the entry of id 0 is taken off after.
    int rc = m_db.Exec(
        "select (select count(*) from imageinfo) - "
        "exists (select 1 from imageinfo where imageid = 0) as c",
        {}, &rows);
    if (rc != SQLRC_OK) {
        ReportDbError(rc);
        return -1;
    }
    if (rows.size() != 1) {
        SetError(PHOTHECA_ERR_DATABASE, _("The image count gave no row"));
        return -1;
    }
    return rows[0].GetLong("c");
}

bool DeleteSqlitePhothecaFiles(const wxString& path, wxArrayString* notRemoved) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const wxString file = path + suffix;
        if (!wxFileName::Exists(file, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) continue;
        wxLogNull quiet;
        if (!wxRemoveFile(file) && notRemoved != nullptr) notRemoved->Add(file);
    }
    return true;
}
