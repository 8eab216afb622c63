// Journey 7: the image editor. A picture file opened from disk is resized,
// negated and mirrored, the mirror undone, and the result saved under a new
// name; an entry of the SQL Photheca opened in the editor, changed the same
// way and saved back into the catalog (its stored image and thumbnail
// change).
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "browser/browser_ids.h"
#include "browser/image_set_frame.h"
#include "browser/image_set_window.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/xb_photheca.h"
#include "editor/editor_ids.h"
#include "editor/image_child_frame.h"
#include "editor/image_document.h"
#include "editor/image_info_dialog.h"
#include "editor/image_view.h"
#include "editor/image_window.h"
#include "editor/operations/geometry_dialogs.h"
#include "foundation/image.h"
#include "sqlstore/sql_photheca.h"

#include "chooser_answers.h"
#include "journey_fixture.h"
#include "journey_pictures.h"
#include "menu_keys.h"
#include "screen_helpers.h"
#include "test_env.h"
#include "test_helpers.h"

#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/dataobj.h>
#include <wx/mstream.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace journeys {
namespace {

// Types the width `width` into the resize dialog (the height follows) and
// presses Ok.
DialogScript::Answer ResizeTo(int width) {
    return Later([width](wxDialog* dialog) {
        ASSERT_NE(dynamic_cast<imResizeDialog*>(dialog), nullptr) << "the resize dialog expected";
        auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(imResizeDialog::ID_PIXEL_WIDTH));
        ASSERT_NE(text, nullptr);
        text->SetValue(wxString::Format("%d", width));
        Press(dialog, wxID_OK);
    });
}

// Resize to 60 pixels wide, Negate, Horizontal Mirror, then Undo once: the
// picture is the negated, resized one.
void EditInFrame(DialogScript& dialogs, const std::function<void(int)>& command) {
    dialogs.Add(ResizeTo(60));
    command(ID_RESIZE);
    ASSERT_EQ(dialogs.Left(), 0u);
    command(ID_NEGATE);
    command(ID_HMIRROR);
    command(wxID_UNDO);
}

// Whether `picture` (60 x 45) is the negative of colour `index` of the
// generated pictures away from their band.
void ExpectNegatedPicture(const wxImage& picture, int index, const std::string& folder) {
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetWidth(), 60);
    EXPECT_EQ(picture.GetHeight(), 45);
    const std::string original = folder + "/colour.png";
    ASSERT_TRUE(WritePicture(original, index, 120, 90));
    wxImage source(wxString::FromUTF8(original), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(source.IsOk());
    // Top right: far from the diagonal band, the same place in both sizes.
    const int x = 55, y = 3;
    for (int channel = 0; channel < 3; ++channel) {
        auto value = [channel](const wxImage& image, int px, int py) {
            return channel == 0   ? image.GetRed(px, py)
                   : channel == 1 ? image.GetGreen(px, py)
                                  : image.GetBlue(px, py);
        };
        EXPECT_NEAR(value(picture, x, y), 255 - value(source, 2 * x, 2 * y), 24)
            << "channel " << channel;
    }
}

class Editor : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        if (!Passed("journey2")) GTEST_SKIP() << "builds on the pictures of journey 2";
    }
    imImageChildFrame* ActiveEditor() const {
        return Frame() != nullptr ? dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild())
                                  : nullptr;
    }
};

