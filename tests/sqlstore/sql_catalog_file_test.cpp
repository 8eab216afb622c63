// The SQL Photheca file: what Create writes, what Open refuses, format
// versions and their upgrade, nested changes, pack and file removal.
#include "catalog/image_set.h"
#include "catalog/vocabulary.h"
#include "sqlstore/password_hash.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_photheca.h"

#include "record_builder.h"
#include "sql_test_support.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/stream.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using sqltest::FailingStream;
using sqltest::RawFile;

// GoogleTest builds a new fixture object for each test, so each test starts with its own temporary
// folder and no test sees a file that another one left behind.
class SqlCatalogFile : public ::testing::Test {
protected:
    // The catalog is a local object and is gone when this returns, so the caller gets the path of
    // a file that nothing here still holds open and can edit it with raw SQL or open it again. The
    // check is an EXPECT because the ASSERT macros only work in functions that return void.
    std::string Make() {
        sqlitePhotheca catalog;
        EXPECT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        return path;
    }
    // Returns the new entry's id, or -1 when AddImage refuses; callers then read the reason from
    // the catalog's last error. The value put in the first default custom field gives the entry
    // text beyond its file name. The thumbnail stays the caller's: one test passes the address of
    // a stream on its own stack.
    long Add(ptPhotheca& catalog, const wxString& name, wxInputStream* thumbnail = nullptr) {
        std::unique_ptr<ptImageInfo> info = lvtest::RecordBuilder()
                                                .Name(name)
                                                .Path("/pictures")
                                                .Size(10, 10)
                                                .DataSize(100)
                                                .BuildFor(catalog);
        info->SetCustomValue(catalog.GetCustomFieldId(DefaultCustomFieldName(0)), name + " words");
        if (!catalog.AddImage(info.get(), nullptr, thumbnail)) return -1;
        return info->GetImageId();
    }

    // Must stay declared before path: members are initialized in declaration order, and path is
    // built by calling dir.
    lvtest::ScopedTempDir dir;
    std::string path = dir.File("test.phx");
};

TEST_F(SqlCatalogFile, CreateWritesExactlyTheInitialContents) {
    {
        // The enclosing block ends the catalog's life before the raw reads below, so they see what
        // is in the file and not what an open object still holds.
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        EXPECT_EQ(0, catalog.GetImageCount());
        EXPECT_EQ(3, catalog.GetFormatVersion());
        EXPECT_EQ("Administrator", catalog.GetCurrentUser());
        EXPECT_EQ(PERM_ALL, catalog.GetCurrentUserPerms());
        EXPECT_EQ(wxSize(128, 128), catalog.GetThumbDimensions());
    }
    RawFile raw(path);
    // The expected set is built from the pointer range kTables to kTables + kTableCount. Comparing
    // whole sets makes an extra table fail just as a missing one does, so a new table has to be
    // added to kTables too.
    EXPECT_EQ(
        (std::set<std::string>(sqlformat::kTables, sqlformat::kTables + sqlformat::kTableCount)),
        raw.Names("table"));
    // SQLite's own index on config, sqlite_autoindex_config_1, is not expected here although a
    // later test damages it by name: Names gives only the indexes that were created explicitly.
    EXPECT_EQ((std::set<std::string>{"attrvalue1", "category1", "imageinfo1"}), raw.Names("index"));

    // The sort by key makes the row order fixed, so the list can be compared as a whole and any
    // additional setting shows up as a difference.
    SqlRowList config = raw.Rows("select configkey, value from config order by configkey");
    std::vector<std::pair<wxString, wxString>> settings;
    for (const SqlRowMap& row : config)
        settings.emplace_back(row.Get("configkey"), row.Get("value"));
    EXPECT_EQ((std::vector<std::pair<wxString, wxString>>{{"SYS_AuthReq", "0"},
                                                          {"SYS_ThumbHeight", "128"},
                                                          {"SYS_ThumbWidth", "128"},
                                                          {"SYS_Version", "3"}}),
              settings);

    SqlRowList users = raw.Rows("select username, password, perms from user");
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ("Administrator", users[0].Get("username"));
    EXPECT_EQ("65535", users[0].Get("perms"));
    EXPECT_TRUE(sqlpw::IsHash(users[0].GetUtf8("password")));  // the empty password, hashed
    EXPECT_EQ(sqlpw::Check::kMatch, sqlpw::Verify(users[0].GetUtf8("password"), ""));

    // A new file already has one row, with id 0, while GetImageCount gave 0 above. The count
    // therefore leaves that row out, and queries on imageinfo that want real entries must exclude
    // id 0 themselves.
    SqlRowList entries = raw.Rows("select * from imageinfo");
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("0", entries[0].Get("imageid"));
    EXPECT_EQ("UNKWN", entries[0].Get("type"));
    EXPECT_EQ("0", entries[0].Get("thumbrot"));
    EXPECT_EQ("L", entries[0].Get("storagetype"));
    // The date depends on the clock, so only its form is checked: 10 characters of date, one space
    // and 8 of time make 19.
    EXPECT_EQ(19u, entries[0].Get("ecdate").length());  // "%Y-%m-%d %H:%M:%S"

    SqlRowList fields = raw.Rows("select * from attr order by disporder");
    // Has to be an ASSERT: the loop below indexes fields up to the constant and would run past the
    // end of a shorter list.
    ASSERT_EQ(static_cast<size_t>(DEFAULT_CUSTOM_FIELD_COUNT), fields.size());
    for (int i = 0; i < DEFAULT_CUSTOM_FIELD_COUNT; ++i) {
        EXPECT_EQ(DefaultCustomFields[i].id, fields[i].GetLong("attrid"));
        EXPECT_EQ(DefaultCustomFieldName(i), fields[i].Get("desc"));
        EXPECT_EQ(i, fields[i].GetLong("disporder"));
        EXPECT_EQ(DefaultCustomFields[i].type, fields[i].GetLong("type"));
    }
}

