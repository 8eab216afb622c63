// Tests of catalog/thumbnail_cache.h: thumbnails decoded once, rendered per size and
// rotation, served from the object cache within its budget, and the placeholder.
#include "catalog/thumbnail_cache.h"

#include "catalog/image_info.h"

#include "record_builder.h"
#include "test_env.h"
#include "test_helpers.h"
#include "tests/catalog/contract/fake_photheca.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <memory>

namespace {

// A fake catalog that counts how often a thumbnail is asked for, and can hand out
// thumbnails as files instead of streams.
class CountingCatalog : public FakePhotheca {
public:
    CountingCatalog() : FakePhotheca(FAKE_LOCAL) {}
    wxInputStream* GetThumbnailStream(long id) override {
        // Counted before the fake is asked, so a request that yields no stream counts too; the
        // totals in the tests on missing thumbnails include such requests.
        ++streams;
        return FakePhotheca::GetThumbnailStream(id);
    }
    wxString GetThumbnailFileName(long id) override {
        auto it = files.find(id);
        // An id without an entry gets an empty name, which sends the reader on to
        // GetThumbnailStream.
        return it == files.end() ? wxString() : it->second;
    }
    int streams = 0;
    std::map<long, wxString> files;
};

// The bytes of a PNG image of that size.
std::string PngBytes(const lvtest::ScopedTempDir& folder, int width, int height) {
    // The pixels are left unset because the tests look at sizes and at shared bitmap data, not at
    // colours.
    imImage image(width, height, "RGB", CharPixel);
    // Every call writes the same file again, so the bytes are read back before returning and the
    // file must not be used as a lasting thumbnail.
    const std::string path = folder.File("made.png");
    EXPECT_TRUE(image.SaveFile(path, "PNG"));
    return lvtest::ReadFile(path);
}

// Gives each test a new catalog in its own folder and an empty cache. The object cache's budget is
// static and shared by all caches of the process, so a test may lower it freely and leave the
// restoring to TearDown.
class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_catalog.Create(m_folder.File("thumbs.phb")));
        m_previousBudget = kvObjectCache::GetMaxSize();
    }
    // The cache is emptied while the catalog its entries are keyed by is still open, and the
    // budget is put back so that a test that lowered it does not affect the next one. The files go
    // last, after Close.
    void TearDown() override {
        m_cache.Flush();
        kvObjectCache::SetMaxSize(m_previousBudget);
        m_catalog.Close();
        DeleteFakePhothecaFiles(m_folder.File("thumbs.phb"));
    }
    // Adds an entry with these bytes as its thumbnail and returns its new id. Empty bytes mean an
    // entry without a thumbnail: AddImage then gets a null stream. Bytes that are no image are
    // stored as they are, which is how the tests make a corrupt thumbnail.
    long AddWithThumbnail(const std::string& bytes, FakePhotheca* catalog = nullptr) {
        if (catalog == nullptr) catalog = &m_catalog;
        std::unique_ptr<ptImageInfo> record = lvtest::RecordBuilder().BuildFor(*catalog);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        EXPECT_TRUE(catalog->AddImage(record.get(), nullptr, bytes.empty() ? nullptr : &in));
        return record->GetImageId();
    }

    // Members are destroyed in reverse order, so the cache goes before the catalog and the folder
    // goes last.
    lvtest::ScopedTempDir m_folder;
    CountingCatalog m_catalog;
    ThumbnailCache m_cache;
    std::uint64_t m_previousBudget = 0;
};

