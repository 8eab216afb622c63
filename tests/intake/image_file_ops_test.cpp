// Delete, copy or move into the Photheca, move to a folder and the update
// commands, with failures injected at each step.
#include "intake/image_file_ops.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/vocabulary.h"
#include "catalog/xbase/io_faults.h"
#include "foundation/image.h"

#include "commands_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <magick/api.h>
#include <wx/mstream.h>

#include <filesystem>
#include <memory>

namespace lvtest {
namespace {

// Builds a source and a destination folder and one 40 x 20 PNG that most entries share, so a test
// can tell by comparing bytes whether a picture arrived whole. Each test runs once per storage
// listed at the end.
class FileOpsTest : public IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        std::filesystem::create_directories(Path("src"));
        std::filesystem::create_directories(Path("dest"));
        m_png = ImageBytes("PNG", 40, 20, 10, 200, 10);
        m_pngType = ImageTypeFromName("PNG");
    }
    // Adds an entry whose picture is a file in src, and returns its id. The file holds exactly
    // m_png.
    long Local(const std::string& name) {
        return AddLocal(m_catalog.get(), Path("src/" + name), m_png, m_pngType, 40, 20);
    }
    // Asks the catalog anew on each call, so checks see what a command wrote rather than an
    // earlier copy. The caller owns the result, which is null once the entry is deleted.
    std::unique_ptr<ptImageInfo> Entry(long id) {
        return std::unique_ptr<ptImageInfo>(m_catalog->GetImageInfo(id));
    }
    static wxArrayLong Ids(std::initializer_list<long> ids) {
        wxArrayLong list;
        for (long id : ids) list.push_back(id);
        return list;
    }

    std::string m_png;
    int m_pngType = 0;
};