// SQLite looks for a journal or write-ahead log under the database's own name when it opens a
// file. Leftovers of the old file must therefore not stay beside the new one, where they could be
// taken as belonging to it.
TEST_F(SqlCatalogFile, CreateReplacesAnOldFileAndItsJournals) {
    ASSERT_TRUE(lvtest::WriteFile(path, "old contents"));
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ASSERT_TRUE(lvtest::WriteFile(path + suffix, "stale"));
    Make();
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
    sqlitePhotheca catalog;
    EXPECT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
}

// SQLite creates a missing file but not the folders above it, so this path cannot be opened for
// writing.
TEST_F(SqlCatalogFile, CreateInAMissingFolderFailsAndLeavesNothing) {
    sqlitePhotheca catalog;
    std::string bad = dir.File("no/such/folder/x.phx");
    EXPECT_FALSE(catalog.Create(bad));
    EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError());
    EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(SqlCatalogFile, OpenRefusesWhatIsNoPhothecaWithAClearMessage) {
    struct Case {
        const char* name;
        // Puts the case's file at the given path before Open is tried; the first case writes
        // nothing, so that its path stays empty.
        std::function<void(const std::string&)> make;
        const char* textPart;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "Unable to open "},
        {"sqlite2",
         [](const std::string& p) {
             // The header at the front is what earns this file its own message. Without it the
             // content would be just another file that is not a database, like the next case.
             lvtest::WriteFile(p, std::string(sqlformat::kSqlite2Header) + std::string(1024, '\0'));
         },
         "older database engine"},
        {"text", [](const std::string& p) { lvtest::WriteFile(p, std::string(5000, 'q')); },
         "not a database"},
        {"other sqlite",
         [](const std::string& p) {
             // This is a sound SQLite 3 database, so SQLite itself has no complaint. The refusal
             // has to come from the catalog finding that its own contents are not there.
             SqlDatabase db;
             db.Open(wxString::FromUTF8(p), SQLMODE_CREATE);
             db.Exec("create table notes (n text)");
         },
         "not a Photheca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.File(std::string(c.name) + ".phx");
        c.make(file);
        sqlitePhotheca catalog;
        EXPECT_FALSE(catalog.Open(file));
        // All four cases share one error code, so only the text tells the user what is wrong; that
        // is why each case checks a part of the message and the file's path in it.
        EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError());
        EXPECT_NE(wxString::npos, catalog.GetLastErrorText().find(c.textPart))
            << catalog.GetLastErrorText();
        EXPECT_NE(wxString::npos, catalog.GetLastErrorText().find(wxString::FromUTF8(file)));
        // A failed Open still remembers which file was asked for, but grants no permissions.
        EXPECT_EQ(wxString::FromUTF8(file), catalog.GetFileName());
        EXPECT_EQ(0, catalog.GetCurrentUserPerms());
        // SQLite can create a file as a side effect of opening it. A mistyped name must not leave
        // a new empty file behind.
        if (std::string(c.name) == "missing") {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
}

TEST_F(SqlCatalogFile, ANewerFormatIsRefusedAndLeavesTheObjectClosed) {
    Make();
    // 4 is one above the version Create writes. The RawFile is a temporary that ends with this
    // statement, so its connection is gone before the catalog opens the file.
    RawFile(path).Run("update config set value = '4' where configkey = 'SYS_Version'");
    sqlitePhotheca catalog;
    EXPECT_FALSE(catalog.Open(path));
    EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError());
    EXPECT_EQ("Unrecognized version", catalog.GetLastErrorText());
    EXPECT_EQ(0, catalog.GetCurrentUserPerms());
    // Null rather than an empty set: the version can only be read after the database is opened, so
    // the refusal has to close it again.
    EXPECT_EQ(nullptr, catalog.GetAllImages());
}