TEST_F(Editor, PictureFromDiskChangedAndSavedUnderANewName) {
    const std::string picture = PathOf("pictures/pic00.jpg");
    const std::string saved = PathOf("pic00-negative.png");
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    {
        SCOPED_TRACE("File > Open of a picture file");
        m_dialogs.Add(ChooseFile(wxString::FromUTF8(picture)));
        Command(wxID_OPEN);
        ASSERT_EQ(m_dialogs.Left(), 0u);
        ASSERT_NE(ActiveEditor(), nullptr);
        EXPECT_EQ(ActiveEditor()->GetImage().GetWidth(), 120);
    }
    {
        SCOPED_TRACE("Resize, Negate, Horizontal Mirror, Undo");
        EditInFrame(m_dialogs, [this](int id) { Command(id); });
        EXPECT_EQ(ActiveEditor()->GetImage().GetWidth(), 60);
    }
    {
        SCOPED_TRACE("File > Save As under a new name");
        m_dialogs.Add(TypeSaveName(wxString::FromUTF8(saved)));
        Command(wxID_SAVEAS);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    CheckScreenshot("journey7-file");
    Stop();
    SCOPED_TRACE("the files on disk");
    const CommandResult format = RunCommand("gm identify -format '%w %h %m' " + Quoted(saved));
    EXPECT_EQ(format.output, "60 45 PNG\n");
    ExpectNegatedPicture(wxImage(wxString::FromUTF8(saved), wxBITMAP_TYPE_PNG), 0, Folder());
    const CommandResult untouched = RunCommand("gm identify -format '%w %h %m' " + Quoted(picture));
    EXPECT_EQ(untouched.output, "120 90 JPEG\n") << "the opened file stays as it was";
}

TEST_F(Editor, EntryChangedInTheEditorAndSavedIntoTheCatalog) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(frame, nullptr);
    ptPhotheca* catalog = frame->GetPhotheca();
    const long id = frame->GetShownIds()[0];
    const std::string thumbnailBefore = lvtest::DrainStream(catalog->GetThumbnailStream(id));
    {
        SCOPED_TRACE("Edit > Edit Image of the first entry");
        ClickThumbnail(frame->GetImageSetWindow(), 0, false);
        Command(ID_EDIT_IMAGE);
        ASSERT_NE(ActiveEditor(), nullptr);
    }
    {
        SCOPED_TRACE("Resize, Negate, Horizontal Mirror, Undo, Save");
        EditInFrame(m_dialogs, [this](int command) { Command(command); });
        m_dialogs.Add(ExpectMessage("overwrite the image information", wxID_YES));
        Command(wxID_SAVE);
        ASSERT_EQ(m_dialogs.Left(), 0u);
    }
    CheckScreenshot("journey7-entry");
    Stop();
    SCOPED_TRACE("the stored image and thumbnail");
    EXPECT_EQ(SqliteQuery(PathOf("studio.phx"),
                          "select width || 'x' || height from imageinfo where imageid = " +
                              std::to_string(id)),
              "60x45\n");
    ASSERT_TRUE(Start());
    ImageSetChildFrame* again = OpenThroughMenu(PathOf("studio.phx"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(lvtest::DrainStream(again->GetPhotheca()->GetThumbnailStream(id)) !=
                thumbnailBefore)
        << "the thumbnail is the one from before the edit";
}

// Every shortcut the editor's menus show, pressed on the keyboard with the
// picture's tab in front, each checked by what its command does.
class EditorKeys : public JourneyTest {
protected:
    imImageChildFrame* ActiveEditor() const {
        return Frame() != nullptr ? dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild())
                                  : nullptr;
    }
    // Presses `key` with `modifiers` in the active editor's picture and lets
    // the command run.
    void PressKey(int key, int modifiers) {
        if (imImageChildFrame* editor = ActiveEditor()) {
            Frame()->Raise();
            editor->GetImageWindow()->SetFocus();
        }
        for (int n = 0; n < 5; ++n) {
            Pump();
            wxMilliSleep(10);
        }
        wxUIActionSimulator().Char(key, modifiers);
        for (int n = 0; n < 10; ++n) {
            Pump();
            wxMilliSleep(10);
        }
    }
    size_t History() const {
        return ActiveEditor()->GetImageDocument()->GetCommandProcessor()->GetCommands().GetCount();
    }
    static bool SamePixels(const imImage& a, const imImage& b) {
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x) {
                const imPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                if (p.red != q.red || p.green != q.green || p.blue != q.blue) return false;
            }
        return true;
    }
};

