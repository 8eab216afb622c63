// xbPhotheca: files, lifecycle, text conversion, settings and the image-id counter.
// See xb_photheca.h.
#include "catalog/xb_photheca.h"

#include "catalog/xb_photheca_internal.h"
#include "catalog/xbase/dbf.h"
#include "catalog/xbase/ndx.h"
#include "foundation/stream_utils.h"

#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <unistd.h>

wxIMPLEMENT_DYNAMIC_CLASS(xbPhotheca, ptPhotheca);
wxIMPLEMENT_DYNAMIC_CLASS(xbImageInfo, ptImageInfo);

namespace {

// The Windows-1252 converter of catalogs without "Encoding" = "UTF-8", made once: a
// converter is costly to set up and every text of a record passes through it.
const wxCSConv& Cp1252() {
    static const wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

// One environment for every table of every Photheca of the process.
xbXBase& Environment() {
    static xbXBase env;
    return env;
}

struct IndexSpec {
    const char* key;
    bool unique;
};

struct TableSpec {
    const char* name;
    std::vector<xbSchema> fields;
    std::vector<IndexSpec> indexes;
};

const std::vector<TableSpec>& Tables() {
    static const std::vector<TableSpec> tables = {
        {"imageinfo",
         {{"IMAGEID", 'C', 10, 0},
          {"FILENAME", 'C', 50, 0},
          {"PATH", 'C', 254, 0},
          {"VOLUME", 'C', 254, 0},
          {"TYPE", 'C', 5, 0},
          {"WIDTH", 'C', 10, 0},
          {"HEIGHT", 'C', 10, 0},
          {"DATASIZE", 'C', 10, 0},
          {"ICDATE", 'C', 14, 0},
          {"IMDATE", 'C', 14, 0},
          {"ECDATE", 'C', 14, 0},
          {"EMDATE", 'C', 14, 0},
          {"THUMBROT", 'C', 1, 0},
          {"", 0, 0, 0}},
         {{"IMAGEID", true}, {"FILENAME", false}}},
        {"fulltext",
         {{"WORD", 'C', 30, 0}, {"IMAGEID", 'C', 10, 0}, {"", 0, 0, 0}},
         {{"WORD", false}, {"IMAGEID", false}, {"WORD+IMAGEID", true}}},
        {"attr",
         {{"ATTRID", 'C', 10, 0},
          {"DESC", 'C', 100, 0},
          {"RTYPE", 'C', 100, 0},
          {"TYPE", 'C', 2, 0},
          {"ORDER", 'C', 3, 0},
          {"", 0, 0, 0}},
         {{"ATTRID", true}, {"ORDER+LEFT(DESC,20)", false}}},
        {"attrvalue",
         {{"ATTRID", 'C', 10, 0},
          {"IMAGEID", 'C', 10, 0},
          {"VALUE", 'C', 100, 0},
          {"MEMO", 'M', 10, 0},
          {"", 0, 0, 0}},
         {{"ATTRID+IMAGEID", true}, {"IMAGEID", false}, {"ATTRID+LEFT(VALUE,20)", false}}},
        {"attrstring",
         {{"ATTRID", 'C', 10, 0}, {"STRING", 'C', 100, 0}, {"", 0, 0, 0}},
         {{"ATTRID", false}}},
        {"catdef",
         {{"CATID", 'C', 10, 0}, {"DESC", 'C', 100, 0}, {"", 0, 0, 0}},
         {{"CATID", true}}},
        {"category",
         {{"CATID", 'C', 10, 0}, {"IMAGEID", 'C', 10, 0}, {"", 0, 0, 0}},
         {{"CATID", false}, {"IMAGEID+CATID", true}}},
        {"query", {{"DESC", 'C', 100, 0}, {"QUERY", 'M', 10, 0}, {"", 0, 0, 0}}, {{"DESC", false}}},
        {"id", {{"ID", 'C', 10, 0}, {"", 0, 0, 0}}, {}},
    };
    return tables;
}

constexpr int kNodeSize = 4096;

// dBASE's language driver id of Windows-1252 ("Windows ANSI").
constexpr std::uint8_t kLanguageDriverWindows1252 = 0x03;

// Writes "<table>.cpg" holding "UTF-8" unless it already says so. A catalog that
// cannot be written (read-only media) simply goes without it. A new catalog (`exact`)
// writes its own name; an open one the file it found (see Open), which may be spelt
// in other letter cases.
void WriteCodePageFile(const std::string& table, bool exact) {
    std::string ambiguity;
    const std::string file =
        exact ? table + ".cpg" : xbExistingFileName(table + ".cpg", &ambiguity);
    if (!ambiguity.empty()) return;
    if (FILE* in = std::fopen(file.c_str(), "rb")) {
        char text[8] = {};
        const std::size_t n = std::fread(text, 1, sizeof text, in);
        std::fclose(in);
        if (n == 5 && std::memcmp(text, "UTF-8", 5) == 0) return;
    }
    // Replaced whole: a full disk leaves the old file, never an emptied one.
    const wxFileName target(wxString(file.c_str(), wxConvFile));
    kvFileReplacer out(target.GetFullPath(),
                       target.GetPath() + "/" + xbphotheca::kPendingPrefix + target.GetFullName());
    if (out.Write("UTF-8", 5)) out.Commit();
}

// What a table's ".cpg" file says, trimmed; empty when there is none.
std::string CodePageOf(const std::string& table) {
    std::string text;
    if (FILE* in = std::fopen(xbExistingFileName(table + ".cpg").c_str(), "rb")) {
        char buffer[64] = {};
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        std::fclose(in);
        text.assign(buffer, n);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// The number of pairs at each end of an index that every open checks against the table.
constexpr int kIndexSamplePairs = 8;

// The byte widths of a new UTF-8 catalog's text fields: a limit the program states in
// characters (a 50-character file name, a 100-character value) is stored in up to four
// bytes per character, within the format's 254-byte maximum. Windows-1252 catalogs
// keep one byte per character.
std::vector<xbSchema> Utf8Fields(const std::vector<xbSchema>& fields) {
    static const char* const widened[] = {"FILENAME", "WORD", "DESC", "VALUE", "STRING"};
    std::vector<xbSchema> out = fields;
    for (xbSchema& f : out) {
        if (f.Type != 'C') continue;
        for (const char* name : widened)
            if (std::strcmp(f.FieldName, name) == 0) f.FieldLen = std::min(254, f.FieldLen * 4);
    }
    return out;
}

// Paths of the Photheca objects of this process that are open (for Create's refusal).
std::multiset<wxString>& OpenPaths() {
    static std::multiset<wxString> paths;
    return paths;
}

wxString Normalized(const wxString& path) {
    wxFileName fn(path);
    fn.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return fn.GetFullPath();
}

// The table prefix of a settings file: its folder, "/", its name without extension, "_".
std::string PrefixOf(const wxString& path) {
    wxFileName fn(path);
    wxString prefix = fn.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + fn.GetName() + "_";
    return std::string(prefix.fn_str());
}

// Every ordinary file of a folder with a catalog file name, and the hidden leftovers of
// files being written.
wxArrayString CatalogFilesIn(const wxString& folder) {
    wxArrayString files;
    wxDir dir;
    if (!wxDir::Exists(folder) || !dir.Open(folder)) return files;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (xbphotheca::IsCatalogFileName(name.utf8_string()) ||
            name.StartsWith(xbphotheca::kPendingPrefix))
            files.Add(folder + "/" + name);
    return files;
}

// The names, without the two folders, that the set of the settings file `path` gives
// its files, exactly as the program writes them: the settings file, the journal of a
// change cut short and its hidden leftover, and for each table its table, memo, code
// page and index files, the code page file's hidden leftover and what a pack cut short
// leaves.
std::vector<wxString> SetFileNames(const wxString& path) {
    const wxString prefix = wxString(PrefixOf(path).c_str(), wxConvFile);
    const wxString folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    std::vector<wxString> names = {path, prefix + "entry.journal"};
    names.push_back(folder + xbphotheca::kPendingPrefix + wxFileName(names.back()).GetFullName());
    for (const TableSpec& spec : Tables()) {
        const wxString base = prefix + spec.name;
        for (const char* ext : {".dbf", ".dbt", ".cpg", ".dbf.pack", ".dbt.pack", ".pack.journal",
                                ".pack.journal.tmp"})
            names.push_back(base + ext);
        names.push_back(folder + xbphotheca::kPendingPrefix + wxFileName(base).GetFullName() +
                        ".cpg");
        for (size_t n = 0; n < spec.indexes.size(); ++n)
            names.push_back(base + wxString::Format("%d.ndx", static_cast<int>(n)));
    }
    return names;
}

// Whether something (a link too) is at `file` under exactly that name.
bool IsThere(const wxString& file) {
    return wxFileName::Exists(file, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

// Another settings file of a folder: its name and its table prefix.
struct OtherSettings {
    wxString name;
    std::string prefix;
};

// The other settings files of the folder of `path` whose names differ from its name in
// letter case only (photos.phb or Photos.PHB beside Photos.phb). Each opens the files of
// its set under names that may be spelt as those of `path` (see Open), which may so be
// its own.
std::vector<OtherSettings> OtherSettingsFiles(const wxString& path) {
    std::vector<OtherSettings> others;
    const wxFileName own(path);
    wxDir dir;
    if (!wxDir::Exists(own.GetPath()) || !dir.Open(own.GetPath())) return others;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const wxFileName other(own.GetPath(), name);
        if (name != own.GetFullName() && other.GetExt().IsSameAs("phb", false) &&
            other.GetName().IsSameAs(own.GetName(), false))
            others.push_back({name, PrefixOf(other.GetFullPath())});
    }
    return others;
}

// The other settings file (of `others`) that takes `file` as its file of `part` (the
// name after a set's prefix, "imageinfo.dbf"): the one whose own name for it is `file`,
// or is spelt so that its open finds `file` (xbExistingFileName). Empty when none does.
wxString OwnerAmong(const std::vector<OtherSettings>& others, const std::string& part,
                    const std::string& file) {
    // The one whose own exact name it is takes it before any that finds it
    // only by another letter case (a third settings file, PHOTOS.phb beside
    // photos.phb and Photos.phb, would otherwise be named for Photos' file).
    for (const OtherSettings& other : others)
        if (other.prefix + part == file) return other.name;
    for (const OtherSettings& other : others)
        if (xbExistingFileName(other.prefix + part) == file) return other.name;
    return wxString();
}

// What the set of `path` has on disk under its own exact names, and which of those
// another settings file of the folder takes as its own (with that file's name).
struct SetOnDisk {
    std::vector<wxString> files;    // settings, tables, journals... (SetFileNames)
    std::vector<wxString> folders;  // the images and thumbnails folders
    std::vector<std::pair<wxString, wxString>> others;  // a file or folder and its owner
};

SetOnDisk FindSetOnDisk(const wxString& path) {
    SetOnDisk set;
    const std::string prefix = PrefixOf(path);
    const std::vector<OtherSettings> others = OtherSettingsFiles(path);
    auto take = [&](const wxString& name, std::vector<wxString>& into) {
        if (!IsThere(name)) return;
        const std::string file(name.fn_str());
        const bool prefixed = file.compare(0, prefix.size(), prefix) == 0;
        const wxString owner = name == path || !prefixed
                                   ? wxString()
                                   : OwnerAmong(others, file.substr(prefix.size()), file);
        if (owner.empty())
            into.push_back(name);
        else
            set.others.emplace_back(name, owner);
    };
    for (const wxString& name : SetFileNames(path)) take(name, set.files);
    for (const char* which : {"images", "thumbnails"}) {
        const wxString folder = wxString(prefix.c_str(), wxConvFile) + which;
        if (wxDir::Exists(folder)) take(folder, set.folders);
    }
    return set;
}

// What the open of the set of `path` must not take as its own: a file or folder that
// the open looks up under a name of the set (see Open) and finds only under another
// letter case, under a name that another settings file of the folder takes as its own
// (Photos.phb's tables beside a photos.phb that lost its own). Empty when there is none;
// otherwise the refusal, in the words a missing file of the set gets, with the owner.
wxString RefusalOfOthersFile(const wxString& path) {
    const std::vector<OtherSettings> others = OtherSettingsFiles(path);
    if (others.empty()) return wxString();
    const std::string prefix = PrefixOf(path);
    // Each name after the prefix, with the name the open says it cannot open.
    std::vector<std::pair<std::string, std::string>> lookedUp;
    for (const TableSpec& spec : Tables()) {
        const std::string table = spec.name;
        for (const char* ext : {".dbf", ".dbt", ".cpg"}) lookedUp.emplace_back(table + ext, table);
        for (size_t n = 0; n < spec.indexes.size(); ++n)
            lookedUp.emplace_back(table + std::to_string(n) + ".ndx", table + std::to_string(n));
    }
    for (const char* which : {"images", "thumbnails"}) lookedUp.emplace_back(which, which);
    auto text = [](const std::string& bytes) { return wxString(bytes.c_str(), wxConvFile); };
    for (const auto& name : lookedUp) {
        const std::string own = prefix + name.first;
        const std::string found = xbExistingFileName(own);
        if (found == own) continue;
        const wxString owner = OwnerAmong(others, name.first, found);
        if (owner.empty()) continue;
        return "Unable to open " + text(prefix + name.second) + "\n" +
               wxFileName(text(own)).GetFullName() + " is missing; " +
               wxFileName(text(found)).GetFullName() + " belongs to " + owner +
               ", another Photheca in this folder";
    }
    return wxString();
}

// Removes `file` itself (a link, never what it names) when it is there; adds it to
// `notRemoved` (when given) when it is still there after its removal was tried.
void RemoveSetFile(const wxString& file, wxArrayString* notRemoved) {
    if (!IsThere(file)) return;
    wxLogNull quiet;
    if (!wxRemoveFile(file) && notRemoved != nullptr) notRemoved->Add(file);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and state

xbPhotheca::xbPhotheca() : ptPhotheca(nullptr) {}

xbPhotheca::xbPhotheca(WordFilter* filter) : ptPhotheca(filter) {}

xbPhotheca::~xbPhotheca() {
    Close();
}

std::string xbPhotheca::TableName(int table) const {
    return m_prefix + Tables()[table].name;
}

xbNdx* xbPhotheca::Index(int table, int n) const {
    return m_indexes[table][static_cast<size_t>(n)].get();
}

wxString xbPhotheca::FolderName(const char* which) const {
    auto found = m_foundFolders.find(which);
    if (found != m_foundFolders.end()) return found->second;
    return wxString(m_prefix.c_str(), wxConvFile) + which;
}

wxString xbPhotheca::GetFileName() {
    return m_fileName;
}

bool xbPhotheca::IsReadOnly() {
    return m_fileName.empty() || ::access(m_fileName.fn_str(), W_OK) != 0;
}

// ---------------------------------------------------------------------------------------
// Text

std::string xbPhotheca::ToBytes(const wxString& text) const {
    if (text.empty()) return std::string();
    if (m_utf8) {
        wxScopedCharBuffer b = text.utf8_str();
        return std::string(b.data(), b.length());
    }
    const wxCSConv& cp1252 = Cp1252();
    wxCharBuffer whole = text.mb_str(cp1252);
    if (whole.length() > 0) return std::string(whole.data(), whole.length());
    // A character Windows-1252 has no byte for: "?" in its place, the rest kept.
    std::string out;
    for (wxUniChar c : text) {
        wxCharBuffer one = wxString(c).mb_str(cp1252);
        out += one.length() > 0 ? std::string(one.data(), one.length()) : std::string("?");
    }
    return out;
}

wxString xbPhotheca::FromBytes(std::string_view bytes) const {
    if (bytes.empty()) return wxString();
    if (m_utf8) {
        wxString s = wxString::FromUTF8(bytes.data(), bytes.size());
        if (!s.empty()) return s;
    }
    wxString s(bytes.data(), Cp1252(), bytes.size());
    if (s.empty()) s = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return s;
}

std::size_t xbPhotheca::FieldWidth(int table, const char* field) const {
    const xbDbf* t = Table(table);
    if (t == nullptr) return 0;
    const int width = t->GetFieldLen(t->GetFieldNo(field));
    return width > 0 ? static_cast<std::size_t>(width) : 0;
}

std::string xbPhotheca::KeyText(const wxString& text, std::size_t width) const {
    std::string bytes = ToBytes(text);
    if (bytes.size() > width) {
        std::size_t cut = width;
        if (m_utf8)
            while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) --cut;
        bytes.resize(cut);
    }
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

void xbPhotheca::PutText(xbDbf* table, const char* field, const wxString& text) {
    const int no = table->GetFieldNo(field);
    const std::size_t width = static_cast<std::size_t>(table->GetFieldLen(no));
    // Trailing blanks carry nothing in a blank-padded column, so only the text
    // before them has to fit.
    wxString trimmed = text;
    trimmed.Trim(true);
    std::string bytes = ToBytes(trimmed);
    if (bytes.size() > width) {
        std::string cut = KeyText(trimmed, width);
        wxLogWarning("The text for %s in %s was longer than its %d bytes and was cut: \"%s\"",
                     field, wxString(table->GetName().c_str(), wxConvFile), static_cast<int>(width),
                     text);
        bytes = cut;
    }
    table->PutField(no, bytes);
}

bool xbPhotheca::FieldTextFits(int fieldIndex, const wxString& text, int* byteLimit) {
    if (byteLimit != nullptr) *byteLimit = -1;
    int table = XB_TABLE_IMAGEINFO;
    const char* field = nullptr;
    switch (fieldIndex) {
        case FIELD_FILENAME:
            field = "FILENAME";
            break;
        case FIELD_PATH:
            field = "PATH";
            break;
        case FIELD_VOLUME:
            field = "VOLUME";
            break;
        default:
            if (fieldIndex < CUSTOM_FIELD_INDEX_BASE) return true;
            if (GetCustomFieldType(fieldIndex - CUSTOM_FIELD_INDEX_BASE) == CUSTOM_FIELD_MEMO)
                return true;
            table = XB_TABLE_ATTRVALUE;
            field = "VALUE";
    }
    xbDbf* t = Table(table);
    if (t == nullptr) return true;
    const int width = t->GetFieldLen(t->GetFieldNo(field));
    if (byteLimit != nullptr) *byteLimit = width;
    wxString trimmed = text;
    trimmed.Trim(true);
    return ToBytes(trimmed).size() <= static_cast<std::size_t>(width);
}

wxString xbPhotheca::GetText(xbDbf* table, const char* field) const {
    return FromBytes(table->FieldView(table->GetFieldNo(field)));
}

wxString xbPhotheca::GetTrimmedText(xbDbf* table, const char* field) const {
    // Blanks convert to blanks in both encodings, which Trim removes anyway.
    wxString text = FromBytes(xbphotheca::WithoutFill(table->FieldView(table->GetFieldNo(field))));
    text.Trim(true);
    return text;
}

long xbPhotheca::GetNumber(xbDbf* table, const char* field) {
    return NumberOf(table->FieldView(table->GetFieldNo(field)));
}

long xbPhotheca::NumberOf(std::string_view bytes) {
    // strtol needs the end of the field marked: copied, as the buffer runs on into the
    // next field. Fields are at most 254 bytes.
    char text[256];
    const std::size_t n = std::min(bytes.size(), sizeof text - 1);
    // A field the header lacks comes as an empty view without a buffer.
    if (n != 0) std::memcpy(text, bytes.data(), n);
    text[n] = '\0';
    return std::strtol(text, nullptr, 10);
}

wxString xbPhotheca::EngineDetail(int rc) {
    // The environment keeps the engine's message of its last failure. It belongs to
    // this failure only when the codes agree (a code the storage made up itself, or an
    // ordinary answer such as "key not found", has none); once quoted it is forgotten,
    // so a later failure without a message of its own does not borrow it.
    xbXBase& env = Environment();
    wxString detail;
    if (rc != XB_NO_ERROR && env.GetLastErrorCode() == rc && !env.GetLastErrorText().empty())
        detail = "\n" + wxString(env.GetLastErrorText().c_str(), wxConvFile);
    env.ClearLastError();
    return detail;
}

const xbNdx* xbPhotheca::FailedIndex(int rc) const {
    // The engine names the index file whose node it could not use.
    xbXBase& env = Environment();
    if ((rc != XB_INVALID_NODELINK && rc != XB_INVALID_NODE_NO) || env.GetLastErrorCode() != rc)
        return nullptr;
    const std::string& text = env.GetLastErrorText();
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        for (const auto& index : m_indexes[t]) {
            const std::string name = index->GetName();
            const std::string file = name.substr(name.find_last_of('/') + 1) + ".ndx";
            if (text.find(file) != std::string::npos) return index.get();
        }
    }
    return nullptr;
}

bool xbPhotheca::EngineError(int rc) {
    // A damaged index gets its one message, whichever road met it.
    if (const xbNdx* index = FailedIndex(rc)) return DamagedIndex(index, rc);
    SetError(PHOTHECA_ERR_DATABASE, wxString::Format("Xbase error %d - ", rc) +
                                        xbXBase::GetErrorMessage(rc) + EngineDetail(rc));
    return false;
}

bool xbPhotheca::FileOpenError(const std::string& name, int rc, bool withCode) {
    wxString text = "Unable to open " + wxString(name.c_str(), wxConvFile);
    if (withCode) text += wxString::Format(" (%d)", rc);
    const std::string& detail = Environment().GetLastErrorText();
    if (!detail.empty()) text += "\n" + wxString(detail.c_str(), wxConvFile);
    Environment().ClearLastError();
    SetError(PHOTHECA_ERR_FILE_OPEN, text);
    Close();
    return false;
}

// ---------------------------------------------------------------------------------------
// Tables

bool xbPhotheca::OpenTables(bool create) {
    Environment().ClearLastError();
    const auto& specs = Tables();
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        const TableSpec& spec = specs[static_cast<size_t>(t)];
        const std::string name = TableName(t);
        m_tables[t] = std::make_unique<xbDbf>(&Environment());
        xbDbf* table = m_tables[t].get();
        table->SetVersion(4);
        table->RealDeleteOn();
        int rc = XB_NO_ERROR;
        if (create) {
            const std::vector<xbSchema> fields = m_utf8 ? Utf8Fields(spec.fields) : spec.fields;
            rc = table->CreateDatabase(name, fields.data(), 1);
        } else {
            rc = table->OpenDatabase(name);
        }
        if (rc != XB_NO_ERROR) return FileOpenError(name, rc, create);
        // A header that lost or changed a field would leave the readers without it.
        for (const xbSchema& field : spec.fields) {
            if (field.FieldName[0] == '\0') break;
            const int no = table->GetFieldNo(field.FieldName);
            wxString fault;
            if (no < 0)
                fault = wxString::Format("its field %s is missing", field.FieldName);
            else if (table->GetFieldType(no) != field.Type)
                fault =
                    wxString::Format("its field %s has the type %c where this Photheca needs %c",
                                     field.FieldName, table->GetFieldType(no), field.Type);
            if (!fault.empty()) {
                SetError(PHOTHECA_ERR_FILE_OPEN,
                         "Unable to open " + wxString(name.c_str(), wxConvFile) + ".dbf: " + fault);
                Close();
                return false;
            }
        }
        // Other readers learn the encoding from the header (Windows-1252) or from a
        // ".cpg" file beside the table (UTF-8, which has no language driver id).
        if (m_utf8)
            WriteCodePageFile(name, create);
        else
            table->SetLanguageDriver(kLanguageDriverWindows1252);
        for (size_t n = 0; n < spec.indexes.size(); ++n) {
            auto index = std::make_unique<xbNdx>(table);
            const std::string indexName = name + std::to_string(n);
            if (create) {
                index->SetNodeSize(kNodeSize);
                rc = index->CreateIndex(indexName, spec.indexes[n].key, spec.indexes[n].unique, 1);
            } else {
                rc = index->OpenIndex(indexName);
            }
            // An index file of another key (two index files swapped, one copied over
            // another) would steer every lookup and change to the wrong records.
            const bool wrongKey =
                rc == XB_NO_ERROR &&
                !wxString(index->GetKeyExpression()).IsSameAs(spec.indexes[n].key, false);
            const std::string found = index->GetKeyExpression();
            m_indexes[t].push_back(std::move(index));
            if (!create && rc == XB_INVALID_NODE_NO && !table->IsReadOnly()) {
                // A tree that its header cannot place while its definition reads: the
                // index is marked, so the next open rebuilds it from the table.
                xbNdx* refused = m_indexes[t].back().get();
                DamagedIndex(refused, rc);
                const wxString text = GetLastErrorText();
                refused->MarkFileForRebuild(indexName);
                Environment().ClearLastError();
                Close();
                SetError(PHOTHECA_ERR_FILE_OPEN,
                         "Unable to open " + wxString(indexName.c_str(), wxConvFile) + "\n" + text);
                return false;
            }
            if (rc != XB_NO_ERROR) return FileOpenError(indexName, rc, create);
            if (wrongKey) {
                SetError(PHOTHECA_ERR_FILE_OPEN,
                         "Unable to open " + wxString(indexName.c_str(), wxConvFile) +
                             ".ndx: its key is " + wxString(found.c_str(), wxConvFile) +
                             " where this Photheca needs " + spec.indexes[n].key);
                Close();
                return false;
            }
            // Another table's index of the same key expression: the unique flag or
            // the keys at its ends, read against this table's records, tell.
            xbNdx* opened = m_indexes[t].back().get();
            wxString fault;
            if (!create && opened->IsUnique() != spec.indexes[n].unique) {
                fault = opened->IsUnique() ? "its keys are unique where this Photheca needs "
                                             "an index that allows equal keys"
                                           : "it allows equal keys where this Photheca needs "
                                             "unique keys";
            }
            if (!fault.empty()) {
                SetError(
                    PHOTHECA_ERR_FILE_OPEN,
                    "Unable to open " + wxString(indexName.c_str(), wxConvFile) + ".ndx: " + fault);
                Close();
                return false;
            }
        }
        if (create) table->Flush();
    }
    return true;
}

void xbPhotheca::CloseTables() {
    m_fieldTypes.clear();
    ForgetLiveIds();
    m_positionMark = PositionMark();
    for (int t = XB_TABLE_COUNT - 1; t >= 0; --t) {
        if (m_tables[t] && m_tables[t]->IsOpen()) m_tables[t]->CloseDatabase();
        m_indexes[t].clear();
        m_tables[t].reset();
    }
}

bool xbPhotheca::Close() {
    bool wasOpen = m_tables[0] != nullptr || m_settings != nullptr;
    if (m_settings) {
        m_settings->Flush();
        m_settings.reset();
    }
    CloseTables();
    if (wasOpen && !m_fileName.empty()) {
        auto it = OpenPaths().find(Normalized(m_fileName));
        if (it != OpenPaths().end()) OpenPaths().erase(it);
    }
    return true;
}

bool xbPhotheca::Open(const wxString& given) {
    Close();
    ClearError();
    // The tables and folders are named from the path: a relative one would follow the
    // working folder.
    const wxString path = Normalized(given);
    m_fileName = path;
    // Without its settings the catalog would open as Windows-1252 and garble every
    // non-ASCII text (and a later write would mix encodings): the file must be there
    // and hold at least one of the catalog's own keys.
    wxString refusal;
    if (!wxFileName::FileExists(path))
        refusal = _("its settings file is missing");
    else if (wxFileName::GetSize(path) == 0)
        refusal = _("its settings file is empty");
    if (refusal.empty()) {
        m_settings = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path,
                                                    wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        m_settings->SetExpandEnvVars(false);
        bool own = false;
        for (const char* key : {"/ThumbWidth", "/ThumbHeight", "/Version", "/Encoding"})
            own = own || m_settings->HasEntry(key);
        if (!own) refusal = _("its settings file holds none of a Photheca's settings");
    }
    if (!refusal.empty()) {
        m_settings.reset();
        SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + path + ": " + refusal);
        return false;
    }
    m_prefix = PrefixOf(path);
    // A Photheca written on a file system that compares names without regard to case
    // may spell its files' names in other cases: each file of the set is taken under
    // the one name of its folder that matches (the tables and indexes by the engine),
    // unless another settings file of the folder takes that file as its own: nothing of
    // another Photheca is read or written then, and this one's file is missing.
    refusal = RefusalOfOthersFile(path);
    if (!refusal.empty()) {
        m_settings.reset();
        SetError(PHOTHECA_ERR_FILE_OPEN, refusal);
        return false;
    }
    m_foundFolders.clear();
    for (const char* which : {"images", "thumbnails"}) {
        const std::string own = m_prefix + which;
        std::string ambiguity;
        const std::string found = xbExistingFileName(own, &ambiguity);
        if (!ambiguity.empty()) {
            m_settings.reset();
            SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + wxString(own.c_str(), wxConvFile) +
                                                 ": " + wxString(ambiguity.c_str(), wxConvFile));
            return false;
        }
        if (found != own) m_foundFolders[which] = wxString(found.c_str(), wxConvFile);
    }
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        std::string ambiguity;
        xbExistingFileName(TableName(t) + ".cpg", &ambiguity);
        if (!ambiguity.empty()) {
            m_settings.reset();
            SetError(PHOTHECA_ERR_FILE_OPEN,
                     "Unable to open " + wxString(TableName(t).c_str(), wxConvFile) +
                         ".cpg: " + wxString(ambiguity.c_str(), wxConvFile));
            return false;
        }
    }
    m_thumbWidth = static_cast<int>(m_settings->ReadLong("/ThumbWidth", 256));
    m_thumbHeight = static_cast<int>(m_settings->ReadLong("/ThumbHeight", 256));
    wxString encoding;
    if (m_settings->Read("/Encoding", &encoding)) {
        m_utf8 = encoding.IsSameAs("UTF-8", false);
    } else if (!EncodingFromCodePages(&m_utf8)) {
        m_settings.reset();
        return false;
    }
    OpenPaths().insert(Normalized(path));
    if (!OpenTables(false)) return false;
    if (!RecoverAfterKill()) {
        const int code = GetLastError();
        const wxString text = GetLastErrorText();
        Close();
        SetError(code, text);
        return false;
    }
    return CheckIndexSamples() && UpgradeIndexFormats();
}

bool xbPhotheca::CheckIndexSamples() {
    // After the recovery, which finishes or undoes what a killed session left: from
    // then on every index agrees with its table, unless it was made for another.
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        for (size_t n = 0; n < m_indexes[t].size(); ++n) {
            Environment().ClearLastError();
            if (m_indexes[t][n]->CheckSample(kIndexSamplePairs) == XB_NO_ERROR) continue;
            wxString fault = "it does not belong to its table";
            const std::string& detail = Environment().GetLastErrorText();
            if (!detail.empty()) fault += " (" + wxString(detail.c_str(), wxConvFile) + ")";
            Environment().ClearLastError();
            // Its keys disagree with the table's records: the next open rebuilds it.
            MarkForRebuild(m_indexes[t][n].get());
            const std::string indexName = TableName(t) + std::to_string(n);
            SetError(PHOTHECA_ERR_FILE_OPEN,
                     "Unable to open " + wxString(indexName.c_str(), wxConvFile) +
                         ".ndx: " + fault + "\n" + xbphotheca::RebuildAdvice());
            Close();
            return false;
        }
    }
    return true;
}

