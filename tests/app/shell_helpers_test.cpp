// The shell's small helpers: integer lists, shortened paths, colour settings,
// the choice of an open Photheca, and the placeholder pictures.
#include "app/app_utils.h"
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/main_frame.h"
#include "catalog/xb_photheca.h"

#include "app_under_test.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using lvtest::App;
using lvtest::ChooseLine;

// Checks the shell's helpers on two levels: the text functions run as plain tests, while those
// that need settings, catalogs or bitmaps use ShellHelpers, which starts the shell before each
// test. Numbers turns a wxArrayInt into a vector that the test macros can compare and print.
// OpenNew writes an empty catalog and opens it as a document. Answers to dialogs must be queued in
// m_dialogs before the call that opens the dialog.
std::vector<int> Numbers(const wxArrayInt& values) {
    return std::vector<int>(values.begin(), values.end());
}

// An empty piece counts as 0 unless it stands at the end: "1;;2" gives {1, 0, 2}, but "5;;;" gives
// {5}. Text of separators alone still gives one 0. A piece is read as far as its digits go, so
// "12abc" is 12 and "x" is 0.
TEST(IntegerLists, SplitReadsWhatJoinWroteAndTheStoredEdgeCases) {
    struct Case {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"", {}},
        {"7", {7}},
        {"1;-20;300", {1, -20, 300}},
        {"1;;2", {1, 0, 2}},
        {";5", {0, 5}},
        {"5;", {5}},
        {"5;;;", {5}},
        {";", {0}},
        {";;;", {0}},
        {"12abc;x;  -3", {12, 0, -3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(SplitIntArray(c.text)), c.expected) << "'" << c.text << "'";

    wxArrayInt values;
    // Covers a negative number, zero and the largest 32-bit int, so a sign or a digit lost on the
    // way shows up in the round trip.
    for (int n : {3, -41, 0, 2147483647}) values.push_back(n);
    EXPECT_EQ(JoinIntArray(values), "3;-41;0;2147483647");
    EXPECT_EQ(Numbers(SplitIntArray(JoinIntArray(values))), Numbers(values));
    EXPECT_EQ(JoinIntArray(wxArrayInt()), "");
    EXPECT_EQ(JoinIntArray(values, ','), "3,-41,0,2147483647");
    // A blank separator skips empty pieces.
    EXPECT_EQ(Numbers(SplitIntArray("  4   5 ", ' ')), (std::vector<int>{4, 5}));
}

// A shortened text keeps its first 3 characters and its last 44, with three dots between them: 3 +
// 3 + 44 = 50.
TEST(AbbreviatePath, ShortensOnlyTextsLongerThanTheLimitToTheLimit) {
    const wxString tail47(wxString('t', 47));
    struct Case {
        size_t length;
        size_t expectedLength;
    } cases[] = {{0, 0}, {47, 47}, {50, 50}, {51, 50}, {200, 50}};
    for (const Case& c : cases) {
        wxString text;
        // The letters run through the alphabet, so a cut at the wrong place changes the result. Of
        // 51 characters, those at index 3 to 6 are dropped and three dots put in: 51 - 4 + 3 = 50.
        for (size_t i = 0; i < c.length; ++i) text += wxUniChar('a' + i % 26);
        const wxString result = AbbreviatePath(text, 50);
        EXPECT_EQ(result.length(), c.expectedLength) << c.length;
        if (c.length <= 50) {
            EXPECT_EQ(result, text);
        } else {
            EXPECT_EQ(result, text.Left(3) + "..." + text.Right(44)) << c.length;
        }
    }
}

TEST(InsertThousandsSeparators, GroupsByThreeFromTheRight) {
    const char* cases[][2] = {{"", ""},
                              {"1", "1"},
                              {"123", "123"},
                              {"1234", "1,234"},
                              {"123456", "123,456"},
                              {"1234567890", "1,234,567,890"}};
    // A length that divides by three gets no comma in front: "123456" becomes "123,456", while the
    // ten digits of the last case leave a first group of one.
    for (const auto& c : cases) EXPECT_EQ(InsertThousandsSeparators(c[0]), c[1]) << c[0];
}

class ShellHelpers : public lvtest::ShellTest {
protected:
    void SetUp() override {
        // The base class removes the settings file, so this must come before Start, which reads
        // the settings.
        ShellTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // started shell.
        ASSERT_TRUE(Start());
    }

    // Returns null if the file does not open as a PhothecaDocument; callers assert on that before
    // they use the document.
    PhothecaDocument* OpenNew(const std::string& folder, const std::string& name) {
        const wxString path =
            wxFileName(wxString::FromUTF8(folder), wxString::FromUTF8(name)).GetFullPath();
        // The temporary catalog object is gone at the end of this statement, before the document
        // opens the same path. EXPECT is used because ASSERT cannot return from a function that
        // has a result.
        EXPECT_TRUE(xbPhotheca(nullptr).Create(path));
        return dynamic_cast<PhothecaDocument*>(App().m_docManager->OpenSilently(path));
    }
};

TEST_F(ShellHelpers, ColourSettingsKeepThreeComponentsAndTheirLowBits) {
    // Three different components, so a result shows which of them came from the fallback.
    const wxColour fallback(1, 2, 3);
    EXPECT_EQ(ReadColourSetting("Grid", fallback), fallback);
    WriteColourSetting("Grid", wxColour(200, 100, 50));
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("Grid_Red", -1), 200);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("Grid_Green", -1), 100);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("Grid_Blue", -1), 50);
    EXPECT_EQ(ReadColourSetting("Grid", fallback), wxColour(200, 100, 50));
    // 300 is 256 + 44, so its low eight bits give red 44. Green stays at the stored 100, and the
    // deleted blue falls back to 3.
    wxConfigBase::Get()->Write("Grid_Red", 300L);
    wxConfigBase::Get()->DeleteEntry("Grid_Blue");
    EXPECT_EQ(ReadColourSetting("Grid", fallback), wxColour(44, 100, 3));
}