TEST_F(EditorKeys, EveryMenuShortcutRunsItsCommand) {
    const std::string picture = PathOf("keys.png");
    const std::string copy = PathOf("keys-copy.png");
    const std::string helpRecord = PathOf("keys-help.txt");
    const std::string viewer = PathOf("keys-viewer.sh");
    ASSERT_TRUE(WritePicture(picture, 5, 120, 90));
    ASSERT_TRUE(lvtest::WriteFile(viewer, "#!/bin/sh\necho \"$2\" > '" + helpRecord + "'\n"));
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    std::filesystem::remove(helpRecord);
    WriteSetting("HelpViewer", wxString::FromUTF8(viewer));
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(ChooseFile(wxString::FromUTF8(picture)));
    Command(wxID_OPEN);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    imImageChildFrame* editor = ActiveEditor();
    ASSERT_NE(editor, nullptr);
    const imImage original = editor->GetImage();
    {
        SCOPED_TRACE("Shift+I, Shift+O: one zoom step in, one out");
        const int zoom = editor->GetZoomIndex();
        ASSERT_GT(zoom, 0);
        PressKey('I', wxMOD_SHIFT);
        EXPECT_EQ(editor->GetZoomIndex(), zoom - 1);
        PressKey('O', wxMOD_SHIFT);
        EXPECT_EQ(editor->GetZoomIndex(), zoom);
    }
    {
        SCOPED_TRACE("Ctrl+A, Ctrl+D: the whole picture selected, then nothing");
        PressKey('A', wxMOD_CONTROL);
        EXPECT_EQ(editor->GetSelection(), wxRect(0, 0, 120, 90));
        PressKey('D', wxMOD_CONTROL);
        EXPECT_TRUE(editor->GetSelection().IsEmpty());
    }
    {
        SCOPED_TRACE("Shift+H, Shift+V: the mirrors, one history step each");
        const size_t history = History();
        PressKey('H', wxMOD_SHIFT);
        EXPECT_EQ(History(), history + 1);
        EXPECT_TRUE(SamePixels(editor->GetImage(), imImage(original).Flop()));
        PressKey('V', wxMOD_SHIFT);
        EXPECT_EQ(History(), history + 2);
        EXPECT_TRUE(SamePixels(editor->GetImage(), imImage(original).Flop().Flip()));
    }
    {
        SCOPED_TRACE("Ctrl+Z, Ctrl+Alt+Z: undo the vertical mirror, redo it");
        PressKey('Z', wxMOD_CONTROL);
        EXPECT_TRUE(SamePixels(editor->GetImage(), imImage(original).Flop()));
        PressKey('Z', wxMOD_CONTROL | wxMOD_ALT);
        EXPECT_TRUE(SamePixels(editor->GetImage(), imImage(original).Flop().Flip()));
    }
    {
        SCOPED_TRACE("Ctrl+C: the selection on the clipboard; Shift+C crops to it");
        editor->SetSelection(wxRect(10, 20, 40, 30));
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        PressKey('C', wxMOD_CONTROL);
        wxBitmapDataObject bitmap;
        ASSERT_TRUE(wxTheClipboard->Open());
        EXPECT_TRUE(wxTheClipboard->GetData(bitmap));
        wxTheClipboard->Close();
        EXPECT_EQ(bitmap.GetBitmap().GetSize(), wxSize(40, 30));
        PressKey('C', wxMOD_SHIFT);
        EXPECT_EQ(editor->GetImage().GetWidth(), 40);
        EXPECT_EQ(editor->GetImage().GetHeight(), 30);
    }
    {
        SCOPED_TRACE("Shift+S: the resize dialog; Shift+R: the rotate dialog");
        m_dialogs.Add(ResizeTo(20));
        PressKey('S', wxMOD_SHIFT);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(editor->GetImage().GetWidth(), 20);
        EXPECT_EQ(editor->GetImage().GetHeight(), 15);
        m_dialogs.Add(Later([](wxDialog* dialog) {
            ASSERT_NE(dynamic_cast<imRotateDialog*>(dialog), nullptr) << dialog->GetTitle();
            Press(dialog, wxID_OK);
        }));
        PressKey('R', wxMOD_SHIFT);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(editor->GetImage().GetWidth(), 15) << "a quarter turn";
        EXPECT_EQ(editor->GetImage().GetHeight(), 20);
    }
    {
        SCOPED_TRACE("Ctrl+S saves the file, F12 saves it under a new name");
        PressKey('S', wxMOD_CONTROL);
        EXPECT_EQ(RunCommand("gm identify -format '%w %h' " + Quoted(picture)).output, "15 20\n");
        m_dialogs.Add(TypeSaveName(wxString::FromUTF8(copy)));
        PressKey(WXK_F12, wxMOD_NONE);
        EXPECT_EQ(m_dialogs.Left(), 0u);
        EXPECT_EQ(RunCommand("gm identify -format '%w %h %m' " + Quoted(copy)).output,
                  "15 20 PNG\n");
    }
    {
        SCOPED_TRACE("Ctrl+P, Ctrl+N, Ctrl+O open their dialogs");
        for (int key : {'P', 'N', 'O'}) {
            const size_t seen = m_dialogs.Seen().size();
            m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
            PressKey(key, wxMOD_CONTROL);
            EXPECT_EQ(m_dialogs.Left(), 0u) << static_cast<char>(key);
            EXPECT_EQ(m_dialogs.Seen().size(), seen + 1) << static_cast<char>(key);
            m_dialogs.Clear();
        }
        ASSERT_EQ(ActiveEditor(), editor);
    }
    {
        SCOPED_TRACE("F1 starts the help viewer");
        PressKey(WXK_F1, wxMOD_NONE);
        for (int n = 0; n < 100 && !std::filesystem::exists(helpRecord); ++n) wxMilliSleep(20);
        EXPECT_TRUE(std::filesystem::exists(helpRecord));
    }
    {
        SCOPED_TRACE("Alt+X ends the program");
        PressKey('X', wxMOD_ALT);
        EXPECT_TRUE(Frame() == nullptr || Frame()->IsBeingDeleted());
    }
    Stop();
}