bool xbPhotheca::EncodingFromCodePages(bool* utf8) {
    // A settings file that lost its "Encoding" line: the ".cpg" files this program
    // writes beside every table of a UTF-8 catalog still say it. A Windows-1252
    // catalog has none.
    wxString utf8Tables, otherTables;
    for (int t = 0; t < XB_TABLE_COUNT; ++t) {
        const std::string table = TableName(t);
        const std::string page = CodePageOf(table);
        if (page.empty()) continue;
        wxString& list = wxString(page).IsSameAs("UTF-8", false) ? utf8Tables : otherTables;
        if (!list.empty()) list += ", ";
        list += wxFileName(wxString(table.c_str(), wxConvFile)).GetFullName() + ".cpg";
        if (&list == &otherTables) list += " (" + wxString::FromUTF8(page.c_str()) + ")";
    }
    if (!utf8Tables.empty() && !otherTables.empty()) {
        SetError(PHOTHECA_ERR_FILE_OPEN,
                 "Unable to open " + m_fileName +
                     ": its settings file names no encoding and the tables' code page files "
                     "disagree: " +
                     utf8Tables + " say UTF-8, " + otherTables + " another");
        return false;
    }
    *utf8 = !utf8Tables.empty();
    return true;
}

bool xbPhotheca::Create(const wxString& given) {
    Close();
    ClearError();
    const wxString path = Normalized(given);
    m_fileName = path;
    if (OpenPaths().count(Normalized(path)) > 0) {
        SetError(PHOTHECA_ERR_FILE_OPEN,
                 "Unable to open " + path + " for a new Photheca: it is open in this program");
        return false;
    }
    // The user chose to replace what is there: nothing of an earlier Photheca or of
    // another file of that name is read, kept or played into the new one (its settings,
    // a journal of a change cut short). Only the set's own names are replaced, spelt
    // exactly (a file of another letter case is another Photheca's, and the new set's
    // exact names are what its open reads), and none that another settings file of the
    // folder takes as its own (Photos.PHB beside Photos.phb): making the new set would
    // take them from it.
    const SetOnDisk old = FindSetOnDisk(path);
    if (!old.others.empty()) {
        SetError(PHOTHECA_ERR_FILE_OPEN,
                 "Unable to open " + path +
                     " for a new Photheca: " + wxFileName(old.others[0].first).GetFullName() +
                     " belongs to " + old.others[0].second + ", another Photheca in this folder");
        return false;
    }
    wxArrayString notRemoved;
    for (const wxString& file : old.files) RemoveSetFile(file, &notRemoved);
    if (!notRemoved.empty()) {
        SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + path + " for a new Photheca: " +
                                             notRemoved[0] + " cannot be removed");
        return false;
    }
    m_prefix = PrefixOf(path);
    m_foundFolders.clear();
    m_thumbWidth = m_thumbHeight = 128;
    m_utf8 = true;
    m_settings = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                                wxCONFIG_USE_LOCAL_FILE);
    m_settings->SetExpandEnvVars(false);
    m_settings->Write("/ThumbWidth", 128L);
    m_settings->Write("/ThumbHeight", 128L);
    m_settings->Write("/Version", "1.0");
    m_settings->Write("/Encoding", "UTF-8");
    if (!m_settings->Flush()) {
        m_settings.reset();
        SetError(PHOTHECA_ERR_FILE_OPEN, "Unable to open " + path);
        return false;
    }
    OpenPaths().insert(Normalized(path));
    if (!OpenTables(true)) return false;
    for (const char* which : {"images", "thumbnails"}) {
        const wxString folder = FolderName(which);
        if (!wxDir::Exists(folder)) wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        // Files of an earlier Photheca of the same name would show as the pictures of
        // the new entries that get their ids.
        for (const wxString& file : CatalogFilesIn(folder)) wxRemoveFile(file);
    }
    if (!WriteInitialRecords()) {
        int code = GetLastError();
        wxString text = GetLastErrorText();
        Close();
        SetError(code == PHOTHECA_ERR_NONE ? PHOTHECA_ERR_DATABASE : code, text);
        return false;
    }
    return true;
}

