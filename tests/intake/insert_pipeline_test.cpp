// The read-ahead road gives what the one-at-a-time road gives: the same
// entries (ids, order, fields, custom values, thumbnails), the same custom
// fields, the same messages and the same stop on Cancel.
#include "intake/insert_pipeline.h"

#include "admin/image_properties.h"
#include "app/meta_data_maps.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"

#include "intake_fixture.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <memory>
#include <sstream>

using namespace intaketest;

namespace {

// Counts the calls, answers wxID_CANCEL at call number m_call and otherwise skips each third one.
// With 7 the answers run OK, OK, skip, OK, OK, skip, cancel. Counting starts at 1, so -1 never
// cancels.
class CancelAt : public InsertFileHooks {
public:
    explicit CancelAt(int call) : m_call(call) {}
    int EditProperties(ptImageInfo*, imImage*) override {
        ++m_calls;
        if (m_calls == m_call) return wxID_CANCEL;
        return m_calls % 3 == 0 ? static_cast<int>(ID_IMAGEPROP_SKIP) : static_cast<int>(wxID_OK);
    }

private:
    int m_call;
    int m_calls = 0;
};

// What one run leaves behind, as text, so that two runs compare with plain string equality and a
// failure prints both sides.
struct Outcome {
    std::string log;
    std::string entries;
    size_t inserted = 0;
};

std::string Thumbnail(ptPhotheca* catalog, long id) {
    return lvtest::DrainStream(catalog->GetThumbnailStream(id));
}

// Runs the whole list into a catalog of its own, so that the ids and custom fields of one run
// cannot touch those of the next. Both roads go through this one function; between two compared
// runs only the worker count changes, and in the storing test the folder of the files too.
Outcome RunBatch(Storage storage, const wxArrayString& files, unsigned workers,
                 const InsertFileOptions& options, int cancelAt) {
    lvtest::TestCatalog catalog(storage);
    ptPhotheca* photheca = catalog.photheca.get();
    MetaDataMapList maps;
    int state = METADATA_IGNORE;
    int asked = 0;
    // The applier works through the addresses of maps and state, so an answer given for one file
    // still holds for the files after it. Both have to outlive the applier.
    MetaDataApplier applier(photheca, &maps, &state, [&asked](const wxString&, int* s) {
        // The first question is answered "add this one", the second "add all".
        *s = ++asked == 1 ? METADATA_ADD : METADATA_ADD_ALL;
    });
    CancelAt hooks(cancelAt);
    Outcome outcome;
    bool cancel = false;
    {
        // Declared before the batch, so it is destroyed after it. The text is taken at the end of
        // the block, once the last Insert has returned.
        lvtest::LogCapture log;
        InsertBatch batch(files, photheca->GetThumbDimensions(), workers);
        // If the batch ran with fewer workers than asked, the comparison would set a road against
        // itself and prove nothing.
        EXPECT_EQ(batch.WorkerCount(), workers);
        // Files go in by rising index, and the loop ends after the file at which Insert sets
        // cancel.
        for (size_t i = 0; i < files.size() && !cancel; ++i)
            outcome.inserted += batch.Insert(i, photheca, options, hooks, applier, &cancel);
        outcome.log = log.Text();
    }
    std::ostringstream out;
    std::unique_ptr<CustomFieldDefArray> fields(photheca->GetCustomFields());
    for (size_t f = 0; f < fields->GetCount(); ++f)
        out << "field " << (*fields)[f].GetId() << " " << (*fields)[f].GetDescription() << " "
            << (*fields)[f].GetType() << "\n";
    // Runs one id past the number of files, so an entry too many would show up in the text as
    // well. With 12 names the ids 1 to 13 are tried.
    for (long id = 1; id <= static_cast<long>(files.size()) + 1; ++id) {
        std::unique_ptr<ptImageInfo> info(photheca->GetImageInfo(id));
        // An id without an entry writes nothing, so a gap on one road alone makes the texts
        // differ.
        if (!info) continue;
        out << id << " " << info->GetFilename() << " " << info->GetPath() << " "
            << info->GetImageType() << " " << info->GetWidth() << "x" << info->GetHeight() << " "
            << info->GetDataSize() << " " << photheca->GetStorageType(id) << " "
            << Thumbnail(photheca, id).size() << "\n";
        // Writes a line for every field, even when its value is empty, so the lines keep to the
        // order of the fields listed at the top.
        for (size_t f = 0; f < fields->GetCount(); ++f) {
            wxString value;
            info->GetCustomValue((*fields)[f].GetId(), value);
            out << "  " << value.Trim() << "\n";
        }
        EXPECT_FALSE(Thumbnail(photheca, id).empty());
    }
    outcome.entries = out.str();
    return outcome;
}

class InsertRoadsTest : public ::testing::TestWithParam<Storage> {
protected:
    // Builds a list of 12 names in this order: p0, p1, broken, p2, p3, missing, p3 again, p4, p5,
    // p6, p7, g.gif. The bad names sit between good ones, so a road that loses its place after a
    // failure gives different entries.
    void SetUp() override {
        for (int i = 0; i < 8; ++i) {
            const std::string path = dir.File("p" + std::to_string(i) + ".jpg");
            // Each picture has its own size, from 200x150 for p0 to 480x220 for p7, so swapped
            // entries are seen in the text.
            ASSERT_TRUE(MakePicture(path, "JPEG", 200 + 40 * i, 150 + 10 * i));
            // Only p0, p2, p4 and p6 carry these tags, and Make and Software differ from file to
            // file, so a value that lands on the wrong entry shows.
            if (i % 2 == 0) {
                ASSERT_TRUE(RunExiftool("-Make=Maker" + std::to_string(i) +
                                            " -Artist=\"Zoë\" -Software=Tool" + std::to_string(i),
                                        path));
            }
            names.Add(wxString::FromUTF8(path));
            if (i == 3) names.Add(wxString::FromUTF8(path));  // listed twice
        }
        ASSERT_TRUE(lvtest::WriteFile(dir.File("broken.jpg"), "no picture"));
        // The insert at 2 moves the later names up by one, so the index 5 below falls between the
        // two listings of p3.jpg.
        names.Insert(wxString::FromUTF8(dir.File("broken.jpg")), 2);
        names.Insert(wxString::FromUTF8(dir.File("missing.png")), 5);
        ASSERT_TRUE(MakePicture(dir.File("g.gif"), "GIF", 64, 64));
        names.Add(wxString::FromUTF8(dir.File("g.gif")));
    }
    lvtest::ScopedTempDir dir;
    wxArrayString names;
};

// Of the 12 names the second p3.jpg, broken.jpg and missing.png add nothing, which leaves the
// eight JPEGs and the GIF: 9.
TEST_P(InsertRoadsTest, ReadAheadGivesTheSameEntriesMessagesAndFields) {
    InsertFileOptions options;
    options.skipDups = true;
    const Outcome serial = RunBatch(GetParam(), names, 1, options, -1);
    const Outcome parallel = RunBatch(GetParam(), names, 4, options, -1);
    EXPECT_EQ(serial.inserted, 9u);
    EXPECT_EQ(parallel.inserted, serial.inserted);
    EXPECT_EQ(parallel.entries, serial.entries);
    EXPECT_EQ(parallel.log, serial.log);
    // Shows that the logs held a message, so their equality above is not that of two empty texts.
    EXPECT_NE(serial.log.find("broken.jpg"), std::string::npos);
}

TEST_P(InsertRoadsTest, StoringAndRemovingAFileListedTwiceAndCancelAgree) {
    // Copies, so that the removal of the first road leaves the second its files.
    lvtest::ScopedTempDir copies[2];
    wxArrayString lists[2];
    for (int road = 0; road < 2; ++road)
        for (const wxString& name : names) {
            const std::string target =
                copies[road].File(wxFileName(name).GetFullName().ToStdString());
            // Both folders are filled before either road runs. p3.jpg is written twice to the same
            // target but stays twice in the list.
            lvtest::WriteFile(target, lvtest::ReadFile(name.ToStdString()));
            lists[road].Add(wxString::FromUTF8(target));
        }
    InsertFileOptions options;
    options.copyFiles = true;
    options.removeFiles = true;
    options.editProperties = true;
    // The seventh call of the hook cancels, after two skips at calls 3 and 6, so both roads have
    // to stop at the same file.
    const Outcome serial = RunBatch(GetParam(), lists[0], 1, options, 7);
    const Outcome parallel = RunBatch(GetParam(), lists[1], 3, options, 7);
    EXPECT_EQ(parallel.inserted, serial.inserted);
    // The paths differ by the copies' folders only.
    auto strip = [](std::string text, const std::string& folder) {
        // Ends because the replacement does not contain the folder's path; each round removes one
        // occurrence.
        for (size_t at; (at = text.find(folder)) != std::string::npos;)
            text.replace(at, folder.size(), "<dir>");
        return text;
    };
    EXPECT_EQ(strip(parallel.entries, copies[1].Path()), strip(serial.entries, copies[0].Path()));
    EXPECT_EQ(strip(parallel.log, copies[1].Path()), strip(serial.log, copies[0].Path()));
}

INSTANTIATE_TEST_SUITE_P(Storages, InsertRoadsTest, ::testing::Values(XBASE, SQL),
                         [](const ::testing::TestParamInfo<Storage>& info) {
                             return std::string(StorageName(info.param));
                         });

}  // namespace