// The views of a Photheca's frame switch from the keyboard with Ctrl+2,
// Ctrl+3 and Ctrl+4 (the desktop takes Alt+F2 .. Alt+F4; Alt+F4 closes the
// main window), the frame staying open.
TEST_F(EditorKeys, ViewsSwitchWithKeysTheDesktopLeavesAlone) {
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(ChooseLine(0));  // "SQL Photheca"
    m_dialogs.Add(ChooseFile(wxString::FromUTF8(PathOf("views.phx"))));
    m_dialogs.Add(Later([](wxDialog* dialog) { Press(dialog, wxID_OK); }));
    Command(wxID_NEW);
    ASSERT_EQ(m_dialogs.Left(), 0u);
    ImageSetChildFrame* frame = ActiveSetFrame();
    ASSERT_NE(frame, nullptr);
    const struct {
        int key;
        int viewType;
    } cases[] = {{'4', 2}, {'3', 1}, {'2', 0}, {'4', 2}};
    for (const auto& c : cases) {
        Frame()->Raise();
        frame->GetImageSetWindow()->SetFocus();
        for (int n = 0; n < 5; ++n) {
            Pump();
            wxMilliSleep(10);
        }
        wxUIActionSimulator().Char(c.key, wxMOD_CONTROL);
        for (int n = 0; n < 10; ++n) {
            Pump();
            wxMilliSleep(10);
        }
        ASSERT_EQ(ActiveSetFrame(), frame) << "Ctrl+" << static_cast<char>(c.key);
        EXPECT_EQ(frame->GetViewType(), c.viewType) << "Ctrl+" << static_cast<char>(c.key);
    }
    Stop();
}

// File > Save As through the menu bar, a name typed into GTK's chooser: the
// chooser opens on the first type of its list (BMP), and the name typed is
// the file written, in the format of its extension.
class EditorSaveAs : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        m_work = PathOf(std::string("save-as_") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_work);
        std::filesystem::create_directories(m_work);
        WriteSetting("ShowSplash", 0L);
    }
    // Starts the program and opens a JPEG of many colours (more than a palette
    // holds) made for the test through File > Open; the editor's frame.
    imImageChildFrame* StartWithJpeg() {
        m_picture = m_work + "/photo.jpg";
        const CommandResult made =
            RunCommand("gm convert -size 120x90 plasma:fractal " + Quoted(m_picture));
        if (made.status != 0 || !Start()) {
            ADD_FAILURE() << "no picture or no program: " << made.output;
            return nullptr;
        }
        return OpenTyped(m_picture);
    }
    // File > Open of `path` typed into the chooser; the editor's frame.
    imImageChildFrame* OpenTyped(const std::string& path) {
        m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(path)));
        lvtest::ChooseMenuItem(Frame(), "File > Open");
        EXPECT_EQ(m_dialogs.Left(), 0u);
        auto* editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
        EXPECT_NE(editor, nullptr) << "the picture did not open in the editor";
        return editor;
    }
    // File > Save As of `editor` with `typed` typed into the chooser.
    void SaveAsTyped(imImageChildFrame* editor, const std::string& typed) {
        m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(typed)));
        EXPECT_EQ(lvtest::ChooseMenuItem(editor, "File > Save As").failure, "");
        EXPECT_EQ(m_dialogs.Left(), 0u) << typed;
    }
    static std::string Identify(const std::string& path) {
        return RunCommand("gm identify -format '%w %h %m' " + Quoted(path)).output;
    }

    std::string m_work;
    std::string m_picture;
};