bool xbPhotheca::WriteInitialRecords() {
    xbDbf* ids = Table(XB_TABLE_ID);
    char text[32];
    std::snprintf(text, sizeof text, "%010ld", static_cast<long>(std::time(nullptr)));
    for (const char* value : {static_cast<const char*>(text), "0000000000"}) {
        ids->BlankRecord();
        ids->PutField("ID", value);
        int rc = ids->AppendRecord();
        if (rc != XB_NO_ERROR) return EngineError(rc);
    }
    int rc = ids->Flush();
    if (rc != XB_NO_ERROR) return EngineError(rc);

    std::unique_ptr<ptImageInfo> defaults(CreateImageInfo(
        0, wxString(), wxString(), wxString(), 0, 0, 0, 0, 0, StartupDateTime(), StartupDateTime(),
        StartupDateTime(), StartupDateTime(), new CustomValueArray, new wxArrayLong));
    if (!AddImage(defaults.get(), nullptr, nullptr)) return false;
    if (defaults->GetImageId() != 0) {
        SetError(
            PHOTHECA_ERR_DATABASE,
            wxString::Format("The default entry got id %ld instead of 0", defaults->GetImageId()));
        return false;
    }
    for (int row = 0; row < DEFAULT_CUSTOM_FIELD_COUNT; ++row) {
        const DefaultCustomField& f = DefaultCustomFields[row];
        if (AddCustomField(DefaultCustomFieldName(row), DefaultCustomFieldRType(row), f.type, row,
                           f.id) == -1)
            return false;
    }
    return true;
}