TEST_F(ThumbnailTest, DecodesOnceAndRendersOncePerSizeAndRotation) {
    const long id = AddWithThumbnail(PngBytes(m_folder, 200, 100));
    const wxBitmap first = GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(64, 64), 0);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.GetWidth(), 64);
    // The 200 x 100 image is scaled by 64 / 200 to fit the square, which keeps its proportions: 64
    // x 32.
    EXPECT_EQ(first.GetHeight(), 32);
    const wxBitmap again = GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(64, 64), 0);
    // IsSameAs compares the shared bitmap data and not the pixels, so a second rendering with
    // equal content would fail here.
    EXPECT_TRUE(again.IsSameAs(first)) << "the kept rendering is served";
    EXPECT_EQ(m_catalog.streams, 1);
    EXPECT_EQ(m_cache.GetCount(), 1u);

    const wxBitmap larger = GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(100, 100), 0);
    EXPECT_EQ(larger.GetWidth(), 100);
    const wxBitmap back = GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(64, 64), 0);
    // An entry keeps one rendering, and the 100 x 100 request replaced the first. The variable
    // first still holds its data, so a new rendering cannot happen to reuse the same address.
    EXPECT_FALSE(back.IsSameAs(first)) << "switching back renders again";
    EXPECT_EQ(back.GetWidth(), 64);
    EXPECT_EQ(m_catalog.streams, 1) << "every rendering starts from the kept image";

    // The turn comes before the fit: rotation 1 makes 200 x 100 into 100 x 200, which fits 64 x 64
    // as 32 x 64, while rotation 3 in a 300 x 300 box stays at 100 x 200. Keep the default-size
    // row last, since the size check after the loop counts the rendering it leaves behind.
    struct Case {
        int rotation;
        wxSize size;
        int width, height;
    } cases[] = {
        {1, wxSize(64, 64), 32, 64},  // a quarter turn
        {2, wxSize(64, 64), 64, 32},     {3, wxSize(300, 300), 100, 200},
        {5, wxSize(64, 64), 64, 32},      // no such rotation: unturned
        {0, wxSize(500, 500), 200, 100},  // never enlarged
        {0, wxDefaultSize, 128, 64},      // the cache's default size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        const wxBitmap bitmap = GetThumbnailBitmap(m_cache, &m_catalog, id, c.size, c.rotation);
        EXPECT_EQ(bitmap.GetWidth(), c.width);
        EXPECT_EQ(bitmap.GetHeight(), c.height);
    }
    EXPECT_EQ(m_catalog.streams, 1);
    ThumbnailCacheEntry* entry = m_cache.Find(&m_catalog, id);
    ASSERT_NE(entry, nullptr);
    // The entry's size is the decoded image plus its one current rendering, the 128 x 64 one from
    // the last row at three bytes a pixel, 24576 bytes. The earlier renderings no longer count.
    EXPECT_EQ(entry->GetSize(), entry->GetImage().GetMemorySize() + 128u * 64u * 3u);
}

TEST_F(ThumbnailTest, RemovedEntriesAreReadAgainAndCatalogsKeepTheirOwn) {
    const std::string bytes = PngBytes(m_folder, 40, 40);
    const long id = AddWithThumbnail(bytes);
    lvtest::ScopedTempDir otherFolder;
    CountingCatalog other;
    ASSERT_TRUE(other.Create(otherFolder.File("other.phb")));
    const long sameId = AddWithThumbnail(bytes, &other);
    // Both catalogs are new and give their first entry the same id, so the checks below hold only
    // if the cache's key includes the catalog as well as the id.
    ASSERT_EQ(sameId, id);

    GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(32, 32), 0);
    GetThumbnailBitmap(m_cache, &other, id, wxSize(32, 32), 0);
    EXPECT_EQ(m_cache.GetCount(), 2u);
    EXPECT_NE(m_cache.Find(&m_catalog, id), m_cache.Find(&other, id));

    m_cache.RemoveImage(&m_catalog, id);
    EXPECT_EQ(m_cache.GetCount(), 1u);
    GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(32, 32), 0);
    // One read for the first request and one after the removal; the other catalog counts its reads
    // in its own counter.
    EXPECT_EQ(m_catalog.streams, 2);

    // A second document's list is separate.
    ThumbnailCache second;
    GetThumbnailBitmap(second, &m_catalog, id, wxSize(32, 32), 0);
    EXPECT_EQ(second.GetCount(), 1u);
    // The first cache still holds this thumbnail, but the second one does not look there and reads
    // it again.
    EXPECT_EQ(m_catalog.streams, 3);

    // Lowering the budget empties every list at once.
    kvObjectCache::SetMaxSize(1);
    // Neither cache was called in between: SetMaxSize itself drops the entries, whichever list
    // they are in.
    EXPECT_EQ(m_cache.GetCount(), 0u);
    EXPECT_EQ(second.GetCount(), 0u);
    other.Close();
    DeleteFakePhothecaFiles(otherFolder.File("other.phb"));
}

