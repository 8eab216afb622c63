// Acquire Images and Insert from an open image-set frame: the frame's own
// command scans pages from SANE's "test" backend through the program's
// manager library, saves them under numbered names and inserts them into a
// real XBase or SQL Photheca; with "Edit Image on Insert" each page passes
// through the image editor first.
#include "app/command_ids.h"
#include "app/doc_manager.h"
#include "app/module_registry.h"
#include "browser/frame_command_state.h"
#include "browser/image_set_frame.h"
#include "catalog/image_info.h"
#include "catalog/image_set.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "editor/editor_module.h"
#include "editor/image_document.h"
#include "editor/image_view.h"
#include "foundation/image.h"
#include "intake/acquire/twain_provider.h"
#include "intake/acquire_images_dialog.h"

#include "frame_fixture.h"
#include "scan_driver.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/imagpng.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A small colour page: 20 x 10 mm at 50 dpi.
const char kPage[] = "resolution 50\nbr_x 20.0\nbr_y 10.0\ntest-picture \"Color pattern\"\n";

// Fills in and accepts the acquire dialog; every other modal dialog is
// cancelled and counted.
class AcquireDialogAnswer {
public:
    explicit AcquireDialogAnswer(std::function<void(AcquireImagesDialog*)> fill)
        : m_script([this, fill = std::move(fill)](wxDialog* dialog) {
              auto* acquire = dynamic_cast<AcquireImagesDialog*>(dialog);
              if (acquire == nullptr) {
                  ++otherDialogs;
                  return static_cast<int>(wxID_CANCEL);
              }
              ++acquireDialogs;
              acquire->SetReturnCode(wxID_CANCEL);
              fill(acquire);
              wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
              acquire->OnOK(ok);
              return acquire->GetReturnCode();
          }) {}
    int acquireDialogs = 0;
    int otherDialogs = 0;

private:
    lvtest::DialogScript m_script;
};

class AcquireInsert : public lvtest::BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The editor's template, for the runs that edit each page; the
        // other tests of the binary keep the program they expect.
        m_modules = lvtest::App().m_modules;
        RegisterEditorModule(lvtest::App().m_modules);
    }
    void TearDown() override {
        lvtest::App().m_acquireProvider = nullptr;
        BrowserTest::TearDown();
        lvtest::App().m_modules = m_modules;
    }

    // Starts the program with a new empty catalog of `kind` open and the
    // test provider (device test:0) as the application's provider.
    ImageSetChildFrame* OpenWithScanner(lvtest::Storage kind) {
        m_folder = Folder();
        const std::string path =
            m_folder + (kind == lvtest::Storage::XBase ? "/scans.phb" : "/scans.phx");
        if (!lvtest::MakeCatalog(kind, path, 0) || !Start()) return nullptr;
        ImageSetChildFrame* frame = Open(path);
        m_provider = std::make_unique<wxAQTwainProvider>();
        EXPECT_EQ(m_provider->SelectSource("test:0", 0, nullptr), 0);
        lvtest::App().m_acquireProvider = m_provider.get();
        return frame;
    }

    static void RunCommand(ImageSetChildFrame* frame) {
        wxCommandEvent command(wxEVT_MENU, ID_ACQUIRE_AND_INSERT);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
    }

    std::string File(const std::string& name) const { return m_folder + "/" + name; }

    ModuleRegistry m_modules;
    std::string m_folder;
    std::unique_ptr<wxAQTwainProvider> m_provider;
};

