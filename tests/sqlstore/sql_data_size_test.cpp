// The data size of an entry whose image lies in blocks: stored with the
// blocks, kept by later writes of the record, and checked on every read, so
// that blocks lost or cut (together with their size column) never come back
// short as good data.
#include "catalog/vocabulary.h"
#include "sqlstore/sql_catalog_format.h"
#include "sqlstore/sql_photheca.h"

#include "sql_test_support.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>
#include <random>
#include <string>

namespace {

using sqltest::Drain;
using sqltest::RawFile;

std::string Bytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

// Cuts the last `n` bytes of a block's text and makes its size column match (as
// bytes: SQLite's length and substr of a text count characters).
std::string Cut(int n) {
    const std::string bytes = "length(cast(data as blob)) - " + std::to_string(n);
    return "update imagedata set data = cast(substr(cast(data as blob), 1, " + bytes +
           ") as text), size = " + bytes + " ";
}

class SqlDataSize : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(catalog.Create(path)) << catalog.GetLastErrorText(); }
    // An entry whose record claims `claimed` bytes, added with `data`.
    long Add(const std::string& data, long claimed) {
        std::unique_ptr<ptImageInfo> info(sqltest::NewEntry(catalog, "data.jpg"));
        info->SetDataSize(claimed);
        wxMemoryInputStream in(data.data(), data.size());
        EXPECT_TRUE(catalog.AddImage(info.get(), &in, nullptr)) << catalog.GetLastErrorText();
        EXPECT_EQ(static_cast<long>(data.size()), info->GetDataSize());
        return info->GetImageId();
    }
    long StoredSize(long id) {
        RawFile raw(path);
        long size = -1;
        raw.One("select datasize from imageinfo where imageid = ?", "datasize", {id}).ToLong(&size);
        return size;
    }

    lvtest::ScopedTempDir dir;
    std::string path = dir.File("Sizes.phx");
    sqlitePhotheca catalog;
};

// Whatever size the record gave, the entry says how many bytes were stored:
// the reader checks the blocks against it.
TEST_F(SqlDataSize, StoringDataSetsTheEntrysDataSize) {
    const struct {
        size_t bytes;
        long claimed;
    } cases[] = {{395, 1000}, {0, 1000}, {1300000, 1000}, {2 * sqlformat::kBlockBytes, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes));
        const std::string data = Bytes(c.bytes, static_cast<unsigned>(c.bytes));
        const long id = Add(data, c.claimed);
        EXPECT_EQ(static_cast<long>(c.bytes), StoredSize(id));
        EXPECT_EQ(data, Drain(catalog.GetImageStream(id, nullptr)));
        // Replaced by other data through StoreImageData alone.
        const std::string other = Bytes(c.bytes / 2 + 11, 99);
        wxMemoryInputStream in(other.data(), other.size());
        ASSERT_TRUE(catalog.StoreImageData(id, 34, &in)) << catalog.GetLastErrorText();
        EXPECT_EQ(static_cast<long>(other.size()), StoredSize(id));
        EXPECT_EQ(other, Drain(catalog.GetImageStream(id, nullptr)));
    }
}

// A record read before the data were replaced still carries the old size;
// writing it back must not make the new data read as damaged.
TEST_F(SqlDataSize, AStaleRecordDoesNotWriteItsOldSizeBack) {
    const long id = Add(Bytes(395, 1), 395);
    std::unique_ptr<ptImageInfo> stale(catalog.GetImageInfo(id));
    ASSERT_NE(nullptr, stale);
    const std::string larger = Bytes(600000, 2);
    wxMemoryInputStream in(larger.data(), larger.size());
    ASSERT_TRUE(catalog.StoreImageData(id, 34, &in)) << catalog.GetLastErrorText();
    stale->SetWidth(321);
    ASSERT_TRUE(catalog.UpdateImage(stale.get())) << catalog.GetLastErrorText();
    EXPECT_EQ(600000, StoredSize(id));
    EXPECT_EQ(larger, Drain(catalog.GetImageStream(id, nullptr)));
    // A referenced entry's size is the record's to give.
    const long local = sqltest::AddEntry(catalog, "local.jpg");
    std::unique_ptr<ptImageInfo> record(catalog.GetImageInfo(local));
    record->SetDataSize(4321);
    ASSERT_TRUE(catalog.UpdateImage(record.get())) << catalog.GetLastErrorText();
    EXPECT_EQ(4321, StoredSize(local));
}

// Damage that leaves every block decodable in sequence: only the total against
// the data size tells. The message is the one every damaged block gives.
TEST_F(SqlDataSize, BlocksThatDoNotAddUpToTheDataSizeAreDamaged) {
    const struct {
        size_t bytes;
        std::string damage;  // run with the entry's id bound
        int reported;
    } cases[] = {
        // A block cut together with its size column: 391 of 395 bytes.
        {395, Cut(4) + "where imageid = ? and datatype = 'I'", 0},
        {1300000, Cut(9) + "where imageid = ? and datatype = 'I' and blocknum = 2", 2},
        // A middle block cut: the first short block that is not the last.
        {1300000, Cut(9) + "where imageid = ? and datatype = 'I' and blocknum = 1", 1},
        // Every row lost, the data size kept.
        {395, "delete from imagedata where imageid = ? and datatype = 'I'", 0},
        // A data size larger or smaller than the blocks hold.
        {395, "update imageinfo set datasize = datasize + 1 where imageid = ?", 0},
        {1300000, "update imageinfo set datasize = datasize - 1 where imageid = ?", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const long id = Add(Bytes(c.bytes, 5), 0);
        {
            RawFile raw(path);
            raw.Run(c.damage.c_str(), {id});
        }
        const std::string read = Drain(catalog.GetImageStream(id, nullptr));
        EXPECT_TRUE(read == "<null>") << read.size() << " bytes read";
        EXPECT_EQ(PHOTHECA_ERR_DATABASE, catalog.GetLastError());
        EXPECT_EQ(catalog.GetLastErrorText(),
                  wxString::Format("Block %d of the image data of image %010ld in %s is damaged",
                                   c.reported, id, catalog.GetFileName()));
    }
}

}  // namespace
