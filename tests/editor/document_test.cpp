// The editor document and its template: matching paths, opening, editing,
// undoing and saving with the pixels checked, and the failures that must not
// lose a picture.
#include "app/application.h"
#include "app/doc_manager.h"
#include "catalog/image_types.h"
#include "editor/image_child_frame.h"
#include "editor/image_commands.h"
#include "editor/image_document.h"
#include "editor/image_view.h"

#include "command_output.h"
#include "editor_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <string>
#include <vector>

namespace edtest {
namespace {

imImageDocTemplate* Template() {
    return dynamic_cast<imImageDocTemplate*>(lvtest::App().m_imageTemplate);
}

class Document : public EditorTest {};

TEST_F(Document, TemplateTakesImagePathsByExtensionOnly) {
    imImageDocTemplate* tmpl = Template();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->m_extensions.size(), 41u);
    EXPECT_EQ(tmpl->GetDefaultExtension(), "tif");
    EXPECT_EQ(tmpl->GetDocumentName(), "Image");
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/p/photo.JPG", true}, {"/p/scan.Tiff", true},  {"/p/disc.pcd", true},
        {"/p/a.b.png", true},   {"/p/notes.txt", false}, {"/p/pack.tar", false},
        {"/p/photo", false},    {"/p/photo.", false},    {"/p/.jpg", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tmpl->FileMatchesTemplate(c.path), c.accepted) << c.path;
}

TEST_F(Document, SaveFormatFollowsTheNameThenTheReadFormat) {
    imImageDocument fromGif;
    const std::string gif = WritePicture("read.gif", TestPicture(), "GIF");
    ASSERT_TRUE(fromGif.OnOpenDocument(wxString::FromUTF8(gif)));
    imImageDocument inMemory;
    inMemory.SetImage(TestPicture());
    const struct {
        imImageDocument* document;
        const char* path;
        const char* format;
    } cases[] = {
        {&fromGif, "/p/x.jpeg", "JPEG"}, {&fromGif, "/p/x.JPG", "JPEG"},
        {&fromGif, "/p/x.tiff", "TIF"},  {&fromGif, "/p/x.png ", "PNG"},
        {&fromGif, "/p/x.dat", "GIF"},   {&inMemory, "/p/x.dat", "TIFF"},
        {&inMemory, "/p/x", "TIFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.document->SaveFormatFor(c.path), c.format) << c.path;
}

TEST_F(Document, OpenEditUndoRedoSaveRoundTrip) {
    const imImage original = TestPicture();
    const std::string path = WritePicture("round.png", original);
    imImageDocument* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetImageType(), ImageTypeFromName("PNG"));
    EXPECT_FALSE(document->IsModified());
    ASSERT_TRUE(SamePixels(document->GetImage(), original));
    auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetImageFrame(), nullptr);
    EXPECT_TRUE(view->GetImageFrame()->IsShown());
    EXPECT_TRUE(view->GetImageFrame()->GetTitle().StartsWith("round.png"))
        << view->GetImageFrame()->GetTitle();

    wxCommandProcessor* history = document->GetCommandProcessor();
    ASSERT_TRUE(history->Submit(new imImageNegateCmd(document, false)));
    const imImage negated = document->GetImage();
    EXPECT_TRUE(document->IsModified());
    const imPixel corner = negated.GetPixel(0, 5);
    EXPECT_EQ(corner.red, 255 - 200);
    EXPECT_EQ(corner.green, 255 - 30);
    EXPECT_TRUE(SamePixels(view->GetImageFrame()->GetImage(), negated))
        << "the frame shows the edit";

    ASSERT_TRUE(history->Undo());
    EXPECT_TRUE(SamePixels(document->GetImage(), original));
    ASSERT_TRUE(history->Redo());
    EXPECT_TRUE(SamePixels(document->GetImage(), negated));

    ASSERT_TRUE(document->Save());
    EXPECT_FALSE(document->IsModified());
    imImage reread(wxString::FromUTF8(path));
    ASSERT_TRUE(reread.Ok());
    EXPECT_TRUE(SamePixels(reread, negated));
    EXPECT_EQ(imImage::GetImageFormat(wxString::FromUTF8(path)), "PNG");
}

TEST_F(Document, UnreadableFilesOpenNoEditor) {
    const std::string garbage = FilePath("garbage.png");
    ASSERT_TRUE(lvtest::WriteFile(garbage, "this is not a picture"));
    const std::string empty = FilePath("empty.jpg");
    ASSERT_TRUE(lvtest::WriteFile(empty, ""));
    for (const std::string& path : {garbage, empty}) {
        lvtest::LogCapture errors;
        EXPECT_EQ(Open(path), nullptr) << path;
        EXPECT_TRUE(lvtest::App().m_docManager->GetDocumentsVector().empty()) << path;
        ASSERT_FALSE(errors.Errors().empty()) << path;
        EXPECT_EQ(errors.Errors().front(), "Unsupported or corrupt image!");
    }
}

TEST_F(Document, CancelledPhotoCdChoiceReadsNothing) {
    auto saved = imImageDocument::ResolutionHook();
    int asked = 0;
    imImageDocument::ResolutionHook() = [&](wxWindow*, const wxArrayString& labels) {
        ++asked;
        EXPECT_EQ(labels.size(), 6u);
        EXPECT_EQ(labels[2], "512x768");
        return -1;
    };
    imImageDocument document(44);
    const std::string path = WritePicture("disc.png", TestPicture());
    wxFileInputStream stream(wxString::FromUTF8(path));
    {
        lvtest::LogCapture errors;
        document.LoadObject(stream);
        EXPECT_TRUE(errors.Errors().empty());
    }
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(document.GetImage().Ok());
    imImageDocument::ResolutionHook() = saved;
}

TEST_F(Document, FailedSaveKeepsTheOldFileAndStaysModified) {
    // ICO is read-only in this library build: the write fails.
    const std::string target = FilePath("keep.ico");
    ASSERT_TRUE(lvtest::WriteFile(target, "the old bytes"));
    const std::string path = WritePicture("source.png", TestPicture());
    imImageDocument* document = Open(path);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->GetCommandProcessor()->Submit(new imImageHMirrorCmd(document)));
    {
        lvtest::LogCapture errors;
        EXPECT_FALSE(document->OnSaveDocument(wxString::FromUTF8(target)));
        EXPECT_FALSE(errors.Errors().empty());
    }
    EXPECT_EQ(lvtest::ReadFile(target), "the old bytes");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetFilename(), wxString::FromUTF8(path));
}