// Older files are made from a new one by undoing what the later formats added.
TEST_F(SqlCatalogFile, FormatVersionsOpenAndVersionOneIsUpgraded) {
    struct Case {
        const char* name;
        // SQL run in order on a new version 3 file to turn it into the older one.
        std::vector<const char*> older;
        int versionAfter;
        std::set<std::string> indexesAfter;
        long choicesAfter;
    };
    // The rebuilt attrstring has no uniqueness rule, and attrvalue0 is an index that the upgrade
    // removes. Two different choices, 'b' and 'a', go in, so a complete upgrade ends with version
    // 3, no attrvalue0 and both rows kept.
    const std::vector<const char*> version1 = {
        "drop table attrstring",
        "create table attrstring (attrid integer, value varchar(100))",
        "insert into attrstring values (5, 'b')",
        "insert into attrstring values (5, 'a')",
        "create index attrvalue0 on attrvalue (attrid)",
        "update config set value = '1' where configkey = 'SYS_Version'",
    };
    // With 'a' repeated the old table holds three rows: b, a, a. The upgrade has to be all or
    // nothing, so the version, the extra index and all three rows must be found as they were,
    // while Open itself still succeeds.
    std::vector<const char*> version1Doubled = version1;
    version1Doubled.push_back("insert into attrstring values (5, 'a')");
    // Only version 1 is raised to 3. A version 2 file stays at 2 and keeps its category0 index,
    // and a file without a version setting opens as version 0. That last case also lacks the
    // thumbnail settings, which then read as a size of 0 by 0.
    const Case cases[] = {
        {"version 1", version1, 3, {"attrvalue1", "category1", "imageinfo1"}, 2},
        // The same pair twice cannot enter the new table: the file stays at 1.
        {"version 1, pair twice",
         version1Doubled,
         1,
         {"attrvalue0", "attrvalue1", "category1", "imageinfo1"},
         3},
        {"version 2",
         {"create index category0 on category (catid)",
          "update config set value = '2' where configkey = 'SYS_Version'"},
         2,
         {"attrvalue1", "category0", "category1", "imageinfo1"},
         0},
        {"version 0",
         {"delete from config where configkey in ('SYS_Version', 'SYS_ThumbWidth', "
          "'SYS_ThumbHeight')"},
         0,
         {"attrvalue1", "category1", "imageinfo1"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        Make();
        {
            // The block closes this connection before the catalog opens the file, so the upgrade
            // meets no other user of it.
            RawFile raw(path);
            for (const char* sql : c.older) raw.Run(sql);
        }
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Open(path)) << catalog.GetLastErrorText();
        EXPECT_EQ(c.versionAfter, catalog.GetFormatVersion());
        if (std::string(c.name) == "version 0") {
            EXPECT_EQ(wxSize(0, 0), catalog.GetThumbDimensions());
        }
        // Ends the catalog's connection first, so the checks below read what was really stored.
        catalog.Close();
        RawFile raw(path);
        EXPECT_EQ(c.indexesAfter, raw.Names("index"));
        EXPECT_EQ(wxString::Format("%ld", c.choicesAfter),
                  raw.One("select count(*) as n from attrstring", "n"));
        if (c.versionAfter == 3) {
            EXPECT_EQ("3",
                      raw.One("select value from config where configkey = 'SYS_Version'", "value"));
            // The upgraded table refuses a repeated choice again.
            SqlDatabase db;
            // The pair (5, 'a') is already there from the version 1 statements. The old table
            // would take it again, so the constraint error shows that the rows were moved into a
            // table with the uniqueness rule and not just relabelled as version 3.
            db.Open(wxString::FromUTF8(path), SQLMODE_READWRITE);
            EXPECT_EQ(SQLRC_CONSTRAINT, db.Exec("insert into attrstring values (5, 'a')"));
        }
    }
}

TEST_F(SqlCatalogFile, AFailedEntryInsideABatchLeavesNoHalfEntry) {
    Make();
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(path));
    // Keeps one transaction open across all three additions. The failed one must be undone by
    // itself: undoing the whole batch would lose first.jpg, and undoing nothing would commit the
    // rows already written for broken.jpg.
    catalog.BeginTransaction();
    const long first = Add(catalog, "first.jpg");
    ASSERT_GT(first, 0);
    FailingStream broken(1000);
    EXPECT_EQ(-1, Add(catalog, "broken.jpg", &broken));
    EXPECT_EQ(PHOTHECA_ERR_IO, catalog.GetLastError()) << catalog.GetLastErrorText();
    // Adding again after the failure shows that the batch is still usable. The result is not
    // checked here but through the two names read back below.
    const long third = Add(catalog, "third.jpg");
    catalog.CommitTransaction();
    catalog.Close();

    RawFile raw(path);
    // Leaves out the id 0 row that Create writes, which is no picture.
    SqlRowList names =
        raw.Rows("select filename from imageinfo where imageid <> 0 order by imageid");
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("first.jpg", names[0].Get("filename"));
    EXPECT_EQ("third.jpg", names[1].Get("filename"));
    // Nothing of the broken entry is left in any table.
    const char* tables[] = {"attrvalue", "fulltext", "imagedata", "category"};
    for (const char* table : tables) {
        // Counts the rows whose entry is missing from imageinfo; one such row is enough to fail.
        std::string sql = std::string("select count(*) as n from ") + table +
                          " where imageid not in (select imageid from imageinfo)";
        EXPECT_EQ("0", raw.One(sql.c_str(), "n")) << table;
    }
    // The highest id in the text table must be that of third.jpg, so its words were written and
    // nothing with a higher id stayed.
    EXPECT_EQ(wxString::Format("%ld", third),
              raw.One("select max(imageid) as m from fulltext", "m"));
}

