// The extraction loop over a small real catalog of both storages.
#include "catalog/image_types.h"
#include "foundation/image.h"
#include "intake/extract_data.h"
#include "intake/extract_run.h"

#include "commands_fixture.h"
#include "intake_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace lvtest {
namespace {

// Fixture for the extraction tests: it fills a catalog with three stored copies of one PNG and
// points the settings at an empty output folder. A test adjusts m_data or m_ids, calls Run with a
// scripted prompter, then checks the result, the questions asked and the files left in the folder.
class ExtractTest : public IntakeTest {
protected:
    void SetUp() override {
        // Must come first, because the catalog used below is not created in this method.
        IntakeTest::SetUp();
        std::filesystem::create_directories(Out(""));
        m_png = ImageBytes("PNG", 100, 50, 200, 30, 40);
        for (int i = 0; i < 3; ++i) {
            const long id = AddStored(m_catalog.get(), wxString::Format("pic%d.png", i), m_png,
                                      ImageTypeFromName("PNG"), 100, 50);
            m_ids.push_back(id);
        }
        m_data.Load();
        // Set after Load, so the output goes to the test's folder whatever path the loaded
        // settings hold.
        m_data.Path = Out("") + "/";
    }
    std::string Out(const std::string& name) const { return Path("out/" + name); }
    // Passes the ids in their order and reads each image through the catalog's stream. The
    // prompter is the caller's, so its recorded questions can be checked after the run.
    ExtractResult Run(ScriptedPrompter& prompter) {
        ptPhotheca* catalog = m_catalog.get();
        return ExtractImagesRun(catalog, m_ids, m_data, prompter, [catalog](long id) {
            return catalog->GetImageStream(id, nullptr);
        });
    }
    // Names in the output folder (temporary files included).
    std::vector<std::string> OutFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Out("")))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; sorting lets tests compare with a literal
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_png;
    wxArrayLong m_ids;
    ExtractData m_data;
};

TEST_P(ExtractTest, CopiesStoredBytesUnchangedUnderTheirOwnNames) {
    ScriptedPrompter prompter;
    const ExtractResult result = Run(prompter);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"pic0.png", "pic1.png", "pic2.png"}));
    // Equal bytes show that the image was copied and not decoded and encoded again.
    EXPECT_EQ(ReadFile(Out("pic1.png")), m_png);
    EXPECT_EQ(result.nextNumber, m_data.StartNum);
}

// The mode of a file as stat(1) prints it ("644").
std::string ModeOf(const std::string& path) {
    std::string mode = intaketest::CommandOutput("stat -c %a " + intaketest::ShellQuoted(path));
    while (!mode.empty() && (mode.back() == '\n' || mode.back() == ' ')) mode.pop_back();
    return mode;
}

// Extracted and moved files are the user's: they get the mode any new file
// gets under the umask, not the private mode of a temporary file.
TEST_P(ExtractTest, WrittenFilesTakeTheModeOfTheUmask) {
    // The umask belongs to the whole process, so the previous value is kept to be put back at the
    // end.
    const mode_t previous = ::umask(022);
    // New files start from 666 and lose the bits of the mask: 022 leaves 644 and 002 leaves 664.
    // The third case shows that the mode follows the mask and is not a fixed 644.
    const struct {
        const char* what;
        bool convert;
        mode_t mask;
        const char* mode;
    } cases[] = {
        {"copied", false, 022, "644"},
        {"converted", true, 022, "644"},
        {"copied under umask 002", false, 002, "664"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::umask(c.mask);
        // Emptying the folder keeps files of the previous case from raising overwrite questions or
        // passing on their old mode.
        std::filesystem::remove_all(Out(""));
        std::filesystem::create_directories(Out(""));
        m_data.Convert = c.convert;
        m_data.ImageType = IMAGE_TYPE_JPEG;
        ScriptedPrompter prompter;
        // Also guards the loop below, which would pass without checking anything if no file had
        // been written.
        ASSERT_EQ(Run(prompter).written, 3);
        for (const std::string& name : OutFiles()) EXPECT_EQ(ModeOf(Out(name)), c.mode) << name;
    }
    ::umask(022);
    // The last case ran under 002, so the mask had to go back to 022 for the moved files to come
    // out as 644.
    std::filesystem::create_directories(Path("moved"));
    ScriptedPrompter prompter;
    const MoveResult moved =
        MoveImagesToFolderRun(m_catalog.get(), m_ids, Path("moved"), false, 0, prompter);
    EXPECT_EQ(moved.moved, 3);
    EXPECT_EQ(ModeOf(Path("moved/pic0.png")), "644");
    ::umask(previous);
}

TEST_P(ExtractTest, RenamesResizesAndConvertsWithNumbers) {
    m_data.Rename = true;
    m_data.Filename = "img";
    // Three images take the numbers 7, 8 and 9, so the next free number is 10. With a padding of 1
    // the numbers get no leading zeros.
    m_data.StartNum = 7;
    m_data.Padding = 1;
    m_data.Resize = true;
    m_data.MaintainAspectRatio = true;
    // Width and height are a box to fit into: 100 x 50 can grow 4 times by width and 8 times by
    // height. The smaller factor wins, giving 400 x 200.
    m_data.Width = 400;
    m_data.Height = 400;
    m_data.Filter = 12;  // Lanczos
    m_data.Convert = true;
    m_data.ImageType = IMAGE_TYPE_JPEG;
    m_data.Quality = 90;
    ScriptedPrompter prompter;
    const ExtractResult result = Run(prompter);
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(result.nextNumber, 10);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"img7.jpg", "img8.jpg", "img9.jpg"}));
    imImage image(wxString(Out("img8.jpg")));
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(imImage::GetImageFormat(Out("img8.jpg")), "JPEG");
    EXPECT_EQ(image.GetWidth(), 400);
    EXPECT_EQ(image.GetHeight(), 200);
    const imPixel pixel = image.GetPixel(200, 100);
    // JPEG is lossy, so the source colour 200, 30, 40 is matched within a tolerance.
    EXPECT_NEAR(pixel.red, 200, 6);
    EXPECT_NEAR(pixel.green, 30, 6);
    EXPECT_NEAR(pixel.blue, 40, 6);
}