long xbPhotheca::ReadImageIdCounter() {
    xbDbf* ids = Table(XB_TABLE_ID);
    if (ids == nullptr) {
        SetError(PHOTHECA_ERR_DATABASE,
                 "The image id counter cannot be read: the Photheca is not open");
        return -1;
    }
    int rc = ids->GetRecord(2);
    if (rc != XB_NO_ERROR) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("Xbase error %d - the image id counter cannot be read", rc));
        return -1;
    }
    const std::string field = ids->GetField("ID");
    char* end = nullptr;
    long value = std::strtol(field.c_str(), &end, 10);
    if (end == field.c_str() || value < 0 || value >= 9999999999L) {
        SetError(PHOTHECA_ERR_DATABASE,
                 "The image id counter holds \"" + wxString(field) + "\", not an image id");
        return -1;
    }
    return value;
}

long xbPhotheca::NextImageId() {
    const long value = ReadImageIdCounter();
    if (value < 0) return -1;
    xbDbf* ids = Table(XB_TABLE_ID);
    char next[32];
    std::snprintf(next, sizeof next, "%010ld", value + 1);
    ids->PutField("ID", next);
    int rc = ids->PutRecord();
    if (rc == XB_NO_ERROR) rc = ids->Flush();
    if (rc != XB_NO_ERROR) {
        SetError(PHOTHECA_ERR_DATABASE,
                 wxString::Format("Xbase error %d - the image id counter cannot be written", rc));
        return -1;
    }
    return value;
}