TEST_F(SqlCatalogFile, PackRunsOnlyOutsideATransactionAndWithWritePermission) {
    Make();
    sqlitePhotheca catalog;
    ASSERT_TRUE(catalog.Open(path));
    catalog.BeginTransaction();
    // The refusal must not disturb the open transaction: the commit below follows, and after it
    // the same call succeeds.
    EXPECT_FALSE(catalog.Pack(0));
    EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
    catalog.CommitTransaction();
    EXPECT_TRUE(catalog.Pack(0)) << catalog.GetLastErrorText();

    // The account is made and restricted before the login, because from the login on the current
    // user has only PERM_READ. The refusal then carries the permission code, which tells it from
    // the one inside a transaction.
    ASSERT_TRUE(catalog.AddUser("reader", "r"));
    ASSERT_TRUE(catalog.SetUserPerms("reader", PERM_READ));
    ASSERT_TRUE(catalog.LoginUser("reader", "r"));
    EXPECT_TRUE(catalog.IsReadOnly());
    EXPECT_FALSE(catalog.Pack(0));
    EXPECT_EQ(PHOTHECA_ERR_PERMISSION, catalog.GetLastError());
}

TEST_F(SqlCatalogFile, DeletingAPhothecaRemovesItsJournalsToo) {
    Make();
    // Make leaves the file closed, so these are plain stand-alone files and the function has to
    // find them by name alone.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        ASSERT_TRUE(lvtest::WriteFile(path + suffix, "x"));
    EXPECT_TRUE(DeleteSqlitePhothecaFiles(wxString::FromUTF8(path)));
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(path + suffix)) << suffix;
    EXPECT_TRUE(DeleteSqlitePhothecaFiles(wxString::FromUTF8(path)));  // nothing left: still true
}