TEST_F(EditorSaveAs, TypedImageExtensionIsWrittenInItsFormatWhateverTheListShows) {
    imImageChildFrame* editor = StartWithJpeg();
    ASSERT_NE(editor, nullptr);
    // copy.png is there already (a GIF under that name): the question names
    // it, and Yes replaces it.
    const std::string copy = m_work + "/copy.png";
    ASSERT_EQ(RunCommand("gm convert -size 10x10 xc:red GIF:" + Quoted(copy)).status, 0);
    m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(copy)));
    m_dialogs.Add(lvtest::ClickMessageBoxButton("copy.png' already exists", wxID_YES));
    ASSERT_EQ(lvtest::ChooseMenuItem(editor, "File > Save As").failure, "");
    EXPECT_EQ(m_dialogs.Left(), 0u) << "the question about copy.png was not asked";
    m_dialogs.Clear();
    EXPECT_EQ(Identify(copy), "120 90 PNG\n");
    EXPECT_FALSE(std::filesystem::exists(m_work + "/copy.bmp"));
    EXPECT_EQ(Frame()->GetActiveChild(), editor);
    EXPECT_TRUE(editor->GetTitle().StartsWith("copy.png")) << editor->GetTitle().utf8_string();

    // Other names: an image extension in another case is kept; a name
    // without one takes the listed type's.
    SaveAsTyped(editor, m_work + "/upper.JPG");
    EXPECT_EQ(Identify(m_work + "/upper.JPG"), "120 90 JPEG\n");
    SaveAsTyped(editor, m_work + "/plain");
    EXPECT_EQ(Identify(m_work + "/plain.bmp"), "120 90 BMP\n");
    CheckScreenshot("editor-save-as-typed");
    lvtest::SaveScreenshot(Frame(), "editor-save-as-typed");
    Stop();
}

// Saves in turn without an edit, GIF then PNG, XBM then TIFF and GIF again,
// typed into the chooser: each file holds the picture as its type carries
// the one on the screen (the JPEG as read): the same pixels as that type
// written from a fresh read of the JPEG, and for PNG the picture itself; not
// the palette or the two colours an earlier save made.
TEST_F(EditorSaveAs, EachSaveInTurnHoldsThePictureOnTheScreen) {
    imImageChildFrame* editor = StartWithJpeg();
    ASSERT_NE(editor, nullptr);
    int turn = 0;
    for (const std::string extension : {"gif", "png", "xbm", "tif", "gif"}) {
        const std::string saved = m_work + "/turn" + std::to_string(++turn) + "." + extension;
        SCOPED_TRACE(saved);
        SaveAsTyped(editor, saved);
        const std::string fresh = m_work + "/fresh." + extension;
        imImage untouched(wxString::FromUTF8(m_picture));
        ASSERT_TRUE(untouched.SaveFile(wxString::FromUTF8(fresh),
                                       ImageTypeName(ImageTypeFromExtension(extension)), 0));
        EXPECT_LT(lvtest::GmRmse(saved, fresh), 1e-6)
            << "not the picture as " << extension << " carries it; against the screen "
            << lvtest::GmRmse(saved, m_picture);
        if (extension == "png") {
            EXPECT_LT(lvtest::GmRmse(saved, m_picture), 1e-6) << "differs from the screen";
        }
    }
    CheckScreenshot("editor-save-in-turn");
    lvtest::SaveScreenshot(Frame(), "editor-save-in-turn");
    Stop();
}

// Writes `frames` pictures of 40 x 30, each red with its own white corner,
// as the frames of `path` (GIF or TIFF by its extension) with the library's
// own tool; false when it cannot.
bool WriteFramesFile(const std::string& path, int frames) {
    std::string names;
    const char* const corners[] = {"0,0 19,14", "20,0 39,14", "0,15 19,29"};
    for (int n = 0; n < frames && n < 3; ++n) {
        const std::string frame = path + "-frame" + std::to_string(n) + ".png";
        if (RunCommand("gm convert -size 40x30 xc:red -fill white -draw 'rectangle " +
                       std::string(corners[n]) + "' " + Quoted(frame))
                .status != 0)
            return false;
        names += Quoted(frame) + " ";
    }
    return RunCommand("gm convert " + names + Quoted(path)).status == 0;
}