TEST_F(Document, SaveAsWritesTheChosenFormatAndRecordsTheFileAfterSuccess) {
    auto saved = imImageDocument::SavePathHook();
    const std::string chosen = FilePath("copy.jpg");
    imImageDocument::SavePathHook() = [&](imImageDocument&) { return wxString::FromUTF8(chosen); };
    imImageDocument* document = Open(WritePicture("first.png", TestPicture()));
    ASSERT_NE(document, nullptr);
    wxFileHistory* history = lvtest::App().m_docManager->GetFileHistory();
    const size_t before = history != nullptr ? history->GetCount() : 0;
    ASSERT_TRUE(document->SaveAs());
    EXPECT_EQ(imImage::GetImageFormat(wxString::FromUTF8(chosen)), "JPEG");
    EXPECT_EQ(document->GetFilename(), wxString::FromUTF8(chosen));
    EXPECT_FALSE(document->IsModified());
    if (history != nullptr) {
        EXPECT_EQ(history->GetCount(), before + 1);
        EXPECT_EQ(history->GetHistoryFile(0), wxString::FromUTF8(chosen));
    }

    // A refused overwrite changes nothing.
    m_dialogs.Add(lvtest::ExpectMessage("already exists", wxID_NO));
    EXPECT_FALSE(document->SaveAs());
    EXPECT_EQ(document->GetFilename(), wxString::FromUTF8(chosen));
    imImageDocument::SavePathHook() = saved;
}

TEST_F(Document, SaveFilterOffersWritableFormatsAndSetsTheirExtension) {
    std::vector<const ImageFormat*> formats;
    const wxString filter = imImageDocument::MakeSaveFilter(formats);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats[0]->extension, std::string("bmp"));
    EXPECT_TRUE(filter.EndsWith("|*"));
    for (const ImageFormat* format : formats)
        EXPECT_TRUE(IsImageFormatWritable(format->code)) << format->description;
    const int all = static_cast<int>(formats.size());
    // A typed extension stays, whatever type the list shows; a name without
    // one takes the listed type's extension.
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/photo.jpg", 0, formats), "/p/photo.jpg");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/copy.PNG", 0, formats), "/p/copy.PNG");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/photo", 0, formats), "/p/photo.bmp");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/photo.v2", 0, formats), "/p/photo.v2");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/scan.001", 0, formats), "/p/scan.001");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/photo.", 0, formats), "/p/photo.bmp");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/photo.jpg", all, formats), "/p/photo.jpg");
    EXPECT_EQ(imImageDocument::ApplyFilterExtension("/p/photo.jpg", -1, formats), "/p/photo.jpg");
}