TEST_F(SqlCatalogFile, AnImageSetOutlivingItsConnectionRunsNothing) {
    Make();
    auto catalog = std::make_unique<sqlitePhotheca>();
    ASSERT_TRUE(catalog->Open(path));
    Add(*catalog, "b.jpg");
    Add(*catalog, "a.jpg");
    // The names of the temporary tables start again with each connection. A set that ran its query
    // by name after a reopen would read the table of another set, so it has to notice that its own
    // connection is gone.
    std::unique_ptr<ptImageSet> old(catalog->GetAllImages());  // temp0 of the first connection
    ASSERT_NE(nullptr, old);
    // The set is still unsorted, so this is b.jpg, which was added first.
    const long first = old->GetId(0);
    // Closes the connection while old is still alive; this is the situation under test.
    ASSERT_TRUE(catalog->Close());
    ASSERT_TRUE(catalog->Open(path));
    std::unique_ptr<ptImageSet> current(catalog->GetAllImages());  // temp0 again
    ASSERT_NE(nullptr, current);
    // Sorting by name moves a.jpg to position 0, so the two sets now differ there and a mix-up
    // between them would show.
    current->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);
    EXPECT_NE(first, current->GetId(0));  // "a.jpg" first
    // Null although the reopened file still has this entry: the old set does not switch over to
    // the new connection.
    EXPECT_EQ(nullptr, old->GetImageInfo(0));
    old->Sort(SORT_GENERAL, QUERY_FIELD_FILENAME);  // reads nothing: the order stays
    EXPECT_EQ(first, old->GetId(0));
    // Destroying the old set must not drop the temp0 that current is using. The read that follows
    // would fail if it did.
    old.reset();
    std::unique_ptr<ptImageInfo> info(current->GetImageInfo(0));
    EXPECT_NE(nullptr, info);

    catalog.reset();  // the set outlives the catalog object itself
    // The set must know that the catalog is gone without touching the freed object, and its own
    // destruction on the next line has to manage without it as well.
    EXPECT_EQ(nullptr, current->GetImageInfo(0));
    current.reset();
}

}  // namespace

namespace {

// Runs the command through the shell and returns its standard output. A command that cannot be
// started gives an empty string, and the exit status is dropped, so callers have to judge by the
// text. Error messages are seen only if the command redirects them.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Reads in binary mode. A file that cannot be opened gives an empty string, which callers notice
// when they compare the size.
std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// Decodes the blocks of one entry's data as any reader of the file format
// would: the offset byte, then each character or escape pair.
constexpr char kBlockReader[] = R"(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.text_factory = bytes
out = bytearray()
for (text,) in db.execute("select data from imagedata where imageid = ? and datatype = 'I' "
                          "order by blocknum", (int(sys.argv[2]),)):
    offset, i = text[0], 1
    while i < len(text):
        x = text[i]
        if x == 1:
            i += 1
            x = {1: 0, 2: 1, 3: 0x27}[text[i]]
        out.append((x + offset) & 0xff)
        i += 1
open(sys.argv[3], "wb").write(out)
)";

}  // namespace