// Whether the file at `saved` holds the first `frames` frames of `source`
// (the same pixels, frame by frame, as gm compare reads them); names the
// first that differs.
::testing::AssertionResult HoldsFramesOf(const std::string& saved, const std::string& source,
                                         int frames) {
    for (int n = 0; n < frames; ++n) {
        const std::string frame = "[" + std::to_string(n) + "]";
        const double rmse = lvtest::GmRmse(saved + frame, source + frame);
        if (rmse < 0 || rmse > 1e-6)
            return ::testing::AssertionFailure() << "frame " << n << " differs: " << rmse;
    }
    return ::testing::AssertionSuccess();
}

// "GIF GIF GIF " for `format` "GIF" and 3 frames, as GmFrameFormats reads it.
std::string Frames(const std::string& format, int count) {
    std::string formats;
    for (int n = 0; n < count; ++n) formats += format + " ";
    return formats;
}

// A GIF of three frames and a TIFF of two pages opened through File > Open,
// saved with File > Save As under names typed with the extensions of several
// types into GTK's chooser (its list shows BMP): each file is of its
// extension's type, with every frame for a type that holds several and the
// first for one that holds one, each frame as in the source. (The document
// tests save into every type the list offers.)
TEST_F(EditorSaveAs, EveryFrameIsSavedToATypeThatHoldsSeveral) {
    const std::string gif = m_work + "/anim.gif";
    const std::string tiff = m_work + "/pages.tif";
    ASSERT_TRUE(WriteFramesFile(gif, 3));
    ASSERT_TRUE(WriteFramesFile(tiff, 2));
    ASSERT_EQ(lvtest::GmFrameFormats(gif), Frames("GIF", 3));
    ASSERT_EQ(lvtest::GmFrameFormats(tiff), Frames("TIFF", 2));
    const struct {
        std::string source;
        int frames;
        const char* typed;
        const char* format;
        bool holdsSeveral;
    } cases[] = {
        {gif, 3, "copy.tif", "TIFF", true},
        {gif, 3, "copy.png", "PNG", false},
        {tiff, 2, "pages.gif", "GIF", true},
        {tiff, 2, "pages-copy.tif", "TIFF", true},
    };
    ASSERT_TRUE(Start());
    imImageChildFrame* editor = nullptr;
    std::string open;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " saved as " + c.typed);
        if (c.source != open) {
            editor = OpenTyped(c.source);
            ASSERT_NE(editor, nullptr);
            ASSERT_EQ(editor->GetImage().GetFrameCount(), c.frames);
            open = c.source;
        }
        const std::string saved = m_work + "/" + c.typed;
        SaveAsTyped(editor, saved);
        const int frames = c.holdsSeveral ? c.frames : 1;
        EXPECT_EQ(lvtest::GmFrameFormats(saved), Frames(c.format, frames));
        EXPECT_TRUE(HoldsFramesOf(saved, c.source, frames));
        EXPECT_EQ(editor->GetImage().GetFrameCount(), c.frames) << "the picture lost frames";
    }
    lvtest::SaveScreenshot(Frame(), "editor-save-frames");
    Stop();
}

// Names typed with an extension that names no image type while the list
// shows BMP: the file is written under the name typed, in the format the
// picture was read in (JPEG); a picture made in memory, as a scan is, was
// read in none and is written in the listed type.
TEST_F(EditorSaveAs, NameWithAnotherExtensionKeepsTheFormatThePictureWasReadIn) {
    imImageChildFrame* editor = StartWithJpeg();
    ASSERT_NE(editor, nullptr);
    for (const char* typed : {"photo.v2", "scan.001"}) {
        SaveAsTyped(editor, m_work + "/" + typed);
        EXPECT_EQ(Identify(m_work + "/" + typed), "120 90 JPEG\n") << typed;
    }
    EXPECT_FALSE(std::filesystem::exists(m_work + "/photo.bmp"));
    EXPECT_FALSE(std::filesystem::exists(m_work + "/scan.bmp"));
    EXPECT_TRUE(editor->GetTitle().StartsWith("scan.001")) << editor->GetTitle().utf8_string();

    // The pixels alone, as a scanner gives them.
    const imImage pixels(imImage(wxString::FromUTF8(m_picture)).ConvertToImage());
    imImageDocument* scanned = OpenImageDocument(pixels, nullptr, false);
    ASSERT_NE(scanned, nullptr);
    auto* view = dynamic_cast<imImageView*>(scanned->GetFirstView());
    ASSERT_NE(view, nullptr);
    imImageChildFrame* scan = view->GetImageFrame();
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(scan, editor);
    // Its menus are the menu bar's once the toolkit has made it the active
    // tab.
    for (int n = 0; n < 1000 && Frame()->GetActiveChild() != scan; ++n) Pump(1);
    ASSERT_EQ(Frame()->GetActiveChild(), scan) << "the picture's tab never became active";
    SaveAsTyped(scan, m_work + "/scan.002");
    EXPECT_EQ(Identify(m_work + "/scan.002"), "120 90 BMP\n");
    Stop();
}