namespace {

// Invariant (4): decodes in flight never hold more than the memory budget,
// however many workers wait; a file larger than the budget decodes alone.
TEST(InsertReadAheadMemory, DecodesInFlightStayWithinTheBudget) {
    lvtest::ScopedTempDir dir;
    wxArrayString files;
    for (int i = 0; i < 8; ++i) {
        const std::string path = dir.File("m" + std::to_string(i) + ".png");
        ASSERT_TRUE(MakePicture(path, "PNG", 1200, 1000));
        files.Add(wxString::FromUTF8(path));
    }
    // The budgets below are multiples of this cost, so the cases hold whatever a decode of this
    // size is reckoned at.
    const std::uint64_t one = InsertReadAhead::DecodeBytes(wxSize(1200, 1000));
    const struct {
        std::uint64_t budget;
        std::uint64_t peakAtMost;
    } cases[] = {
        {one + one / 2, one},  // room for one decode at a time
        {one / 2, one},        // smaller than one file: each decodes alone
        {3 * one, 3 * one},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        InsertReadAhead ahead(files, wxSize(160, 160), 4, 64, c.budget);
        // Takes the files in list order, and each must come with its thumbnail: a tight budget may
        // delay a decode but not drop it.
        for (size_t i = 0; i < files.size(); ++i) {
            PreparedInsert prepared = ahead.Take(i);
            EXPECT_TRUE(prepared.thumbnailOk) << i;
        }
        // At least one decode must have been counted, or a peak left at zero would pass the upper
        // bound.
        EXPECT_GE(ahead.PeakDecodeBytes(), one);
        EXPECT_LE(ahead.PeakDecodeBytes(), c.peakAtMost);
    }
}

}  // namespace
