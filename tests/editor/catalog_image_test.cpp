// The catalog image document: reading an entry, writing it back, and the
// failures that must leave the entry as it was.
#include "app/application.h"
#include "app/doc_manager.h"
#include "app/document.h"
#include "app/update_hint.h"
#include "app/view.h"
#include "catalog/image_types.h"
#include "editor/catalog_image_document.h"
#include "editor/image_commands.h"

#include "../catalog/contract/fake_photheca.h"
#include "editor_fixture.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

#include <memory>
#include <string>

namespace edtest {
namespace {

// Counts the updates its Photheca document sends.
class CountingView : public PhothecaView {
public:
    // Each call counts, with or without a hint. A null hint or one of another class fails the cast
    // and leaves m_lastCode at the code seen before, so the code belongs to the latest
    // PhothecaUpdateHint, not necessarily to the latest update.
    void OnUpdate(wxView*, wxObject* hint) override {
        ++m_updates;
        if (auto* code = dynamic_cast<PhothecaUpdateHint*>(hint)) m_lastCode = code->m_code;
    }
    int m_updates = 0;
    int m_lastCode = 0;
};

// Takes ownership of the raw stream and deletes it on return. A null stream gives an empty string,
// so a missing picture shows up in the caller as bytes that do not decode.
std::string Drain(wxInputStream* raw) {
    std::unique_ptr<wxInputStream> stream(raw);
    std::string bytes;
    if (!stream) return bytes;
    char buffer[4096];
    while (!stream->Eof()) {
        stream->Read(buffer, sizeof buffer);
        // A read that delivers nothing ends the loop even if Eof is not reported, so a stream that
        // fails half way cannot keep it spinning.
        if (stream->LastRead() == 0) break;
        bytes.append(buffer, stream->LastRead());
    }
    return bytes;
}

imImage Decode(const std::string& bytes) {
    // The stream reads straight from the memory of `bytes` without copying it, so the string has
    // to outlive the decoding; here both last until the return.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return imImage(stream);
}

class CatalogImage : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_catalogPath = FilePath("fake.phb");
        auto* catalog = new FakePhotheca(FAKE_LOCAL);
        ASSERT_TRUE(catalog->Create(wxString::FromUTF8(m_catalogPath)));
        m_catalog = catalog;
        m_phothecaDoc = new PhothecaDocument;
        m_phothecaDoc->SetPhotheca(catalog);
        m_phothecaDoc->SetDocumentTemplate(static_cast<wxDocTemplate*>(
            lvtest::App().m_docManager->GetTemplates().GetFirst()->GetData()));
        lvtest::App().m_docManager->AddDocument(m_phothecaDoc);
        m_view = new CountingView;
        // SetDocument also adds the view to the document's own list, which is how the document's
        // updates reach the counter and why DeleteAllViews later finds a view to delete.
        m_view->SetDocument(m_phothecaDoc);
    }
    void TearDown() override {
        EditorTest::TearDown();
        DeleteFakePhothecaFiles(wxString::FromUTF8(m_catalogPath));
    }

    // An entry whose picture lies in `folder`/`name` (it need not exist).
    long AddFileEntry(const std::string& folder, const std::string& name, int type) {
        // The record is only a carrier for the entry's fields and is freed on return. Its id is
        // read after AddImage, so callers get the id of the entry as added. A failed add is
        // reported but does not stop the test.
        std::unique_ptr<ptImageInfo> record(
            m_catalog->CreateImageInfo(0, wxString::FromUTF8(name), wxString::FromUTF8(folder), "",
                                       type, 16, 12, 0, 0, wxDateTime::Now(), wxDateTime::Now(),
                                       wxDateTime::Now(), wxDateTime::Now(), nullptr, nullptr));
        EXPECT_TRUE(m_catalog->AddImage(record.get(), nullptr, nullptr));
        return record->GetImageId();
    }

    std::string m_catalogPath;
    // These three pointers are borrowed: the fixture never deletes what they point to. A test that
    // makes the document or the view go away early has to stop using them from then on.
    ptPhotheca* m_catalog = nullptr;
    PhothecaDocument* m_phothecaDoc = nullptr;
    CountingView* m_view = nullptr;
};