// ---------------------------------------------------------------------------------------
// Thumbnail size and settings

bool xbPhotheca::SetThumbWidth(int width) {
    m_thumbWidth = width;
    if (!m_settings) return true;
    m_settings->Write("/ThumbWidth", static_cast<long>(width));
    m_settings->Flush();
    return true;
}

bool xbPhotheca::SetThumbHeight(int height) {
    m_thumbHeight = height;
    if (!m_settings) return true;
    m_settings->Write("/ThumbHeight", static_cast<long>(height));
    m_settings->Flush();
    return true;
}

bool xbPhotheca::GetThumbSize(int& width, int& height) {
    width = m_thumbWidth;
    height = m_thumbHeight;
    return true;
}

bool xbPhotheca::SetThumbSize(int width, int height) {
    m_thumbWidth = width;
    m_thumbHeight = height;
    if (!m_settings) return true;
    m_settings->Write("/ThumbWidth", static_cast<long>(width));
    m_settings->Write("/ThumbHeight", static_cast<long>(height));
    m_settings->Flush();
    return true;
}

bool xbPhotheca::ReadConfigEntry(const wxString& key, wxString& value,
                                 const wxString& defaultValue) {
    value = defaultValue;
    if (!m_settings || !CheckConfigKey(key)) return false;
    return m_settings->Read("/Config/" + key, &value, defaultValue);
}

