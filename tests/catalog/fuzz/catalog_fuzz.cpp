// libFuzzer target: a small XBase Photheca (its settings file, tables, memo files and
// indexes) made from the input is opened, read, queried and written. Every damaged
// catalog must give error states, never a crash, a hang or a sanitizer report, and a
// catalog that opens must keep answering: a record it lists can be read, and an
// entry it accepted is found again.
//
// Input: a list of files, each [1 byte name length][name][4 bytes data length][data].
// A name must be made of letters, digits, "_" and "." (no path) and the data length
// must fit the input, else the rest of the input is ignored. The catalog is the file
// "c.phb" and its tables "c_<table>.dbf" etc. beside it. The seeds come from
// catalog_tests (CatalogFuzzTarget test), which writes good catalogs in this form and
// runs this binary for a bounded time.
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/photheca.h"
#include "catalog/query_conditions.h"
#include "catalog/stop_words.h"
#include "catalog/xb_photheca.h"

#include "tests/common/fuzz_input.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_dir;

void RemoveTree(const std::string& path) {
    if (DIR* d = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string child = path + "/" + name;
            struct stat st;
            if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                RemoveTree(child);
            else
                ::unlink(child.c_str());
        }
        ::closedir(d);
    }
    ::rmdir(path.c_str());
}

void RemoveDir() {
    RemoveTree(g_dir);
}

bool GoodName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return true;
}

using lvfuzz::Get32;
using lvfuzz::WriteAll;

// A broken promise of the catalog: report it and stop, so that the fuzzer keeps the input.
void Require(bool ok, const char* what, ptPhotheca& catalog) {
    if (ok) return;
    std::fprintf(stderr, "%s: %s\n", what,
                 static_cast<const char*>(catalog.GetLastErrorText().utf8_str()));
    std::abort();
}

void Query(ptPhotheca& catalog, const wxString& lines) {
    QueryConditionList conditions("fuzz");
    conditions.Parse(lines);
    std::unique_ptr<ptImageSet> set(catalog.Query(conditions, true, nullptr));
    if (set == nullptr) return;
    for (long i = 0; i < set->GetCount() && i < 50; ++i) {
        std::unique_ptr<ptImageInfo> info(set->GetImageInfo(i));
    }
    set->Sort(SORT_GENERAL, 1);
}

void Exercise(const std::string& path, const wxString& word) {
    StopWordFilter stopWords;
    xbPhotheca catalog(&stopWords);
    if (!catalog.Open(wxString::FromUTF8(path))) return;

    // Read: every entry through the all-images set, its values, categories, keywords.
    catalog.GetImageCount();
    std::unique_ptr<ptImageSet> all(catalog.GetAllImages());
    if (all != nullptr) {
        for (long i = 0; i < all->GetCount() && i < 200; ++i) {
            std::unique_ptr<ptImageInfo> info(all->GetImageInfo(i));
            if (info == nullptr) continue;
            info->GetCustomValues();
            info->GetCategories();
            catalog.HasKeyword(info->GetImageId(), word);
            std::unique_ptr<ptImageInfo> found(
                catalog.FindImage(info->GetPath() + "/" + info->GetFilename()));
        }
    }
    std::unique_ptr<CustomFieldDefArray> fields(catalog.GetCustomFields());
    std::unique_ptr<CategoryDefArray> categories(catalog.GetCategories());
    for (const wxString& name : catalog.GetQueryNames()) {
        std::unique_ptr<SavedQuery> saved(catalog.LoadQuery(name));
    }
    catalog.GetConfig("View.Size", "");

    // Queries over the general fields, a custom field, categories and keywords.
    Query(catalog, "0|0|12|1|" + word + "\n");
    Query(catalog, "0|0|2|1|" + word + "\n1|0|7|0|5\n");
    Query(catalog, "0|0|4|0|1\n0|0|7|0|1000\n");
    Query(catalog, "0|3|2|0|" + word + "\n");
    Query(catalog, "0|2|2|0|1\n");
    if (fields != nullptr && fields->GetCount() > 0)
        Query(catalog, wxString::Format("0|1|12|%ld|%s\n", (*fields)[0].GetId(), word));

    // Write: a new entry with a value, a category and keywords, found again once added;
    // a change of it; a setting; its deletion.
    if (!catalog.IsReadOnly()) {
        auto* values = new CustomValueArray;
        if (fields != nullptr && fields->GetCount() > 0)
            values->Add(new CustomValue((*fields)[0].GetId(), word + " harbour"));
        auto* cats = new wxArrayLong;
        if (categories != nullptr && categories->GetCount() > 0)
            cats->Add((*categories)[0].GetId());
        std::unique_ptr<ptImageInfo> record(catalog.CreateImageInfo(
            0, "fuzz_" + word + ".jpg", "/fuzz", "", 1, 10, 20, 300, 0, StartupDateTime(),
            StartupDateTime(), StartupDateTime(), StartupDateTime(), values, cats));
        if (catalog.AddImage(record.get(), nullptr, nullptr)) {
            const long id = record->GetImageId();
            std::unique_ptr<ptImageInfo> again(catalog.GetImageInfo(id));
            Require(again != nullptr, "an entry just added cannot be read", catalog);
            again->SetWidth(11);
            catalog.UpdateImage(again.get());
            catalog.WriteConfig("Fuzz", word);
            catalog.DeleteImage(id, false);
        }
        catalog.AddCategory("fuzz " + word, 0);
    }
    catalog.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static wxInitializer init;
    wxLog::EnableLogging(false);
    char pattern[] = "/tmp/catalog-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    g_dir = pattern;
    std::atexit(RemoveDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RemoveTree(g_dir);
    if (::mkdir(g_dir.c_str(), 0700) != 0) return 0;
    std::size_t at = 0;
    bool catalogFile = false;
    while (at < size) {
        const std::size_t nameLen = data[at];
        if (at + 1 + nameLen + 4 > size) break;
        const std::string name(reinterpret_cast<const char*>(data + at + 1), nameLen);
        const std::size_t length = Get32(data + at + 1 + nameLen);
        const std::size_t start = at + 1 + nameLen + 4;
        if (!GoodName(name) || length > size - start) break;
        if (!WriteAll(g_dir + "/" + name, data + start, length)) return 0;
        catalogFile = catalogFile || name == "c.phb";
        at = start + length;
    }
    if (!catalogFile) return 0;
    // The folders of stored images and thumbnails.
    ::mkdir((g_dir + "/c_images").c_str(), 0700);
    ::mkdir((g_dir + "/c_thumbnails").c_str(), 0700);
    // A word from the input's last bytes (letters only, so that it is a keyword).
    std::string word;
    for (std::size_t i = size > 6 ? size - 6 : 0; i < size; ++i)
        word += static_cast<char>('a' + data[i] % 26);
    Exercise(g_dir + "/c.phb", wxString::FromUTF8(word));
    return 0;
}