// The flag decides about files only: the entries go in both runs. A picture held in the catalog
// has no file of its own, yet it counts, which makes the second result 2.
TEST_P(FileOpsTest, DeleteRemovesEntriesAndOnlyAskedFiles) {
    const long keep = Local("keep.png");
    const long gone = Local("gone.png");
    const long stored = AddStored(m_catalog.get(), "s.png", m_png, m_pngType, 40, 20);
    ScriptedPrompter prompter;
    EXPECT_EQ(DeleteImagesRun(m_catalog.get(), Ids({keep}), false, prompter), 1);
    EXPECT_EQ(DeleteImagesRun(m_catalog.get(), Ids({gone, stored}), true, prompter), 2);
    EXPECT_TRUE(std::filesystem::exists(Path("src/keep.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("src/gone.png")));
    for (long id : {keep, gone, stored}) EXPECT_FALSE(Entry(id)) << id;
}

// Stopping at index 0 comes before the first image is touched, so both the entry and its file
// survive although file removal was asked for.
TEST_P(FileOpsTest, DeleteAbortedAtOnceDeletesNothing) {
    const long id = Local("a.png");
    ScriptedPrompter prompter;
    prompter.stopAt = 0;
    EXPECT_EQ(DeleteImagesRun(m_catalog.get(), Ids({id}), true, prompter), 0);
    EXPECT_TRUE(Entry(id));
    EXPECT_TRUE(std::filesystem::exists(Path("src/a.png")));
}

TEST_P(FileOpsTest, CopyAndMoveIntoThePhotheca) {
    const long copied = Local("copy.png");
    const long moved = Local("move.png");
    ScriptedPrompter prompter;
    EXPECT_EQ(StoreImagesInCatalogRun(m_catalog.get(), Ids({copied}), false, prompter), 1);
    // The copied image is listed again but is already in the Photheca, so only the other one
    // counts. Its source file also survives this run, although the flag now asks for a move.
    EXPECT_EQ(StoreImagesInCatalogRun(m_catalog.get(), Ids({moved, copied}), true, prompter), 1);
    EXPECT_EQ(m_catalog->GetStorageType(copied), STORAGE_PHOTHECA);
    EXPECT_EQ(m_catalog->GetStorageType(moved), STORAGE_PHOTHECA);
    EXPECT_TRUE(std::filesystem::exists(Path("src/copy.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("src/move.png")));
    // The stored bytes are the file's own, not a picture encoded again.
    EXPECT_EQ(StoredData(m_catalog.get(), moved), m_png);
    EXPECT_EQ(Entry(moved)->GetFilename().Trim(), "move.png");
}

// Two different failures in one run: the first image can be read but not stored, the second has no
// file to read. A source file may only go once its picture is stored.
TEST_P(FileOpsTest, FailedStoreOrMissingFileKeepsTheSource) {
    const long id = Local("a.png");
    const long missing = Local("missing.png");
    std::filesystem::remove(Path("src/missing.png"));
    m_faults.store = true;
    // Captures the messages of the run below, so they can be counted.
    lvtest::LogCapture log;
    ScriptedPrompter prompter;
    EXPECT_EQ(StoreImagesInCatalogRun(m_catalog.get(), Ids({id, missing}), true, prompter), 0);
    EXPECT_TRUE(std::filesystem::exists(Path("src/a.png")));
    EXPECT_EQ(m_catalog->GetStorageType(id), STORAGE_LOCAL_FILE);
    EXPECT_EQ(m_catalog->GetStorageType(missing), STORAGE_LOCAL_FILE);
    // One error per image shows that the run carries on after the first failure.
    EXPECT_EQ(log.Errors().size(), 2u);
}

// Naming option 0 keeps the file names. A stored picture is written out as a file and its entry
// becomes a local one, so both kinds end up alike.
TEST_P(FileOpsTest, MoveToFolderMovesLocalAndStoredImages) {
    const long local = Local("a.png");
    const long stored = AddStored(m_catalog.get(), "b.png", m_png, m_pngType, 40, 20);
    ScriptedPrompter prompter;
    const MoveResult result = MoveImagesToFolderRun(m_catalog.get(), Ids({local, stored}),
                                                    Path("dest"), false, 0, prompter);
    EXPECT_EQ(result.moved, 2);
    EXPECT_FALSE(result.ended);
    EXPECT_FALSE(std::filesystem::exists(Path("src/a.png")));
    EXPECT_EQ(ReadFile(Path("dest/a.png")), m_png);
    EXPECT_EQ(ReadFile(Path("dest/b.png")), m_png);
    EXPECT_EQ(m_catalog->GetStorageType(stored), STORAGE_LOCAL_FILE);
    // The recorded folder and the file the catalog finds must agree, or the entry would point to a
    // picture that is not there.
    for (long id : {local, stored}) {
        EXPECT_EQ(Entry(id)->GetPath().Trim(), Path("dest"));
        EXPECT_EQ(m_catalog->LocateImageFile(id, nullptr),
                  Path("dest/") + Entry(id)->GetFilename().Trim().ToStdString());
    }
}

TEST_P(FileOpsTest, MoveToFolderByIdAndOntoItself) {
    const long id = Local("a.png");
    ScriptedPrompter prompter;
    // Source and target are one file here. Treating this as an ordinary copy followed by removal
    // of the source would lose the picture.
    MoveImagesToFolderRun(m_catalog.get(), Ids({id}), Path("src"), false, 0, prompter);
    EXPECT_EQ(ReadFile(Path("src/a.png")), m_png);  // the same file: only the entry is written
    MoveImagesToFolderRun(m_catalog.get(), Ids({id}), Path("dest"), false, 1, prompter);
    // Naming option 1 builds the name from the id, padded with zeros to ten digits, and keeps the
    // extension: id 7 would give 0000000007.png.
    const std::string name = wxString::Format("%010ld.png", id).ToStdString();
    EXPECT_EQ(ReadFile(Path("dest/" + name)), m_png);
    EXPECT_EQ(Entry(id)->GetFilename().Trim(), name);
}

// When the entry can't be rewritten it still names the old folder, so the source must stay and no
// copy may be left in dest. The failure also ends the run.
TEST_P(FileOpsTest, FailedUpdateLeavesSourceAndEntry) {
    const long id = Local("a.png");
    m_faults.update = true;
    lvtest::LogCapture log;
    ScriptedPrompter prompter;
    const MoveResult result =
        MoveImagesToFolderRun(m_catalog.get(), Ids({id}), Path("dest"), false, 0, prompter);
    // Clears the fault so that it affects nothing but the run above.
    m_faults.update = false;
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(ReadFile(Path("src/a.png")), m_png);
    EXPECT_FALSE(std::filesystem::exists(Path("dest/a.png")));
    EXPECT_EQ(Entry(id)->GetPath().Trim(), Path("src"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

// The target folder does not exist, so the first copy fails. Unlike storing into the Photheca,
// which goes on to the next image, a move ends here and leaves both files and the first entry as
// they were.
TEST_P(FileOpsTest, FailedCopyEndsTheRunWithTheSourceKept) {
    const long first = Local("a.png");
    const long second = Local("b.png");
    lvtest::LogCapture log;
    ScriptedPrompter prompter;
    const MoveResult result = MoveImagesToFolderRun(m_catalog.get(), Ids({first, second}),
                                                    Path("no/such/folder"), true, 0, prompter);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.moved, 0);
    EXPECT_TRUE(std::filesystem::exists(Path("src/a.png")));
    EXPECT_TRUE(std::filesystem::exists(Path("src/b.png")));
    EXPECT_EQ(Entry(first)->GetPath().Trim(), Path("src"));
    EXPECT_FALSE(log.Errors().empty());
}

// Two entries from different folders share the name a.png. Overwriting is allowed, but it must not
// let the second picture replace the first, which this run has just put there and whose source is
// gone.
TEST_P(FileOpsTest, SameNamesNeverOverwriteAFileOfTheSameRun) {
    std::filesystem::create_directories(Path("src/other"));
    const long first = Local("a.png");
    // The contents are plain text, which shows that a move carries bytes over without having to
    // decode them as a picture.
    const long second =
        AddLocal(m_catalog.get(), Path("src/other/a.png"), "second", m_pngType, 40, 20);
    ScriptedPrompter prompter;  // overwrite on, still asked; no answer ends the run
    const MoveResult result = MoveImagesToFolderRun(m_catalog.get(), Ids({first, second}),
                                                    Path("dest"), true, 0, prompter);
    EXPECT_EQ(result.moved, 1);
    EXPECT_TRUE(result.ended);
    // The question came up once, for the second image; the prompter had no answer, so that image
    // stays where it was.
    EXPECT_EQ(prompter.targetQuestions.size(), 1u);
    EXPECT_EQ(ReadFile(Path("dest/a.png")), m_png);
    EXPECT_EQ(ReadFile(Path("src/other/a.png")), "second");

    ScriptedPrompter renaming;
    // With overwriting off, the a.png already in dest raises the question again, and this prompter
    // answers it. The answer has no extension, and both the file and the entry end up with the
    // name "renamed." including the dot.
    renaming.newTargets = {wxString(Path("dest/renamed"))};
    MoveImagesToFolderRun(m_catalog.get(), Ids({second}), Path("dest"), false, 0, renaming);
    EXPECT_EQ(ReadFile(Path("dest/renamed.")), "second");
    EXPECT_EQ(Entry(second)->GetFilename().Trim(), "renamed.");
}

TEST_P(FileOpsTest, HostileFileNameIsRefused) {
    const long id = Local("a.png");
    std::unique_ptr<ptImageInfo> entry = Entry(id);
    // Written straight into the entry, because a name with a folder part has to come from the
    // catalog here. Joined to dest it would lead to a.png one level above, the place checked at
    // the end.
    entry->SetFilename("../a.png");
    ASSERT_TRUE(m_catalog->UpdateImage(entry.get()));
    lvtest::LogCapture log;
    ScriptedPrompter prompter;
    const MoveResult result =
        MoveImagesToFolderRun(m_catalog.get(), Ids({id}), Path("dest"), true, 0, prompter);
    EXPECT_EQ(result.moved, 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(Path("src/a.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("a.png")));
}

// The type, dimensions, data size and bytes all follow the new file, while the entry keeps its own
// name. It is therefore still called old.png although it now holds a JPEG of 64 x 32.
TEST_P(FileOpsTest, UpdateImageFromFileReplacesDataAndKeepsNames) {
    const long id = AddStored(m_catalog.get(), "old.png", m_png, m_pngType, 40, 20);
    const std::string jpeg = ImageBytes("JPEG", 64, 32, 0, 0, 255);
    ASSERT_TRUE(WriteFile(Path("new.jpg"), jpeg));
    EXPECT_EQ(UpdateImageFromFileRun(m_catalog.get(), id, Path("new.jpg")),
              UpdateFromFileResult::Updated);
    std::unique_ptr<ptImageInfo> entry = Entry(id);
    EXPECT_EQ(entry->GetFilename().Trim(), "old.png");
    EXPECT_EQ(entry->GetImageType(), IMAGE_TYPE_JPEG);
    EXPECT_EQ(entry->GetWidth(), 64);
    EXPECT_EQ(entry->GetHeight(), 32);
    EXPECT_EQ(entry->GetDataSize(), static_cast<long>(jpeg.size()));
    EXPECT_EQ(StoredData(m_catalog.get(), id), jpeg);
}

// The first three cases each stop for a different reason, and the last fails at the record write.
// After all of them the entry must still describe the 40-wide PNG.
TEST_P(FileOpsTest, UpdateImageFromFileChangesNothingOnBadInput) {
    const long stored = AddStored(m_catalog.get(), "old.png", m_png, m_pngType, 40, 20);
    const long local = Local("a.png");
    ASSERT_TRUE(WriteFile(Path("garbage.png"), "no picture"));
    // The local entry is refused even though its file is a good picture, since only stored images
    // can be updated this way. In the third case the .png extension doesn't help: the contents
    // decide.
    const struct {
        long id;
        std::string path;
        UpdateFromFileResult expected;
    } cases[] = {
        {local, Path("src/a.png"), UpdateFromFileResult::NotStored},
        {stored, Path("missing.png"), UpdateFromFileResult::CannotAccess},
        {stored, Path("garbage.png"), UpdateFromFileResult::NotAnImage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateImageFromFileRun(m_catalog.get(), c.id, c.path), c.expected) << c.path;
    // A valid picture, so that the injected record failure is the only thing that can go wrong.
    ASSERT_TRUE(WriteFile(Path("new.jpg"), ImageBytes("JPEG", 8, 8, 1, 2, 3)));
    m_faults.update = true;
    lvtest::LogCapture log;
    EXPECT_EQ(UpdateImageFromFileRun(m_catalog.get(), stored, Path("new.jpg")),
              UpdateFromFileResult::Failed);
    m_faults.update = false;
    EXPECT_EQ(Entry(stored)->GetImageType(), m_pngType);
    EXPECT_EQ(Entry(stored)->GetWidth(), 40);
}

// The good image is 400 x 200. Its longer side is brought to 128, a factor of 0.32, which makes
// the shorter side 64.
TEST_P(FileOpsTest, UpdateThumbnailsRebuildsFromTheImage) {
    const long id = AddStored(m_catalog.get(), "a.png", ImageBytes("PNG", 400, 200, 9, 9, 9),
                              m_pngType, 400, 200);
    const long missing = Local("gone.png");
    std::filesystem::remove(Path("src/gone.png"));
    std::vector<long> dropped;
    ScriptedPrompter prompter;
    // Only one thumbnail could be rebuilt, yet the callback gets both ids in list order, including
    // the one whose file is missing.
    EXPECT_EQ(UpdateThumbnailsRun(m_catalog.get(), Ids({id, missing}), prompter,
                                  [&](long dropId) { dropped.push_back(dropId); }),
              1);
    EXPECT_EQ(dropped, (std::vector<long>{id, missing}));
    std::unique_ptr<wxInputStream> thumb(m_catalog->GetThumbnailStream(id));
    ASSERT_TRUE(thumb);
    imImage image;
    image.LoadFile(*thumb);
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.GetWidth(), 128);
    EXPECT_EQ(image.GetHeight(), 64);
}

// A failure at any write of Update Image from File keeps a whole entry: after
// the catalog opens again its record and its stored picture are both the old
// ones or both the new ones, and the picture it names is there. XBase fails
// at every write in turn; SQL has its store or its record write refused.
TEST_P(FileOpsTest, UpdateImageFromFileThatFailsKeepsAWholeEntry) {
    const std::string jpeg = ImageBytes("JPEG", 8, 4, 1, 2, 3);
    ASSERT_TRUE(WriteFile(Path("new.jpg"), jpeg));
    const wxString catalogFile = m_catalog->GetFileName();
    int failures = 0;
    // Each round moves the failure one write further on, until an update gets through and ends the
    // loop. The limit of 200 only keeps it from running without end.
    for (long writes = 0; writes < 200; ++writes) {
        SCOPED_TRACE(writes);
        // The entry is added before the fault is armed, so the failure can only hit the update.
        const long id = AddStored(m_catalog.get(), "old.png", m_png, m_pngType, 40, 20);
        lvtest::LogCapture log;
        if (GetParam() == Storage::XBase) {
            xbfaults::Arm(xbfaults::Kind::kFullDisk, writes);
        } else {
            // SQL needs three rounds: the store is refused in round 0, the record write in round
            // 1, and round 2 has no fault and succeeds.
            m_faults.store = writes == 0;
            m_faults.update = writes == 1;
        }
        const UpdateFromFileResult result =
            UpdateImageFromFileRun(m_catalog.get(), id, Path("new.jpg"));
        // Faults go off before the catalog is closed and opened, or they would disturb those steps
        // as well.
        xbfaults::Disarm();
        m_faults = Faults();
        if (result == UpdateFromFileResult::Updated) break;
        ++failures;
        EXPECT_EQ(result, UpdateFromFileResult::Failed);
        EXPECT_FALSE(log.Errors().empty());
        // Opening again makes the checks below read what is really on disk, not what the catalog
        // object still remembers.
        ASSERT_TRUE(m_catalog->Close());
        ASSERT_TRUE(m_catalog->Open(catalogFile)) << m_catalog->GetLastErrorText();
        std::unique_ptr<ptImageInfo> entry = Entry(id);
        ASSERT_TRUE(entry);
        EXPECT_EQ(m_catalog->GetStorageType(id), STORAGE_PHOTHECA);
        const std::string data = StoredData(m_catalog.get(), id);
        // The recorded type tells which state to expect: PNG needs width 40 and the old bytes,
        // JPEG needs width 8 and the new ones. A mixture of the two fails in either branch.
        if (entry->GetImageType() == m_pngType) {
            EXPECT_EQ(entry->GetWidth(), 40);
            EXPECT_EQ(data, m_png);
        } else {
            EXPECT_EQ(entry->GetImageType(), IMAGE_TYPE_JPEG);
            EXPECT_EQ(entry->GetWidth(), 8);
            EXPECT_EQ(data, jpeg);
        }
        // Later rounds would only repeat the same fault, so the first bad one ends the test.
        if (HasFailure()) return;
    }
    // Guards against a loop that proves nothing: if the faults had no effect, the first update
    // would succeed and no failure would ever have been checked.
    EXPECT_GE(failures, 2);
}

// Update Thumbnail(s) and Update Image from File make the thumbnail an insert
// makes: never larger than the picture, in RGB whatever the picture's colours.
TEST_P(FileOpsTest, UpdatedThumbnailsAreNeverEnlargedAndAlwaysRgb) {
    imImage cmyk;
    {
        const std::string rgb = ImageBytes("JPEG", 60, 30, 200, 30, 30);
        // The stream reads from the string without copying it, so the string has to outlive it.
        wxMemoryInputStream in(rgb.data(), rgb.size());
        ASSERT_TRUE(cmyk.LoadFile(in, "JPEG"));
        cmyk.SetImageType(ColorSeparationType, 0);
        ASSERT_TRUE(cmyk.SaveFile(Path("cmyk.jpg"), "JPEG"));
        // Loads the saved file again to be sure that it really is CMYK; otherwise the third
        // picture would not test the colour conversion.
        imImage back;
        ASSERT_TRUE(back.LoadFile(Path("cmyk.jpg")));
        ASSERT_EQ(back.GetImage()->colorspace, CMYKColorspace);
    }
    const std::string small = ImageBytes("PNG", 40, 20, 10, 200, 10);
    const std::string large = ImageBytes("PNG", 400, 200, 9, 9, 9);
    // Two pictures already fit within 128 and must keep their size; only the large one is scaled
    // down.
    const struct {
        const char* picture;
        std::string bytes;
        int type;
        wxSize thumbnail;
    } pictures[] = {
        {"40 x 20", small, m_pngType, wxSize(40, 20)},
        {"400 x 200", large, m_pngType, wxSize(128, 64)},
        {"CMYK 60 x 30", ReadFile(Path("cmyk.jpg")), IMAGE_TYPE_JPEG, wxSize(60, 30)},
    };
    for (const auto& picture : pictures) {
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(std::string(picture.picture) +
                         (fromFile ? ", Update Image from File" : ", Update Thumbnail(s)"));
            long id = 0;
            if (fromFile) {
                id = AddStored(m_catalog.get(), "old.png", m_png, m_pngType, 40, 20);
                ASSERT_TRUE(WriteFile(Path("update.img"), picture.bytes));
                ASSERT_EQ(UpdateImageFromFileRun(m_catalog.get(), id, Path("update.img")),
                          UpdateFromFileResult::Updated);
            } else {
                // The entry is given a size of 1 x 1, which none of the pictures has, so the
                // expected thumbnail can only come from decoding the picture. The callback may be
                // left out, as the null below shows.
                id = AddStored(m_catalog.get(), "a.img", picture.bytes, picture.type, 1, 1);
                ScriptedPrompter prompter;
                ASSERT_EQ(UpdateThumbnailsRun(m_catalog.get(), Ids({id}), prompter, nullptr), 1);
            }
            std::unique_ptr<wxInputStream> thumb(m_catalog->GetThumbnailStream(id));
            ASSERT_TRUE(thumb);
            imImage image;
            image.LoadFile(*thumb);
            ASSERT_TRUE(image.Ok());
            EXPECT_EQ(wxSize(image.GetWidth(), image.GetHeight()), picture.thumbnail);
            EXPECT_EQ(image.GetImage()->colorspace, RGBColorspace);
        }
    }
}

// The function turns each storage into a readable suffix for the test name. Google Test requires
// these suffixes to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Storages, FileOpsTest, ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return std::string(StorageName(info.param)); });

}  // namespace
}  // namespace lvtest