// One JPEG saved again and again without an edit, under the types a user may
// pick one after another: GIF (a palette) then PNG, XBM (two colours) then
// TIFF, every other type the list offers, and back to the first ones. Each
// file holds the picture as its type carries the untouched one: the pixels of
// the file `gm convert` writes of that type from the JPEG, and for PNG and BMP
// the picture on screen (the JPEG as read) itself. A reduction an earlier save
// left in memory shows as a difference. Every type offered must be written,
// but the ones listed below, which the library cannot write from a picture.
TEST_F(Document, EachSaveHoldsThePictureAsItsTypeCarriesTheUntouchedOne) {
    const std::string source = FilePath("source.jpg");
    // Many colours, more than a palette holds.
    ASSERT_EQ(
        lvtest::RunCommand("gm convert -size 96x72 plasma:fractal " + lvtest::ShellQuoted(source))
            .status,
        0);
    // Drawing instructions, not pixels: the library writes them only for a picture read
    // from such instructions.
    const std::vector<std::string> unwritable = {"mvg"};
    // Types whose writer in the gm program aborts on a picture read from a JPEG file (a
    // fault of the program, not of the type): their reference is written from the
    // JPEG's pixels kept in a PNG file.
    const std::vector<std::string> throughPng = {"pict"};
    const std::string pixels = FilePath("source.png");
    ASSERT_EQ(lvtest::RunCommand("gm convert " + lvtest::ShellQuoted(source) + " " +
                                 lvtest::ShellQuoted(pixels))
                  .status,
              0);
    std::vector<const ImageFormat*> formats;
    imImageDocument::MakeSaveFilter(formats);
    std::vector<std::string> turns = {"gif", "png", "xbm", "tif"};
    for (const ImageFormat* format : formats)
        if (std::find(turns.begin(), turns.end(), format->extension) == turns.end())
            turns.push_back(format->extension);
    turns.insert(turns.end(), {"gif", "png", "xbm", "tif"});
    for (const std::string& extension : unwritable)
        ASSERT_NE(std::find(turns.begin(), turns.end(), extension), turns.end())
            << extension << " is no longer offered";

    auto saved = imImageDocument::SavePathHook();
    std::string chosen;
    imImageDocument::SavePathHook() = [&](imImageDocument&) { return wxString::FromUTF8(chosen); };
    imImageDocument* document = Open(source);
    ASSERT_NE(document, nullptr);
    for (size_t turn = 0; turn < turns.size(); ++turn) {
        const std::string& extension = turns[turn];
        SCOPED_TRACE("save " + std::to_string(turn + 1) + ", ." + extension);
        chosen = FilePath("turn" + std::to_string(turn + 1) + "." + extension);
        const bool writable =
            std::find(unwritable.begin(), unwritable.end(), extension) == unwritable.end();
        bool wrote = false;
        {
            lvtest::LogCapture errors;
            wrote = document->SaveAs();
            EXPECT_EQ(wrote, writable) << ::testing::PrintToString(errors.Errors());
        }
        if (!wrote) continue;
        // The reference: the library's own program, told the type by name.
        const std::string reference = FilePath("gm." + extension);
        const std::string type = ImageTypeName(ImageTypeFromExtension(extension));
        const lvtest::CommandResult convert =
            lvtest::RunCommand("gm convert " +
                               lvtest::ShellQuoted(std::find(throughPng.begin(), throughPng.end(),
                                                             extension) != throughPng.end()
                                                       ? pixels
                                                       : source) +
                               " " + lvtest::ShellQuoted(type + ":" + reference) + " 2>&1");
        ASSERT_EQ(convert.status, 0) << convert.output;
        const double rmse = lvtest::GmRmse(chosen, reference);
        if (rmse < 0) {
            // A type the library writes but does not read back: the bytes.
            EXPECT_EQ(lvtest::ReadFile(chosen), lvtest::ReadFile(reference));
            continue;
        }
        EXPECT_LT(rmse, 1e-6) << "differs from the file gm convert writes of the JPEG";
        // (TIFF keeps the JPEG compression of a picture read from a JPEG file.)
        if (extension == "png" || extension == "bmp") {
            EXPECT_LT(lvtest::GmRmse(chosen, source), 1e-6) << "differs from the picture on screen";
        }
    }
    imImageDocument::SavePathHook() = saved;
}