TEST_F(ShellHelpers, SelectOpenPhothecaListsOpenCatalogsInOrder) {
    {
        lvtest::LogCapture errors;
        // No answer is queued here, so a dialog at this point would fail the test: with no catalog
        // open there is a logged error and no choice to make.
        EXPECT_EQ(SelectOpenPhotheca(Frame()), nullptr);
        EXPECT_EQ(errors.Errors(), std::vector<std::string>{"No Photheca's open!"});
    }
    const std::string folder = lvtest::MakeTestFolder();
    PhothecaDocument* first = OpenNew(folder, "first.phb");
    PhothecaDocument* second = OpenNew(folder, "second.phb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    wxArrayString listed;
    // The list has to be copied while the dialog exists. The lambda keeps references to locals of
    // this test, so it must run before the test ends, which the next call sees to.
    m_dialogs.Add([&](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (choice == nullptr) return static_cast<int>(wxID_CANCEL);
        for (wxWindow* child : choice->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child)) listed = list->GetStrings();
        return ChooseLine(1)(dialog);
    });
    EXPECT_EQ(SelectOpenPhotheca(Frame()), second->GetPhotheca());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first->GetFilename());
    EXPECT_EQ(listed[1], second->GetFilename());
    // Cancelling the choice gives null, the same result as having nothing open.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    EXPECT_EQ(SelectOpenPhotheca(Frame()), nullptr);
}

// ---- Placeholder pictures ----

using Maker = wxBitmap (PhothecaApp::*)(int, int);