wxString xbPhotheca::GetConfig(const wxString& key, const wxString& defaultValue) {
    if (!m_settings || !CheckConfigKey(key)) return defaultValue;
    return m_settings->Read("/Config/" + key, defaultValue);
}

bool xbPhotheca::WriteConfig(const wxString& key, const wxString& value) {
    if (!m_settings || IsReadOnly() || !CheckConfigKey(key)) return false;
    return m_settings->Write("/Config/" + key, value);
}

bool xbPhotheca::HasConfig(const wxString& key) {
    return m_settings && CheckConfigKey(key) && m_settings->HasEntry("/Config/" + key);
}

// ---------------------------------------------------------------------------------------
// Deleting a Photheca's files

wxArrayString ExistingXbPhothecaFiles(const wxString& path) {
    const SetOnDisk set = FindSetOnDisk(path);
    wxArrayString names;
    for (const wxString& file : set.files) names.Add(file);
    for (const wxString& folder : set.folders) names.Add(folder);
    return names;
}

bool DeleteXbPhothecaFiles(const wxString& path, wxArrayString* notRemoved) {
    // The set's own names only, spelt exactly; what another settings file of the folder
    // takes as its own stays.
    const SetOnDisk set = FindSetOnDisk(path);
    for (const wxString& file : set.files) RemoveSetFile(file, notRemoved);
    for (const wxString& folder : set.folders) {
        wxArrayString files;
        {
            wxDir dir;
            if (dir.Open(folder)) {
                wxString name;
                for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
                     more; more = dir.GetNext(&name))
                    files.Add(folder + "/" + name);
            }
        }
        for (const wxString& file : files) RemoveSetFile(file, notRemoved);
        wxLogNull quiet;
        // Stays when it still holds a sub-folder or a file that would not go.
        if (!wxFileName::Rmdir(folder) && notRemoved != nullptr) notRemoved->Add(folder);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The record class

CustomValueArray* xbImageInfo::LoadCustomValues() const {
    auto* catalog = dynamic_cast<xbPhotheca*>(GetPhotheca());
    return catalog != nullptr ? catalog->LoadCustomValues(GetImageId()) : new CustomValueArray;
}

wxArrayLong* xbImageInfo::LoadCategoryIds() const {
    auto* catalog = dynamic_cast<xbPhotheca*>(GetPhotheca());
    return catalog != nullptr ? catalog->LoadImageCategories(GetImageId()) : new wxArrayLong;
}