// A GIF of three frames and a TIFF of two pages saved with Save As under every
// type the list offers: each file holds what the library's own tool writes
// from the source file in that type (gm convert): every frame for a type that
// holds several, the first for one that holds one, each with the tool's
// pixels. The picture on screen keeps its frames.
TEST_F(Document, SaveAsWritesEveryFrameTheTypeHolds) {
    std::vector<std::string> frames;
    for (const char* corner : {"0,0 9,7", "10,0 19,7", "0,8 9,15"}) {
        frames.push_back(FilePath("frame" + std::to_string(frames.size()) + ".png"));
        ASSERT_EQ(
            lvtest::RunCommand("gm convert -size 20x16 xc:red -fill white -draw "
                               "'rectangle " +
                               std::string(corner) + "' " + lvtest::ShellQuoted(frames.back()))
                .status,
            0);
    }
    const auto all = [&](size_t count) {
        std::string names;
        for (size_t n = 0; n < count; ++n) names += lvtest::ShellQuoted(frames[n]) + " ";
        return names;
    };
    const struct {
        const char* name;
        size_t frames;
    } sources[] = {{"anim.gif", 3}, {"pages.tif", 2}};
    std::vector<const ImageFormat*> formats;
    imImageDocument::MakeSaveFilter(formats);
    auto saved = imImageDocument::SavePathHook();
    std::string chosen;
    imImageDocument::SavePathHook() = [&](imImageDocument&) { return wxString::FromUTF8(chosen); };
    for (const auto& source : sources) {
        const std::string from = FilePath(source.name);
        ASSERT_EQ(lvtest::RunCommand("gm convert " + all(source.frames) + lvtest::ShellQuoted(from))
                      .status,
                  0);
        imImageDocument* document = Open(from);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->GetImage().GetFrameCount(), static_cast<int>(source.frames));
        for (const ImageFormat* format : formats) {
            const std::string type = ImageTypeName(format->code);
            chosen = FilePath(std::string(source.name) + "-copy." + format->extension);
            const std::string tool =
                FilePath(std::string(source.name) + "-tool." + format->extension);
            SCOPED_TRACE(chosen);
            const bool toolWrote =
                lvtest::RunCommand("gm convert " + lvtest::ShellQuoted(from) + " " +
                                   lvtest::ShellQuoted(type + ":" + tool) + " 2>/dev/null")
                    .status == 0;
            {
                lvtest::LogCapture errors;
                ASSERT_EQ(document->SaveAs(), toolWrote);
            }
            if (!toolWrote) continue;
            const std::string written = lvtest::GmFrameFormats(chosen);
            EXPECT_EQ(written, lvtest::GmFrameFormats(tool));
            if (written.empty()) {
                // A type the library writes but does not read back: the bytes.
                EXPECT_EQ(lvtest::ReadFile(chosen), lvtest::ReadFile(tool));
                continue;
            }
            const size_t count =
                static_cast<size_t>(std::count(written.begin(), written.end(), ' '));
            const std::string extension = format->extension;
            if (extension == "gif" || extension == "tif" || extension == "miff" ||
                extension == "mng") {
                EXPECT_EQ(count, source.frames) << "a type that holds several frames";
            }
            for (size_t n = 0; n < count; ++n) {
                const std::string frame = "[" + std::to_string(n) + "]";
                EXPECT_LT(lvtest::GmRmse(chosen + frame, tool + frame), 1e-6) << "frame " << n;
            }
        }
        EXPECT_EQ(document->GetImage().GetFrameCount(), static_cast<int>(source.frames))
            << "the picture on screen lost frames";
        EXPECT_TRUE(SamePixels(document->GetImage(), imImage(wxString::FromUTF8(from))))
            << "the picture on screen changed";
        CloseAll();
    }
    imImageDocument::SavePathHook() = saved;
}

TEST_F(Document, PictureFromMemoryOpensModifiedWithoutName) {
    imImageDocument* document = OpenImageDocument(TestPicture(), nullptr, false);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->GetDocumentTemplate(), lvtest::App().m_imageTemplate);
    ASSERT_NE(dynamic_cast<imImageCommandProcessor*>(document->GetCommandProcessor()), nullptr);
    auto* view = dynamic_cast<imImageView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    // Named as the framework names an untitled document, not as a path of
    // nothing (". [1:1]").
    EXPECT_TRUE(view->GetImageFrame()->GetTitle().StartsWith("unnamed ["))
        << view->GetImageFrame()->GetTitle();

    imImageDocument* acquired = OpenImageDocument(TestPicture(), nullptr, true);
    ASSERT_NE(acquired, nullptr);
    EXPECT_FALSE(acquired->IsModified());
    EXPECT_TRUE(acquired->GetDocumentSaved());
    auto* acquiredView = dynamic_cast<imImageView*>(acquired->GetFirstView());
    ASSERT_NE(acquiredView, nullptr);
    EXPECT_TRUE(acquiredView->GetImageFrame()->GetTitle().StartsWith("unnamed ["))
        << acquiredView->GetImageFrame()->GetTitle();
}

TEST_F(Document, SetImageMarksModifiedEvenForTheSameImage) {
    imImageDocument document;
    const imImage image = TestPicture();
    document.SetImage(image);
    document.Modify(false);
    document.SetImage(document.GetImage());
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.GetImage() == image) << "shared, not copied";
}

}  // namespace
}  // namespace edtest