TEST_F(ThumbnailTest, TheBudgetEvictsOlderEntriesOfAnyDocument) {
    const std::string bytes = PngBytes(m_folder, 50, 50);
    const long a = AddWithThumbnail(bytes);
    const long b = AddWithThumbnail(bytes);
    // A budget smaller than one entry: each new entry makes room by evicting the
    // entry held before it (the new one itself may go over until the next one).
    kvObjectCache::SetMaxSize(1000);
    GetThumbnailBitmap(m_cache, &m_catalog, a, wxSize(50, 50), 0);
    // The rendering alone takes 50 * 50 * 3 = 7500 bytes, far over the 1000, yet the entry stays
    // until another one comes in.
    ASSERT_NE(m_cache.Find(&m_catalog, a), nullptr);
    GetThumbnailBitmap(m_cache, &m_catalog, b, wxSize(50, 50), 0);
    EXPECT_EQ(m_cache.Find(&m_catalog, a), nullptr);
    EXPECT_NE(m_cache.Find(&m_catalog, b), nullptr);
    EXPECT_EQ(m_cache.GetCount(), 1u);
}

TEST_F(ThumbnailTest, ThumbnailFilesAreReadWhenTheCatalogNamesThem) {
    const std::string bytes = PngBytes(m_folder, 30, 60);
    // The entry has no stored thumbnail, so a bitmap of 30 x 60 can come from nowhere but the file
    // named below.
    const long id = AddWithThumbnail("");
    ASSERT_TRUE(lvtest::WriteFile(m_folder.File("thumb.png"), bytes));
    m_catalog.files[id] = m_folder.File("thumb.png");
    const wxBitmap bitmap = GetThumbnailBitmap(m_cache, &m_catalog, id, wxSize(64, 64), 0);
    EXPECT_EQ(bitmap.GetWidth(), 30);
    EXPECT_EQ(bitmap.GetHeight(), 60);
    EXPECT_EQ(m_catalog.streams, 0);
}

TEST_F(ThumbnailTest, MissingAndCorruptThumbnails) {
    const long none = AddWithThumbnail("");
    const long corrupt = AddWithThumbnail("this is no image");
    {
        lvtest::LogCapture log;
        // Asking twice shows that a missing thumbnail is not remembered: each request tries the
        // catalog again and logs its own error.
        for (int i = 0; i < 2; ++i) {
            const wxBitmap bitmap =
                GetThumbnailBitmap(m_cache, &m_catalog, none, wxSize(40, 40), 0);
            EXPECT_FALSE(bitmap.IsOk()) << "no stream: a null bitmap";
        }
        EXPECT_EQ(log.Errors(), std::vector<std::string>(2, "Unable to get bitmap stream!"));
    }
    // Created after the capture's block has ended, because switching logging off earlier would
    // hide the errors counted there.
    wxLogNull quiet;  // the decode failure may log through the library's handler
    const wxBitmap placeholder =
        GetThumbnailBitmap(m_cache, &m_catalog, corrupt, wxSize(80, 60), 0);
    ASSERT_TRUE(placeholder.IsOk());
    // The placeholder has exactly the size asked for, where a real thumbnail would be fitted into
    // it by its proportions.
    EXPECT_EQ(placeholder.GetWidth(), 80);
    EXPECT_EQ(placeholder.GetHeight(), 60);
    EXPECT_NE(placeholder.GetMask(), nullptr);
    const wxBitmap again = GetThumbnailBitmap(m_cache, &m_catalog, corrupt, wxSize(80, 60), 0);
    EXPECT_TRUE(again.IsSameAs(placeholder)) << "one placeholder per size";
    EXPECT_EQ(m_cache.GetCount(), 0u) << "a failed decode is not remembered";
    // Two requests for the missing thumbnail and two for the corrupt one, each of which read the
    // catalog anew.
    EXPECT_EQ(m_catalog.streams, 4);
    const wxBitmap other = GetNoImageBitmap(wxSize(20, 10));
    EXPECT_EQ(other.GetWidth(), 20);
    EXPECT_FALSE(other.IsSameAs(placeholder));
}