TEST_F(ShellHelpers, PlaceholdersAreCachedPerKindAndSize) {
    const Maker makers[] = {&PhothecaApp::MakeNoImageBitmap, &PhothecaApp::MakeTooLargeBitmap,
                            &PhothecaApp::MakeInvalidImageBitmap};
    std::vector<wxBitmap> first;
    for (Maker make : makers) {
        const wxBitmap a = (App().*make)(128, 96);
        ASSERT_TRUE(a.IsOk());
        EXPECT_EQ(a.GetSize(), wxSize(128, 96));
        // IsSameAs compares the shared data behind two bitmaps and not their pixels, so a fresh
        // drawing with equal content would fail here.
        EXPECT_TRUE(a.IsSameAs((App().*make)(128, 96))) << "same size: the cached one";
        // Keeping a copy holds the shared data in memory, so a later bitmap cannot get the same
        // address and pass for this one.
        first.push_back(a);
    }
    // Each kind keeps its own: the others are still the cached ones.
    const wxBitmap other = App().MakeNoImageBitmap(64, 64);
    EXPECT_EQ(other.GetSize(), wxSize(64, 64));
    EXPECT_FALSE(other.IsSameAs(first[0]));
    EXPECT_TRUE(App().MakeTooLargeBitmap(128, 96).IsSameAs(first[1]));
    EXPECT_TRUE(App().MakeInvalidImageBitmap(128, 96).IsSameAs(first[2]));
    // The cache holds one size per kind: the 64 x 64 request replaced the 128 x 96 picture, which
    // is now drawn anew.
    EXPECT_FALSE(App().MakeNoImageBitmap(128, 96).IsSameAs(first[0])) << "redrawn";
    // Smaller than icon and text: still the requested size.
    EXPECT_EQ(App().MakeTooLargeBitmap(8, 5).GetSize(), wxSize(8, 5));
}

TEST_F(ShellHelpers, PlaceholderShowsOnlyItsTextAndIconOverAnyBackground) {
    struct Case {
        Maker make;
        wxColour text;
    } cases[] = {{&PhothecaApp::MakeNoImageBitmap, wxColour(0, 0, 255)},
                 {&PhothecaApp::MakeInvalidImageBitmap, wxColour(255, 0, 0)}};
    for (const Case& c : cases) {
        const wxBitmap picture = (App().*c.make)(160, 120);
        ASSERT_NE(picture.GetMask(), nullptr);
        // Drawn over green: the background corners stay green, the text is there.
        wxBitmap canvas(160, 120);
        {
            // The inner block ends the DC, which releases the canvas; a bitmap should not be read
            // while it is still selected into a DC.
            wxMemoryDC dc(canvas);
            dc.SetBackground(*wxGREEN_BRUSH);
            dc.Clear();
            // The last argument turns the mask on; without it the picture's own background would
            // cover the green.
            dc.DrawBitmap(picture, 0, 0, true);
        }
        const wxImage shot = canvas.ConvertToImage();
        EXPECT_EQ(wxColour(shot.GetRed(0, 0), shot.GetGreen(0, 0), shot.GetBlue(0, 0)), *wxGREEN);
        EXPECT_EQ(wxColour(shot.GetRed(159, 119), shot.GetGreen(159, 119), shot.GetBlue(159, 119)),
                  *wxGREEN);
        int textPixels = 0;
        int backgroundPixels = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                const wxColour pixel(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
                // Exact matches alone are counted. Pixels blended at the edges of letters do not
                // match, so the check asks for more than ten and not for a fixed number.
                if (pixel == c.text) ++textPixels;
                // A single pixel of this dark blue means the mask let part of the picture's
                // background through.
                if (pixel == wxColour(0, 0, 128)) ++backgroundPixels;
            }
        EXPECT_GT(textPixels, 10);
        EXPECT_EQ(backgroundPixels, 0);
    }
}

TEST_F(ShellHelpers, EnableViewFramesSwitchesEveryViewFrame) {
    App().EnableViewFrames(false);  // no document: nothing happens
    const std::string folder = lvtest::MakeTestFolder();
    PhothecaDocument* document = OpenNew(folder, "frames.phb");
    ASSERT_NE(document, nullptr);
    wxView* view = document->GetFirstView();
    ASSERT_NE(view, nullptr);
    auto* frame = new wxFrame(Frame(), wxID_ANY, "view");
    // The frame is reached through the view, so it must be attached before EnableViewFrames can
    // find it.
    view->SetFrame(frame);
    App().EnableViewFrames(false);
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_TRUE(Frame()->IsEnabled()) << "the main frame is not touched";
    App().EnableViewFrames(true);
    EXPECT_TRUE(frame->IsEnabled());
    // Detached before the frame is destroyed, so the view keeps no pointer to a window that is
    // gone when the document closes.
    view->SetFrame(nullptr);
    frame->Destroy();
}

}  // namespace
