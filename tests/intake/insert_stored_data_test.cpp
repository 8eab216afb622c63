// Pictures stored in an SQL Photheca by a batch insert are the files' bytes:
// an outside reader (Python's sqlite3 module, with a decoder of the stored
// text written here) gets every file back byte for byte, on the road that
// reads each file as it is committed and on the read-ahead road whose
// workers put the files into blocks before the commit. Sizes around the
// block size and bytes that need escapes are among the files; with "remove
// files" each file is removed once its stored copy matches it.
#include "app/meta_data_maps.h"
#include "intake/insert_pipeline.h"
#include "sqlstore/access/binary_codec_format.h"
#include "sqlstore/sql_catalog_format.h"

#include "catalog_fixture.h"
#include "intake_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace intaketest;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A small JPEG with trailing bytes after its end marker (readers stop at the
// marker) up to `size` bytes; the trailing bytes run through every value.
bool MakePaddedJpeg(const std::string& path, size_t size) {
    if (!MakePicture(path, "JPEG", 64, 48)) return false;
    std::string bytes = ReadBytes(path);
    if (bytes.size() > size) return false;
    for (size_t i = bytes.size(); i < size; ++i)
        bytes.push_back(static_cast<char>((i * 7 + i / 251) & 0xff));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Writes each stored picture of the catalog to `folder`/<file name>.
constexpr const char* kReader = R"(import sqlite3, sys
db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
db.text_factory = bytes
escaped = {%d: 0, %d: 1, %d: %d}
for image, name in db.execute(
        "select imageid, filename from imageinfo where imageid > 0 and storagetype = 'I'"):
    out = bytearray()
    for (text,) in db.execute("select data from imagedata where imageid = ? and "
                              "datatype = 'I' order by blocknum", (image,)):
        offset, i = text[0], 1
        while i < len(text):
            x = text[i]
            if x == %d:
                x = escaped[text[i + 1]]
                i += 2
            else:
                i += 1
            out.append((x + offset) & 255)
    open(sys.argv[2] + '/' + name.decode(), 'wb').write(out)
)";

struct StoredDataCase {
    const char* name;
    unsigned workers;  // 1: each file read at its commit; more: read ahead
    bool removeFiles;
};

class InsertStoredData : public ::testing::TestWithParam<StoredDataCase> {};

TEST_P(InsertStoredData, OutsideReaderGetsEveryFileBackByteForByte) {
    const StoredDataCase& c = GetParam();
    lvtest::ScopedTempDir dir;
    const size_t block = static_cast<size_t>(sqlformat::kBlockBytes);
    const std::vector<std::pair<std::string, size_t>> sizes = {
        {"one_block.jpg", block},      {"one_more.jpg", block + 1}, {"small.jpg", 20000},
        {"two_blocks.jpg", 2 * block}, {"less.jpg", 2 * block - 1}, {"three.jpg", 2 * block + 77}};
    wxArrayString files;
    std::vector<std::string> originals;
    for (const auto& [name, size] : sizes) {
        const std::string path = dir.File(name);
        ASSERT_TRUE(MakePaddedJpeg(path, size)) << name;
        files.Add(wxString::FromUTF8(path));
        originals.push_back(ReadBytes(path));
    }

    lvtest::TestCatalog catalog(SQL);
    {
        MetaDataMapList maps;
        int state = METADATA_IGNORE;
        MetaDataApplier applier(catalog.photheca.get(), &maps, &state,
                                [](const wxString&, int* s) { *s = 0; });
        InsertFileHooks hooks;
        InsertFileOptions options;
        options.copyFiles = true;
        options.removeFiles = c.removeFiles;
        options.ignoreMetaData = true;
        bool cancel = false;
        size_t added = 0;
        InsertBatch batch(files, catalog.photheca->GetThumbDimensions(), c.workers);
        for (size_t i = 0; i < files.size(); ++i)
            added += batch.Insert(i, catalog.photheca.get(), options, hooks, applier, &cancel);
        EXPECT_TRUE(batch.Finish());
        EXPECT_EQ(added, files.size());
    }
    catalog.photheca->Close();

    const std::string script = dir.File("read.py");
    char text[2048];
    std::snprintf(text, sizeof text, kReader, sqlcodec::kEscapedZero, sqlcodec::kEscapedEscape,
                  sqlcodec::kEscapedQuote, sqlcodec::kQuote, sqlcodec::kEscape);
    ASSERT_TRUE(lvtest::WriteFile(script, text));
    const std::string out = dir.File("out");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(out)));
    EXPECT_EQ(CommandOutput("/usr/bin/python3 " + ShellQuoted(script) + " " +
                            ShellQuoted(catalog.path) + " " + ShellQuoted(out) + " 2>&1"),
              "");
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string& name = sizes[i].first;
        SCOPED_TRACE(name);
        const std::string stored = ReadBytes(out + "/" + name);
        EXPECT_EQ(stored.size(), originals[i].size());
        EXPECT_TRUE(stored == originals[i]) << "the stored bytes differ from the file's";
        EXPECT_EQ(lvtest::Sqlite(catalog.path,
                                 "select datasize from imageinfo where filename = '" + name + "'"),
                  std::to_string(originals[i].size()));
        // Removed exactly when asked, which needs the stored copy to match.
        EXPECT_EQ(wxFileName::FileExists(wxString::FromUTF8(dir.File(name))), !c.removeFiles);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, InsertStoredData,
                         ::testing::Values(StoredDataCase{"OneAtATime", 1, false},
                                           StoredDataCase{"OneAtATimeRemoving", 1, true},
                                           StoredDataCase{"ReadAhead", 3, false},
                                           StoredDataCase{"ReadAheadRemoving", 3, true}),
                         [](const ::testing::TestParamInfo<StoredDataCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