TEST_F(ThumbnailTest, PrefetchDecodesEachNewThumbnailOnceAndLeavesFailuresToTheCaller) {
    const long cached = AddWithThumbnail(PngBytes(m_folder, 20, 20));
    const long wide = AddWithThumbnail(PngBytes(m_folder, 90, 30));
    const long tall = AddWithThumbnail(PngBytes(m_folder, 30, 90));
    const long corrupt = AddWithThumbnail("this is no image");
    const long none = AddWithThumbnail("");
    const long fromFile = AddWithThumbnail("");
    ASSERT_TRUE(lvtest::WriteFile(m_folder.File("file.png"), PngBytes(m_folder, 40, 10)));
    m_catalog.files[fromFile] = m_folder.File("file.png");
    // The list holds an id that is already cached, one repeated side by side, one repeated at a
    // distance, two that fail and one that comes from a file.
    const std::vector<long> ids = {cached, wide, wide, tall, corrupt, none, fromFile, tall};

    // On the calling thread, on fewer workers than thumbnails, on more.
    for (int threads : {0, 1, 2, 16}) {
        SCOPED_TRACE(threads);
        m_cache.Flush();
        // Flushing and setting the counter back gives every thread count the same start, with just
        // the first thumbnail cached, so the same totals hold in each round.
        m_catalog.streams = 0;
        GetThumbnailBitmap(m_cache, &m_catalog, cached, wxSize(64, 64), 0);
        {
            lvtest::LogCapture log;
            // The five are wide, tall, corrupt, none and fromFile. The result counts the ids
            // tried, failures included, and leaves out repeats and the cached one.
            EXPECT_EQ(PrefetchThumbnails(m_cache, &m_catalog, ids, threads), 5u)
                << "each id not listed before counts once";
            const std::vector<std::string> errors = log.Errors();
            EXPECT_EQ(std::count(errors.begin(), errors.end(), "Unable to get bitmap stream!"), 0)
                << "a missing thumbnail is reported when it is asked for";
        }
        // The 1 is the request for the cached thumbnail before the prefetch; the 4 are wide, tall,
        // corrupt and none.
        EXPECT_EQ(m_catalog.streams, 1 + 4) << "one read per new id; the file needs no stream";
        // Listed are cached, wide, tall and fromFile.
        EXPECT_EQ(m_cache.GetCount(), 4u) << "the failures are not listed";
        // Nothing is left to do when every id is listed, so the result is 0 and the stream count
        // stays as it was.
        EXPECT_EQ(PrefetchThumbnails(m_cache, &m_catalog, {cached, wide, fromFile}, threads), 0u);

        const struct {
            long id;
            int width, height;
        } decoded[] = {{wide, 64, 21}, {tall, 21, 64}, {fromFile, 40, 10}};
        // Fitting 90 x 30 into 64 x 64 gives a height of 30 * 64 / 90 = 21.3, cut to 21; the 40 x
        // 10 file already fits and keeps its size.
        for (const auto& d : decoded) {
            ASSERT_NE(m_cache.Find(&m_catalog, d.id), nullptr);
            const wxBitmap bitmap =
                GetThumbnailBitmap(m_cache, &m_catalog, d.id, wxSize(64, 64), 0);
            EXPECT_EQ(bitmap.GetWidth(), d.width);
            EXPECT_EQ(bitmap.GetHeight(), d.height);
        }
        EXPECT_EQ(m_catalog.streams, 5) << "prefetched thumbnails are served from the list";

        // Lives to the end of this round only, so the next round's capture sees messages again.
        wxLogNull quiet;
        EXPECT_TRUE(GetThumbnailBitmap(m_cache, &m_catalog, corrupt, wxSize(30, 30), 0).IsOk());
        EXPECT_FALSE(GetThumbnailBitmap(m_cache, &m_catalog, none, wxSize(30, 30), 0).IsOk());
        // Five reads so far, plus one each for the corrupt and the missing thumbnail: a failed
        // prefetch leaves no mark, and the later request tries again and gives the placeholder or
        // the null bitmap itself.
        EXPECT_EQ(m_catalog.streams, 7);
    }
}

}  // namespace