// An animated GIF entry and a two-page TIFF entry of a Photheca of each
// storage opened with Edit > Edit Image and saved back with File > Save:
// the catalog stores every frame, read back by outside readers (the SQL
// blocks decoded by Python, the XBase picture file as it lies) with gm.
class EditorSaveFrames : public JourneyTest {};

// Decodes the stored blocks of entry argv[2] of the SQL catalog argv[1] into
// the file argv[3]: an offset byte, then each character or escape pair.
constexpr char kSqlPictureReader[] = R"(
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

TEST_F(EditorSaveFrames, FileSaveIntoAnEntryOfEachStorageKeepsEveryFrame) {
    const std::string folder = PathOf("save-frames");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        int type;
        int frames;
        const char* format;
    } pictures[] = {{"anim.gif", IMAGE_TYPE_GIF, 3, "GIF"},
                    {"pages.tif", IMAGE_TYPE_TIFF, 2, "TIFF"}};
    for (const auto& picture : pictures)
        ASSERT_TRUE(WriteFramesFile(folder + "/" + picture.name, picture.frames));
    WriteSetting("ShowSplash", 0L);
    for (const bool sql : {true, false}) {
        const std::string path = folder + (sql ? "/frames.phx" : "/frames.phb");
        SCOPED_TRACE(path);
        std::unique_ptr<ptPhotheca> catalog;
        if (sql)
            catalog = std::make_unique<sqlitePhotheca>();
        else
            catalog = std::make_unique<xbPhotheca>();
        ASSERT_TRUE(catalog->Create(wxString::FromUTF8(path))) << catalog->GetLastErrorText();
        std::vector<long> ids;
        std::vector<std::string> stored;  // the XBase picture files
        for (const auto& picture : pictures) {
            const std::string file = folder + "/" + picture.name;
            const std::string bytes = lvtest::ReadFile(file);
            const wxDateTime now = wxDateTime::Now();
            std::unique_ptr<ptImageInfo> info(catalog->CreateImageInfo(
                0, picture.name, wxString::FromUTF8(folder), "", picture.type, 40, 30,
                static_cast<long>(bytes.size()), 0, now, now, now, now, nullptr, nullptr));
            wxMemoryInputStream data(bytes.data(), bytes.size());
            ASSERT_TRUE(catalog->AddImage(info.get(), &data, nullptr))
                << catalog->GetLastErrorText();
            ids.push_back(info->GetImageId());
            if (!sql)
                stored.push_back(static_cast<xbPhotheca*>(catalog.get())
                                     ->ImageDataFileName(ids.back(), picture.type)
                                     .utf8_string());
        }
        ASSERT_TRUE(catalog->Close());
        catalog.reset();

        ASSERT_TRUE(Start());
        ImageSetChildFrame* frame = OpenThroughMenu(path);
        ASSERT_NE(frame, nullptr);
        for (size_t n = 0; n < ids.size(); ++n) {
            SCOPED_TRACE(pictures[n].name);
            ClickThumbnail(frame->GetImageSetWindow(), static_cast<int>(n), false);
            ASSERT_EQ(lvtest::ChooseMenuItem(frame, "Edit > Edit Image").failure, "");
            auto* editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
            ASSERT_NE(editor, nullptr) << "the entry did not open in the editor";
            ASSERT_EQ(editor->GetImage().GetFrameCount(), pictures[n].frames);
            m_dialogs.Add(
                lvtest::ClickMessageBoxButton("overwrite the image information", wxID_YES));
            ASSERT_EQ(lvtest::ChooseMenuItem(editor, "File > Save").failure, "");
            ASSERT_EQ(m_dialogs.Left(), 0u) << "the question was not asked";
            EXPECT_EQ(editor->GetImage().GetFrameCount(), pictures[n].frames);
            // Back to the Photheca's tab for the next entry.
            frame->Activate();
            for (int k = 0; k < 1000 && ActiveSetFrame() != frame; ++k) Pump(1);
            ASSERT_EQ(ActiveSetFrame(), frame);
        }
        Stop();
        for (size_t n = 0; n < ids.size(); ++n) {
            SCOPED_TRACE(pictures[n].name);
            std::string read = stored.empty() ? "" : stored[n];
            if (sql) {
                read = folder + "/stored-" + pictures[n].name;
                ASSERT_EQ(
                    RunCommand("/usr/bin/python3 -c " + Quoted(kSqlPictureReader) + " " +
                               Quoted(path) + " " + std::to_string(ids[n]) + " " + Quoted(read))
                        .status,
                    0);
            }
            EXPECT_EQ(lvtest::GmFrameFormats(read), Frames(pictures[n].format, pictures[n].frames));
            EXPECT_TRUE(HoldsFramesOf(read, folder + "/" + pictures[n].name, pictures[n].frames));
        }
    }
}