// Pictures of several blocks, the last one full or short, and blocks that
// need many escapes, are stored in files of large pages and read back whole
// by an outside reader.
TEST_F(SqlCatalogFile, StoredPicturesAreWrittenInLargePagesAndReadBackWhole) {
    // The fixed seed gives the same pictures on each run, so a failure can be repeated. All cases
    // draw from this one generator, so adding or reordering cases changes the bytes of those after
    // it.
    std::mt19937 random(5150);
    struct Case {
        const char* name;
        size_t bytes;
        unsigned spread;  // byte values 0 .. spread - 1
    };
    // The sizes cover a last block of 1234 bytes, a last block that is exactly full, and a second
    // block of only 77 bytes. The last picture uses just the values 0, 1 and 2. With an offset of
    // 0 these are stored as the bytes 1 1, then 1 2, then a plain 2, so two of the three values
    // need an escape pair.
    const Case cases[] = {
        {"three_blocks_last_short.jpg", 2 * sqlformat::kBlockBytes + 1234, 256},
        {"two_full_blocks.jpg", 2 * sqlformat::kBlockBytes, 256},
        {"escapes_everywhere.jpg", sqlformat::kBlockBytes + 77, 3},
    };
    // Keeps each id with its original bytes after the catalog is closed, in the order of cases,
    // which the loop at the end relies on.
    std::vector<std::pair<long, std::string>> stored;
    {
        sqlitePhotheca catalog;
        ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
        for (const Case& c : cases) {
            std::string picture(c.bytes, '\0');
            for (char& b : picture) b = static_cast<char>(random() % c.spread);
            std::unique_ptr<ptImageInfo> info =
                lvtest::RecordBuilder().Name(c.name).Size(10, 10).BuildFor(catalog);
            // The stream reads straight from picture's buffer without copying it, so picture must
            // stay alive and unchanged until AddImage is done.
            wxMemoryInputStream data(picture.data(), picture.size());
            ASSERT_TRUE(catalog.AddImage(info.get(), &data, nullptr)) << catalog.GetLastErrorText();
            // The builder call here gives no data size, so the figure has to come from storing the
            // stream.
            EXPECT_EQ(static_cast<long>(c.bytes), info->GetDataSize()) << c.name;
            stored.emplace_back(info->GetImageId(), picture);
        }
    }
    // Asked of a separate process, so the answer comes from the file itself. The tool ends its
    // output with a line break, which the expected text includes.
    EXPECT_EQ(std::to_string(sqlformat::kPageBytes) + "\n",
              CommandOutput("sqlite3 '" + path + "' 'pragma page_size'"));
    const std::string script = dir.File("read_blocks.py");
    {
        FILE* file = std::fopen(script.c_str(), "w");
        ASSERT_NE(nullptr, file);
        std::fputs(kBlockReader, file);
        std::fclose(file);
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string out = dir.File("picture.bin");
        // The script gets the catalog, the entry's id and the output path. It joins the blocks by
        // number and adds each block's offset to its characters: with an offset of 2, the pair 1 3
        // becomes 0x27 + 2 = 0x29. The output file is reused for each picture, so a failed run
        // must stop the test before an earlier result is read.
        ASSERT_EQ(0, std::system(("/usr/bin/python3 '" + script + "' '" + path + "' " +
                                  std::to_string(stored[i].first) + " '" + out + "'")
                                     .c_str()));
        const std::string back = ReadWholeFile(out);
        EXPECT_EQ(stored[i].second.size(), back.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole pictures of
        // binary data; the size check above gives the readable hint.
        EXPECT_TRUE(back == stored[i].second);
    }
}

namespace {

// Zeroes the first page of the b-tree `name` (a table or index) of the closed file
// at `path`, as a failing disk leaves a page; true when it was done.
bool ZeroRootPage(const std::string& path, const std::string& name) {
    const long root = std::atol(
        CommandOutput("sqlite3 '" + path + "' \"select rootpage from sqlite_master where name = '" +
                      name + "'\"")
            .c_str());
    // An unknown name gives no output and so 0. Page 1 holds the file header and the schema, and
    // without it the file would not be recognized at all, so it is never overwritten.
    if (root <= 1) return false;
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) return false;
    const std::string zeros(sqlformat::kPageBytes, '\0');
    // SQLite counts pages from 1, so page 5 starts at 4 * kPageBytes. The file is opened for
    // update, which keeps all other pages as they are.
    const bool done = std::fseek(file, (root - 1) * sqlformat::kPageBytes, SEEK_SET) == 0 &&
                      std::fwrite(zeros.data(), 1, zeros.size(), file) == zeros.size();
    // The close comes first in the condition so that it happens even after a failed write, and
    // because buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && done;
}

}  // namespace