TEST_F(AcquireInsert, TwoScannedPagesBecomeNumberedFilesAndEntries) {
    const struct {
        lvtest::Storage kind;
        bool storeAndRemove;
        const char* type;
        const char* extension;
    } cases[] = {
        {lvtest::Storage::XBase, false, "JPEG", "jpg"},
        {lvtest::Storage::Sql, false, "JPEG", "jpg"},
        {lvtest::Storage::Sql, true, "PNG", "png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.type);
        SaneTestConfig sane(kPage);
        const wxImage page = sane.Scanimage("test:0");
        ASSERT_TRUE(page.IsOk());
        ImageSetChildFrame* frame = OpenWithScanner(c.kind);
        ASSERT_NE(frame, nullptr);
        ptPhotheca* catalog = frame->GetPhotheca();
        EXPECT_TRUE(DecideCommandState(ID_ACQUIRE_AND_INSERT, frame->GetCommandState()).enabled);

        // A file already under the first name is never overwritten.
        const std::string taken = File(std::string("page000000.") + c.extension);
        ASSERT_TRUE(lvtest::WriteFile(taken, "not a scan"));
        AcquireDialogAnswer answer([&](AcquireImagesDialog* dialog) {
            dialog->m_scanFolder->SetValue(m_folder);
            dialog->m_scanBase->SetValue("page");
            dialog->m_imageType->SetStringSelection(
                ImageFormatDescription(ImageTypeFromName(c.type)));
            dialog->m_editImage->SetValue(false);
            dialog->m_useDefaults->SetValue(false);
            dialog->m_copyFiles->SetValue(c.storeAndRemove);
            dialog->m_removeFiles->SetValue(c.storeAndRemove);
        });
        lvtest::LogCapture log(lvtest::LogCapture::PassOn::Yes);
        // Two pages, then the user closes the scanner's window.
        SourceDialogDriver driver({"scan", "|", "scan", "|", "close"});
        RunCommand(frame);
        Pump();
        EXPECT_EQ(driver.Done(), 5u);
        EXPECT_EQ(answer.acquireDialogs, 1);
        EXPECT_EQ(answer.otherDialogs, 0);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_EQ(lvtest::ReadFile(taken), "not a scan");

        ASSERT_EQ(catalog->GetImageCount(), 2);
        // The views re-ran their queries.
        ptImageSet* shown = frame->GetImageSet();
        ASSERT_EQ(shown->GetCount(), 2);
        // Stored and removed files free their number for the next page.
        const char* second = c.storeAndRemove ? "page000001." : "page000002.";
        const std::string names[] = {std::string("page000001.") + c.extension,
                                     std::string(second) + c.extension};
        for (long position = 0; position < 2; ++position) {
            std::unique_ptr<ptImageInfo> entry(shown->GetImageInfo(position));
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->GetFilename().Trim(), wxString(names[position]));
            EXPECT_EQ(entry->GetWidth(), page.GetWidth());
            EXPECT_EQ(entry->GetHeight(), page.GetHeight());
            EXPECT_EQ(entry->GetImageType(), ImageTypeFromName(c.type));
            const bool stored = catalog->GetStorageType(entry->GetImageId()) != 0;
            EXPECT_EQ(stored, c.storeAndRemove);
            EXPECT_EQ(wxFileExists(File(names[position])), !c.storeAndRemove);
            if (!c.storeAndRemove) {
                EXPECT_EQ(entry->GetPath().Trim(), wxString(m_folder));
            }
        }
        if (std::string(c.type) == "PNG") {
            // A lossless page reads back as scanned.
            std::unique_ptr<wxInputStream> data(catalog->GetImageStream(shown->GetId(0), nullptr));
            ASSERT_TRUE(data);
            if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
                wxImage::AddHandler(new wxPNGHandler);
            wxImage back(*data, wxBITMAP_TYPE_PNG);
            ASSERT_TRUE(back.IsOk());
            EXPECT_EQ(0, std::memcmp(back.GetData(), page.GetData(),
                                     size_t(page.GetWidth()) * page.GetHeight() * 3));
        }
        lvtest::App().m_acquireProvider = nullptr;
        m_provider.reset();
        Stop();
    }
}

TEST_F(AcquireInsert, ClosingTheScannerAtOnceInsertsNothing) {
    SaneTestConfig sane(kPage);
    ImageSetChildFrame* frame = OpenWithScanner(lvtest::Storage::XBase);
    ASSERT_NE(frame, nullptr);
    AcquireDialogAnswer answer([&](AcquireImagesDialog* dialog) {
        dialog->m_scanFolder->SetValue(m_folder);
        dialog->m_scanBase->SetValue("page");
    });
    SourceDialogDriver driver({"close"});
    RunCommand(frame);
    Pump();
    EXPECT_EQ(driver.Done(), 1u);
    EXPECT_EQ(frame->GetPhotheca()->GetImageCount(), 0);
    EXPECT_FALSE(wxFileExists(File("page000000.jpg")));
}

// With "Edit Image on Insert" the page opens in the editor first; its Ok
// inserts the page as edited and scans the next, Skip drops the page and
// scans the next, Cancel Insert drops it and ends the chain.
TEST_F(AcquireInsert, APagePassesThroughTheEditorFirst) {
    const struct {
        int result;
        bool scansAgain;
        long entries;
    } cases[] = {
        {imImageView::RESULT_INSERT, true, 1},
        {imImageView::RESULT_SKIP, true, 0},
        {imImageView::RESULT_CANCEL, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        SaneTestConfig sane(kPage);
        ImageSetChildFrame* frame = OpenWithScanner(lvtest::Storage::XBase);
        ASSERT_NE(frame, nullptr);
        AcquireDialogAnswer answer([&](AcquireImagesDialog* dialog) {
            dialog->m_scanFolder->SetValue(m_folder);
            dialog->m_scanBase->SetValue("page");
            dialog->m_editImage->SetValue(true);
            dialog->m_imageType->SetStringSelection(
                ImageFormatDescription(ImageTypeFromName("PNG")));
        });
        // One page; a second acquisition is closed at once.
        SourceDialogDriver driver({"scan", "|", "close"});
        RunCommand(frame);
        Pump();
        ASSERT_GE(driver.Done(), 1u);

        imImageView* view = nullptr;
        for (wxDocument* document : lvtest::App().m_docManager->GetDocumentsVector())
            if (auto* image = dynamic_cast<imImageDocument*>(document))
                view = dynamic_cast<imImageView*>(image->GetFirstView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->IsReporting());
        // The edit: the page becomes 8 pixels wide.
        auto* document = dynamic_cast<imImageDocument*>(view->GetDocument());
        imImage edited(8, 4, "RGB", CharPixel);
        document->SetImage(edited);
        view->m_result = c.result;
        ASSERT_TRUE(view->Close(true));
        Pump();
        EXPECT_EQ(driver.Done() == 3u, c.scansAgain);
        ptPhotheca* catalog = frame->GetPhotheca();
        ASSERT_EQ(catalog->GetImageCount(), c.entries);
        EXPECT_EQ(wxFileExists(File("page000000.png")), c.entries == 1);
        if (c.entries == 1) {
            ASSERT_EQ(frame->GetImageSet()->GetCount(), 1);
            std::unique_ptr<ptImageInfo> entry(frame->GetImageSet()->GetImageInfo(0));
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->GetWidth(), 8);
        }
        lvtest::App().m_acquireProvider = nullptr;
        m_provider.reset();
        Stop();
    }
}

}  // namespace