// Image > Image Properties on a 16-bit picture of two colours written by
// GraphicsMagick's own tool: the dialog counts its colours as the status line
// does (the stored depth, not the least depth its pixels need).
class EditorInfo : public JourneyTest {};

TEST_F(EditorInfo, ImageInfoCountsColoursAsTheStatusLine) {
    const std::string picture = PathOf("info16.png");
    const CommandResult made = RunCommand(
        "gm convert -size 300x200 xc:black -fill white -draw 'rectangle 0,0 149,199' "
        "-type TrueColor -depth 16 PNG:" +
        Quoted(picture) + " 2>&1");
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(RunCommand("gm identify -format '%w %h %k' " + Quoted(picture)).output, "300 200 2\n")
        << "two colours";
    // The file's header: 16 bits per sample, RGB.
    EXPECT_EQ(RunCommand("/usr/bin/python3 -c 'import sys; d = open(sys.argv[1], \"rb\").read(); "
                         "print(d[24], d[25])' " +
                         Quoted(picture))
                  .output,
              "16 2\n");
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    m_dialogs.Add(lvtest::TypeIntoChooser(wxString::FromUTF8(picture)));
    lvtest::ChooseMenuItem(Frame(), "File > Open");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    auto* editor = dynamic_cast<imImageChildFrame*>(Frame()->GetActiveChild());
    ASSERT_NE(editor, nullptr) << "the picture did not open in the editor";
    Pump();
    const std::string status = Frame()->GetStatusBar()->GetStatusText(1).utf8_string();
    EXPECT_EQ(status, "Image: 300x200 16 millon colors");

    std::string dimensions;
    m_dialogs.Add(Later([&dimensions](wxDialog* dialog) {
        auto* info = dynamic_cast<ImageInfoDialog*>(dialog);
        ASSERT_NE(info, nullptr) << "the image info dialog expected";
        dimensions = info->GetValue(2).utf8_string();
        lvtest::RunEventLoopFor(300);
        lvtest::SaveScreenshot(info, "image-info-16bit");
        UserClick(info->FindWindow(wxID_OK));
        EXPECT_FALSE(info->IsModal()) << "Ok did not close the dialog";
    }));
    const lvtest::MenuChoice choice = lvtest::ChooseMenuItem(editor, "Image > Image Properties");
    EXPECT_EQ(choice.failure, "");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    EXPECT_EQ(dimensions, "300 x 200, 16 millon colors");
    // The same count in both places.
    const std::string statusPrefix = "Image: 300x200 ", dialogPrefix = "300 x 200, ";
    ASSERT_EQ(status.rfind(statusPrefix, 0), 0u) << status;
    ASSERT_EQ(dimensions.rfind(dialogPrefix, 0), 0u) << dimensions;
    EXPECT_EQ(dimensions.substr(dialogPrefix.size()), status.substr(statusPrefix.size()));
    Stop();
}

}  // namespace
}  // namespace journeys