TEST_F(CatalogImage, EditAndSaveWritesTheEntryBackAndLeavesItsFile) {
    const imImage original = TestPicture();
    const std::string file = WritePicture("photo.png", original);
    const std::string fileBytes = lvtest::ReadFile(file);
    // The name is filed with three trailing spaces on purpose: the document must still find
    // photo.png on disk and report the name without the padding.
    const long id = AddFileEntry(m_folder, "photo.png   ", ImageTypeFromName("PNG"));

    PhothecaImageDocument* document = OpenCatalogImage(m_phothecaDoc, id);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFilename(), "photo.png");
    EXPECT_EQ(document->GetImageName(), "photo.png");
    EXPECT_TRUE(document->GetPhotheca() == m_catalog) << "one catalog object per Photheca";
    ASSERT_TRUE(SamePixels(document->GetImage(), original));

    // The edit makes the document differ from the file on disk. Without it, the later comparison
    // of the stored picture would also pass if Save had written nothing.
    ASSERT_TRUE(document->GetCommandProcessor()->Submit(new imImageNegateCmd(document, false)));
    const imImage negated = document->GetImage();
    m_dialogs.Add(
        lvtest::ExpectMessage("overwrite the image information in the Photheca", wxID_YES));
    // Counted after the edit and just before Save, so the expected difference of exactly one
    // belongs to the save alone.
    const int updates = m_view->m_updates;
    ASSERT_TRUE(document->Save());
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(m_view->m_updates, updates + 1);
    EXPECT_EQ(m_view->m_lastCode, HINT_ENTRIES_CHANGED);

    // The picture is read back through the catalog and decoded afresh instead of being taken from
    // the document, so this proves what was stored, not what is in memory.
    const imImage stored = Decode(Drain(m_catalog->GetImageStream(id, nullptr)));
    ASSERT_TRUE(stored.Ok());
    EXPECT_TRUE(SamePixels(stored, negated));
    EXPECT_EQ(lvtest::ReadFile(file), fileBytes) << "the entry's own file is never changed";
    EXPECT_EQ(m_catalog->GetStorageType(id), STORAGE_PHOTHECA)
        << "the catalog keeps the picture now";
}

TEST_F(CatalogImage, AnsweringNoChangesNothing) {
    WritePicture("no.png", TestPicture());
    const long id = AddFileEntry(m_folder, "no.png", ImageTypeFromName("PNG"));
    PhothecaImageDocument* document = OpenCatalogImage(m_phothecaDoc, id);
    ASSERT_NE(document, nullptr);
    // The flag is compared with its own earlier value, so the test asks only that a refused save
    // leaves it alone, whatever it was after opening.
    const bool savedYet = document->GetDocumentSaved();
    m_dialogs.Add(lvtest::ExpectMessage("overwrite", wxID_NO));
    EXPECT_FALSE(document->Save());
    EXPECT_EQ(document->GetDocumentSaved(), savedYet);
    EXPECT_EQ(m_catalog->GetStorageType(id), STORAGE_LOCAL_FILE);
}

TEST_F(CatalogImage, AFailedWriteBackLeavesTheEntryAndStaysModified) {
    // The entry is a PNG filed under an ".ico" name: the picture reads (by its
    // type code) but saving writes ICO, which this library cannot write.
    WritePicture("odd.ico", TestPicture());
    const long id = AddFileEntry(m_folder, "odd.ico", ImageTypeFromName("PNG"));
    PhothecaImageDocument* document = OpenCatalogImage(m_phothecaDoc, id);
    ASSERT_NE(document, nullptr);
    // Clears the flag first, so that finding it set after the failure can only be the work of Save
    // itself.
    document->Modify(false);
    m_dialogs.Add(lvtest::ExpectMessage("overwrite", wxID_YES));
    {
        // The capture lives only for this block: it takes the errors the failed save is expected
        // to log, and the checks that follow run outside it.
        lvtest::LogCapture errors;
        EXPECT_FALSE(document->Save());
        EXPECT_FALSE(errors.Errors().empty());
    }
    EXPECT_TRUE(document->IsModified()) << "modified after a failed save, even if it was not";
    EXPECT_EQ(m_catalog->GetStorageType(id), STORAGE_LOCAL_FILE)
        << "the entry still refers to its file";
    std::unique_ptr<ptImageInfo> record(m_catalog->GetImageInfo(id));
    EXPECT_EQ(record->GetImageType(), ImageTypeFromName("PNG"));
}