TEST_P(ExtractTest, ExactSizeWithoutAspectAndPlainScaling) {
    m_data.Resize = true;
    m_data.MaintainAspectRatio = false;
    m_data.Filter = -1;
    // The source is 2:1, so keeping its ratio would give 30 x 15; here both numbers must be taken
    // as they are.
    m_data.Width = 30;
    m_data.Height = 40;
    ScriptedPrompter prompter;
    Run(prompter);
    const wxSize size = imImage::GetImageSize(Out("pic0.png"));
    EXPECT_EQ(size, wxSize(30, 40));
    EXPECT_EQ(imImage::GetImageFormat(Out("pic0.png")), "PNG");
}

TEST_P(ExtractTest, OverwriteQuestionNoLeavesAGapAndCancelEnds) {
    m_data.Rename = true;
    // The name already has an extension, and the number must go before it: img0.png.
    m_data.Filename = "img.png";
    m_data.StartNum = 0;
    ASSERT_TRUE(WriteFile(Out("img1.png"), "keep"));
    ScriptedPrompter prompter;
    prompter.overwriteAnswers = {EXTRACT_NO};
    ExtractResult result = Run(prompter);
    EXPECT_EQ(ReadFile(Out("img1.png")), "keep");
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"img0.png", "img1.png", "img2.png"}));
    // The refused image still uses up number 1. The third image therefore becomes img2.png, and
    // the next number is 3 although only two files were written.
    EXPECT_EQ(result.nextNumber, 3);

    ScriptedPrompter cancel;  // unscripted: Cancel at the first existing file
    // Starting at 0 again makes the first name collide with the img0.png of the run above. Cancel
    // then ends the run with nothing written, but number 0 counts as used, so the next is 1.
    m_data.StartNum = 0;
    result = Run(cancel);
    EXPECT_EQ(cancel.overwriteQuestions.size(), 1u);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(result.nextNumber, 1);
}

TEST_P(ExtractTest, AbortFinishesTheCurrentImageOnly) {
    m_data.Convert = true;
    m_data.ImageType = IMAGE_TYPE_JPEG;
    ScriptedPrompter prompter;
    // The stop comes at the first image, which must still be finished; the other two are not
    // started.
    prompter.stopAt = 0;
    const ExtractResult result = Run(prompter);
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"pic0.jpg"}));
}

TEST_P(ExtractTest, MissingFolderIsAWriteFailureAndLeavesNothing) {
    m_data.Path = Path("missing");
    ScriptedPrompter prompter;
    // One answer covers the remaining images, so three failures lead to a single question.
    prompter.failureAnswers = {EXTRACT_YES_TO_ALL};
    const ExtractResult result = Run(prompter);
    EXPECT_EQ(result.written, 0);
    // ASSERT, because the next check reads element 0 of this list.
    ASSERT_EQ(prompter.failureQuestions.size(), 1u);
    EXPECT_NE(prompter.failureQuestions[0].Find("unable to write image to"), wxNOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

TEST_P(ExtractTest, UnreadableImageAsksAndNoEndsTheRun) {
    const long bad = AddStored(m_catalog.get(), "bad.png", "not an image at all",
                               ImageTypeFromName("PNG"), 10, 10);
    // Placed first, so that ending the run here leaves the three good images unwritten and the
    // folder empty.
    m_ids.Insert(bad, 0);
    // Conversion has to decode the image, whereas a plain copy could pass these bytes on unread.
    m_data.Convert = true;
    m_data.ImageType = IMAGE_TYPE_JPEG;
    ScriptedPrompter prompter;  // No: skip it and end
    const ExtractResult result = Run(prompter);
    ASSERT_EQ(prompter.failureQuestions.size(), 1u);
    // The question names the image by its id, padded with zeros to ten digits: 4 would appear as
    // 0000000004.
    EXPECT_NE(prompter.failureQuestions[0].Find(wxString::Format("%010ld", bad)), wxNOT_FOUND);
    EXPECT_EQ(result.written, 0);
    EXPECT_TRUE(OutFiles().empty());
}

TEST_P(ExtractTest, NeverWritesOverItsOwnSource) {
    // The source lies in the output folder, and converting PNG to PNG keeps its name, so source
    // and target are the same file.
    const std::string source = Out("local.png");
    const long id = AddLocal(m_catalog.get(), source, m_png, ImageTypeFromName("PNG"), 100, 50);
    m_ids.clear();
    m_ids.push_back(id);
    m_data.Convert = true;
    m_data.ImageType = ImageTypeFromName("PNG");
    ScriptedPrompter prompter;
    // The user agrees to overwrite, so the refusal has to come from the run itself and is reported
    // as a failure.
    prompter.overwriteAnswers = {EXTRACT_YES};
    prompter.failureAnswers = {EXTRACT_YES};
    const ExtractResult result = Run(prompter);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(prompter.failureQuestions.size(), 1u);
    EXPECT_EQ(ReadFile(source), m_png);
}

// Runs each test once per storage. The last argument names the instances, and gtest needs those
// names to be unique.
INSTANTIATE_TEST_SUITE_P(Storages, ExtractTest, ::testing::Values(Storage::XBase, Storage::Sql),
                         [](const auto& info) { return std::string(StorageName(info.param)); });

}  // namespace
}  // namespace lvtest