// A page of a login-protected Photheca zeroed: what the catalog cannot read is its
// error, never a default. The settings' index damaged: the login requirement cannot be
// read, so the open fails naming the damage (it never opens as the Administrator). The
// file names' index damaged: the settings are whole, the open asks for the login, and
// the count is the error, not an empty Photheca.
TEST_F(SqlCatalogFile, ADamagedPageIsTheCatalogsErrorNeverADefault) {
    // The first tree is the index SQLite makes for the key of config, used to look up a setting by
    // name. The second matters because SQLite may count a table's rows by walking one of its
    // indexes instead of the table.
    const struct {
        const char* what;
        const char* tree;
        const char* read;  // what sqlite3 answers "malformed" for
        bool opens;
    } cases[] = {
        {"settings index", "sqlite_autoindex_config_1",
         "select value from config where configkey = 'SYS_AuthReq'", false},
        {"file names index", "imageinfo1", "select count(*) from imageinfo", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        {
            sqlitePhotheca catalog;
            ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText();
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) ASSERT_GT(Add(catalog, name), 0);
            // Both the password and the requirement are needed to make a wrong open visible:
            // without the requirement the file would open as the Administrator, and the
            // permissions would not be 0 below.
            ASSERT_TRUE(catalog.SetUserPassword("Administrator", "s3cret"));
            ASSERT_TRUE(catalog.SetLoginRequired(true)) << catalog.GetLastErrorText();
        }
        ASSERT_TRUE(ZeroRootPage(path, c.tree));
        // The tool writes its errors to the error stream, which the pipe does not carry, hence the
        // redirection.
        const std::string answer = CommandOutput("sqlite3 '" + path + "' \"" + c.read + "\" 2>&1");
        // Makes sure that the damage really hits this query. Otherwise the checks below could fail
        // or pass for a reason unrelated to the page.
        ASSERT_NE(std::string::npos, answer.find("malformed")) << answer;

        sqlitePhotheca catalog;
        const bool opened = catalog.Open(path);
        EXPECT_EQ(c.opens, opened) << catalog.GetLastErrorText();
        // Holds for both cases: a refused open grants nothing, and a successful one grants nothing
        // until the login.
        EXPECT_EQ(0, catalog.GetCurrentUserPerms()) << "opened as " << catalog.GetCurrentUser();
        if (!opened) {
            EXPECT_EQ(PHOTHECA_ERR_FILE_OPEN, catalog.GetLastError());
            EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find("malformed"))
                << catalog.GetLastErrorText();
            continue;
        }
        EXPECT_TRUE(catalog.IsLoginRequired());
        ASSERT_TRUE(catalog.LoginUser("Administrator", "s3cret")) << catalog.GetLastErrorText();
        // -1 tells a failed count from the 0 of an empty catalog; three entries were added above.
        EXPECT_EQ(-1, catalog.GetImageCount());
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
        EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find("malformed"))
            << catalog.GetLastErrorText();
        // Nor does the set of all entries, the first view's, come out empty.
        EXPECT_EQ(nullptr, std::unique_ptr<ptImageSet>(catalog.GetAllImages()));
        EXPECT_NE(wxNOT_FOUND, catalog.GetLastErrorText().Find("malformed"))
            << catalog.GetLastErrorText();
    }
}
