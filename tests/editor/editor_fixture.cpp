// Test support for the editor. See editor_fixture.h.
#include "editor_fixture.h"

#include "app/doc_manager.h"
#include "editor/editor_module.h"
#include "editor/image_document.h"

namespace edtest {

// Runs each editor test inside a started shell and supplies the pictures it works on. SetUp
// registers the editor module and writes the splash setting before Start, then sets the shared
// UndoMemoryLimit to 0. TearDown closes the documents, puts the saved limit back and then lets the
// shell go down. WritePicture writes into the folder that SetUp made, and Open pumps the event
// loop before it hands back the document.
std::vector<imPixel> Pixels(const imImage& image) {
    std::vector<imPixel> pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) pixels.push_back(image.GetPixel(x, y));
    return pixels;
}

imImage TestPicture(int width, int height) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            int r = 0, g = 0, b = 0;
            if (y == 0) {
                // The grey rises evenly from 0 to 255 along the row: at width 16 each pixel adds
                // 255 / 15 = 17. A width of 1 divides by 1 instead of 0 and gives black.
                r = g = b = x * 255 / (width > 1 ? width - 1 : 1);
            } else if (!right && !bottom) {
                r = 200;
                g = 30;
                b = 40;
            } else if (right && !bottom) {
                g = 180;
                b = 20 + y;
            } else if (!right) {
                b = 210;
                r = 10 + x;
            } else {
                r = g = b = 240;
            }
            p[0] = static_cast<unsigned char>(r);
            p[1] = static_cast<unsigned char>(g);
            p[2] = static_cast<unsigned char>(b);
        }
    }
    imImage image;
    image.Create(width, height, "RGB", CharPixel, rgb.data());
    return image;
}

void EditorTest::SetUp() {
    ShellTest::SetUp();
    RegisterEditorModule(lvtest::App().m_modules);
    WriteSetting("ShowSplash", 0L);
    m_folder = lvtest::MakeTestFolder();
    ASSERT_TRUE(Start());
    m_savedLimit = UndoMemoryLimit;
    UndoMemoryLimit = 0;
}

void EditorTest::TearDown() {
    CloseAll();
    UndoMemoryLimit = m_savedLimit;
    ShellTest::TearDown();
}

std::string EditorTest::WritePicture(const std::string& name, const imImage& image,
                                     const char* format) {
    const std::string path = FilePath(name);
    imImage copy = image;
    EXPECT_TRUE(copy.SaveFile(wxString::FromUTF8(path), format));
    return path;
}

imImageDocument* EditorTest::Open(const std::string& path) {
    wxDocument* document =
        lvtest::App().m_docManager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    Pump();
    return wxDynamicCast(document, imImageDocument);
}

void EditorTest::CloseAll() {
    if (lvtest::App().m_docManager == nullptr) return;
    // With its modified mark cleared a document has nothing to ask about, so no save dialog holds
    // up CloseDocuments.
    for (wxDocument* document : lvtest::App().m_docManager->GetDocumentsVector())
        document->Modify(false);
    lvtest::App().m_docManager->CloseDocuments(true);
    Pump();
}

}  // namespace edtest