TEST_F(CatalogImage, AnEntryWithoutPictureOpensNothing) {
    const long id = AddFileEntry(m_folder + "/nowhere", "gone.jpg", IMAGE_TYPE_JPEG);
    // The user is asked where the file went, and gives up: the user's answer,
    // not an error.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    lvtest::LogCapture errors;
    EXPECT_EQ(OpenCatalogImage(m_phothecaDoc, id), nullptr);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.Errors().empty()) << errors.Errors().front();
    EXPECT_EQ(m_dialogs.Left(), 0u) << "the user was not asked";
    EXPECT_EQ(lvtest::App().m_docManager->GetDocumentsVector().size(), 1u) << "only the Photheca";
    // This catalog holds a single entry, so id + 100 matches none. The one scripted answer is
    // already used up by now, so this second call has to fail without asking anything.
    EXPECT_EQ(OpenCatalogImage(m_phothecaDoc, id + 100), nullptr) << "no such entry";
}

TEST_F(CatalogImage, SaveAsBindsTheDocumentToTheFileForGood) {
    WritePicture("bind.png", TestPicture());
    const long id = AddFileEntry(m_folder, "bind.png", ImageTypeFromName("PNG"));
    PhothecaImageDocument* document = OpenCatalogImage(m_phothecaDoc, id);
    ASSERT_NE(document, nullptr);
    auto saved = imImageDocument::SavePathHook();
    const std::string target = FilePath("elsewhere.tif");
    // Supplies the path without a file dialog. The lambda holds `target` by reference, so it may
    // be called only while this test's locals exist.
    imImageDocument::SavePathHook() = [&](imImageDocument&) { return wxString::FromUTF8(target); };
    ASSERT_TRUE(document->SaveAs());
    imImageDocument::SavePathHook() = saved;
    EXPECT_TRUE(document->IsSavedToFile());
    EXPECT_EQ(imImage::GetImageFormat(wxString::FromUTF8(target)), "TIFF");

    // A second edit gives Save something new to write. No answer is queued for it, and the picture
    // is then read back from the TIFF file, which must hold the mirrored pixels.
    ASSERT_TRUE(document->GetCommandProcessor()->Submit(new imImageVMirrorCmd(document)));
    ASSERT_TRUE(document->Save()) << "no Photheca question any more";
    EXPECT_TRUE(SamePixels(imImage(wxString::FromUTF8(target)), document->GetImage()));
    EXPECT_EQ(m_catalog->GetStorageType(id), STORAGE_LOCAL_FILE) << "the entry was never written";
}

TEST_F(CatalogImage, TheCatalogOutlivesItsPhothecaDocument) {
    WritePicture("live.png", TestPicture());
    const long id = AddFileEntry(m_folder, "live.png", ImageTypeFromName("PNG"));
    PhothecaImageDocument* document = OpenCatalogImage(m_phothecaDoc, id);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(m_phothecaDoc->DeleteAllViews());  // the last view takes the document
    Pump();
    // Two documents were open, the Photheca and the image; the one left is the image document,
    // which must not depend on the other to stay alive.
    ASSERT_EQ(lvtest::App().m_docManager->GetDocumentsVector().size(), 1u);
    // Both objects were deleted with the last view, so the fixture's pointers are cleared. The
    // catalog is reached below through the image document, which must still have it.
    m_phothecaDoc = nullptr;
    m_view = nullptr;
    m_dialogs.Add(lvtest::ExpectMessage("overwrite", wxID_YES));
    EXPECT_TRUE(document->Save());
    EXPECT_EQ(document->GetPhotheca()->GetStorageType(id), STORAGE_PHOTHECA);
}

}  // namespace
}  // namespace edtest
