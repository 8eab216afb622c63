// Creating and opening Phothecas through the document manager, the login of
// an SQL Photheca, one document per Photheca, and the handle that keeps a
// catalog alive.
#include "app/application.h"
#include "app/catalog_documents.h"
#include "app/doc_manager.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "catalog/image_info.h"
#include "catalog/photheca.h"
#include "catalog/thumbnail_cache.h"
#include "catalog/xb_photheca.h"
#include "foundation/object_cache.h"
#include "sqlstore/sql_photheca.h"

#include "app_under_test.h"
#include "catalog_fixture.h"
#include "login_answers.h"
#include "test_env.h"
#include "toolkit_messages.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using lvtest::App;
using lvtest::ChooseFile;
using lvtest::ChooseLine;
using lvtest::ExpectMessage;

// One row of the test parameters. The documents made or opened for a kind must have exactly the
// runtime class given here, and their files the extension.
struct Kind {
    const char* name;
    int formatLine;         // line of the "Select Photheca Format" choice
    const char* extension;  // "phx" or "phb"
    wxClassInfo* documentClass;
};

// The order counts: tests that need an XBase Photheca without being parameterized take kKinds[1].
const Kind kKinds[] = {
    {"Sql", 0, "phx", CLASSINFO(sqlitePhothecaDocument)},
    {"XBase", 1, "phb", CLASSINFO(xbPhothecaDocument)},
};

// SetUp only makes the folder. Each test calls Start() itself, so that it can put files in place
// before the application runs.
class Documents : public lvtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_folder = lvtest::MakeTestFolder();
    }

    wxString PathOf(const std::string& name) const {
        return wxString::FromUTF8(m_folder + "/" + name);
    }

    // The event is processed before this returns, together with the dialogs it opens. Answers must
    // therefore be queued in m_dialogs beforehand, in the order the dialogs will appear.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(event);
    }

    // A copy of the manager's list at this moment; call it again after anything that opens or
    // closes a document.
    std::vector<wxDocument*> Docs() const {
        const wxDocVector docs = App().m_docManager->GetDocumentsVector();
        return std::vector<wxDocument*>(docs.begin(), docs.end());
    }

    // Null when the document has no view or its first view is of another class, so tests assert on
    // it before reading m_setName.
    lvtest::RecordedSetView* FirstView(wxDocument* document) const {
        return dynamic_cast<lvtest::RecordedSetView*>(document->GetFirstView());
    }

    // Gives "" when the entry is missing. Tests delete the entry first where they want proof that
    // a later step writes it anew.
    wxString LastPhotheca() const { return wxConfigBase::Get()->Read("LastPhotheca", ""); }

    // Makes a Photheca of `kind` at `path` straight through the catalog.
    static void MakePhotheca(const Kind& kind, const wxString& path) {
        // The extension is compared as a std::string because two char pointers would compare by
        // address. The catalog is closed when this function returns, so the document manager finds
        // a finished file that nobody holds. A failed assertion here leaves only this function,
        // not the calling test.
        std::unique_ptr<ptPhotheca> catalog = lvtest::NewPhotheca(
            std::string(kind.extension) == "phx" ? lvtest::Storage::Sql : lvtest::Storage::XBase);
        ASSERT_TRUE(catalog->Create(path)) << catalog->GetLastErrorText().utf8_string();
    }

    std::string m_folder;
};

class EachKind : public Documents, public ::testing::WithParamInterface<Kind> {};

TEST_P(EachKind, NewThenOpenThroughTheDocumentManager) {
    const Kind& kind = GetParam();
    const wxString path = PathOf(std::string("new.") + kind.extension);
    ASSERT_TRUE(Start());

    // The format choice is shown (and laid out) before it is answered; the
    // toolkit prints nothing meanwhile.
    std::optional<lvtest::ToolkitMessageCheck> quiet(std::in_place,
                                                     "showing the Photheca format choice");
    // Destroying the check as soon as the dialog asks for its answer limits it to the time of
    // showing. An optional that still has its value after the command means that this answer was
    // never asked for.
    m_dialogs.Add([&quiet, choose = ChooseLine(kind.formatLine)](wxDialog* dialog) {
        quiet.reset();
        return choose(dialog);
    });
    // Second answer in the queue: the file dialog follows the format choice.
    m_dialogs.Add(ChooseFile(path));
    Command(wxID_NEW);
    EXPECT_FALSE(quiet.has_value()) << "no format choice was shown";
    ASSERT_EQ(Docs().size(), 1u);
    wxDocument* created = Docs()[0];
    EXPECT_TRUE(created->IsKindOf(kind.documentClass));
    EXPECT_TRUE(wxFileName::FileExists(path));
    EXPECT_EQ(created->GetFilename(), path);
    ASSERT_NE(static_cast<PhothecaDocument*>(created)->GetPhotheca(), nullptr);
    ASSERT_NE(FirstView(created), nullptr);
    // A new Photheca starts on the set "Complete", an opened one on "All Images", which the second
    // half of the test checks.
    EXPECT_EQ(FirstView(created)->m_setName, "Complete");
    EXPECT_EQ(LastPhotheca(), path);
    EXPECT_EQ(App().m_docManager->GetHistoryFile(0), path);
    EXPECT_EQ(App().m_docManager->GetLastDirectory(), wxString::FromUTF8(m_folder));
    // The template must be visible once the command is over; the test that cancels at the format
    // choice checks the same for that way out.
    EXPECT_TRUE(App().m_imageTemplate->IsVisible());
    EXPECT_EQ(m_dialogs.Seen()[0], "Select Photheca Format");

    // Closing the document and deleting the entry clear the traces of the New command, so the
    // checks below can pass only through what Open does.
    ASSERT_TRUE(App().m_docManager->CloseDocuments());
    wxConfigBase::Get()->DeleteEntry("LastPhotheca");

    m_dialogs.Add(ChooseFile(path));
    Command(wxID_OPEN);
    ASSERT_EQ(Docs().size(), 1u);
    wxDocument* opened = Docs()[0];
    EXPECT_TRUE(opened->IsKindOf(kind.documentClass));
    EXPECT_EQ(opened->GetFilename(), path);
    // The title is the bare file name with its extension, without the folder.
    EXPECT_EQ(opened->GetTitle(), wxString("new.") + kind.extension);
    EXPECT_FALSE(opened->IsModified());
    ASSERT_NE(FirstView(opened), nullptr);
    EXPECT_EQ(FirstView(opened)->m_setName, "All Images");
    EXPECT_EQ(App().m_docManager->GetCurrentView(), FirstView(opened));
    EXPECT_EQ(LastPhotheca(), path);
}

// For the Sql kind, "plain" typed in the file dialog must give "plain.phx". No file may be left
// under the name as it was typed.
TEST_P(EachKind, NameTypedWithoutExtensionGetsIt) {
    const Kind& kind = GetParam();
    ASSERT_TRUE(Start());
    m_dialogs.Add(ChooseLine(kind.formatLine));
    m_dialogs.Add(ChooseFile(PathOf("plain")));
    Command(wxID_NEW);
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0]->GetFilename(), PathOf(std::string("plain.") + kind.extension));
    EXPECT_FALSE(wxFileName::Exists(PathOf("plain")));
}

// The typed name "taken" names no file; only the completed one, such as "taken.phx", does. The
// question must therefore be asked after the extension is added. The unchanged size stands as
// evidence that answering No left the old file alone.
TEST_P(EachKind, CompletedNameOfAnExistingFileAsksBeforeReplacing) {
    const Kind& kind = GetParam();
    const wxString existing = PathOf(std::string("taken.") + kind.extension);
    MakePhotheca(kind, existing);
    const auto sizeBefore = std::filesystem::file_size(existing.utf8_string());
    ASSERT_TRUE(Start());
    m_dialogs.Add(ChooseLine(kind.formatLine));
    m_dialogs.Add(ChooseFile(PathOf("taken")));
    m_dialogs.Add(ExpectMessage("already exists", wxID_NO));
    Command(wxID_NEW);
    EXPECT_TRUE(Docs().empty());
    EXPECT_EQ(std::filesystem::file_size(existing.utf8_string()), sizeBefore);
}

TEST_P(EachKind, SamePhothecaOpensOnceWhateverThePathSpelling) {
    const Kind& kind = GetParam();
    const std::string name = std::string("one.") + kind.extension;
    MakePhotheca(kind, PathOf(name));
    // The folder "sub" has to exist for "sub/.." to resolve, and "link" points back at the test
    // folder itself. The three spellings thus cover a plain dot, a step up and a symbolic link.
    std::filesystem::create_directories(m_folder + "/sub");
    std::filesystem::create_directory_symlink(m_folder, m_folder + "/link");
    ASSERT_TRUE(Start());

    wxDocument* first = App().m_docManager->OpenSilently(PathOf(name));
    ASSERT_NE(first, nullptr);
    for (const std::string& spelling :
         {m_folder + "/./" + name, m_folder + "/sub/../" + name, m_folder + "/link/" + name}) {
        // Comparing with the first document shows that the call answers with the one already open,
        // not merely that it refuses a second.
        EXPECT_EQ(App().m_docManager->OpenSilently(wxString::FromUTF8(spelling)), first)
            << spelling;
    }
    EXPECT_EQ(Docs().size(), 1u);
}

TEST_P(EachKind, ComingFromASecondStartOpensOnce) {
    const Kind& kind = GetParam();
    const wxString path = PathOf(std::string("handed.") + kind.extension);
    MakePhotheca(kind, path);
    ASSERT_TRUE(Start());
    // Both paths arrive before Pump() runs the event loop, so the second comes in while the first
    // may still be waiting. One document must result, and the waiting list must end empty.
    App().OnHandOver(path);
    App().OnHandOver(path);
    Pump();
    ASSERT_EQ(Docs().size(), 1u);
    EXPECT_EQ(Docs()[0]->GetFilename(), path);
    EXPECT_TRUE(App().GetPendingHandOvers().empty());
}

TEST_P(EachKind, CreatingOverAnOpenPhothecaIsRefused) {
    const Kind& kind = GetParam();
    const wxString path = PathOf(std::string("busy.") + kind.extension);
    MakePhotheca(kind, path);
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(path), nullptr);
    // Measured after opening, so that anything the opening itself writes to the file does not
    // count as a change.
    const auto sizeBefore = std::filesystem::file_size(path.utf8_string());

    m_dialogs.Add(ChooseLine(kind.formatLine));
    m_dialogs.Add(ChooseFile(path));
    // The exact path of the open Photheca is chosen, so the command must stop with this message
    // instead of replacing the file under the open catalog.
    m_dialogs.Add(ExpectMessage("is currently open"));
    Command(wxID_NEW);
    EXPECT_EQ(Docs().size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(path.utf8_string()), sizeBefore);
}

// The names become part of the test names, as in
// "Kinds/EachKind.NameTypedWithoutExtensionGetsIt/Sql", so they must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Documents, NewSqlPhothecaTakesTheAdministratorPasswordFromTheSettings) {
    const wxString path = PathOf("secured.phx");
    ASSERT_TRUE(Start());
    wxConfigBase::Get()->Write("InitialAdministratorPassword", "s3cret");

    m_dialogs.Add(ChooseLine(0));
    m_dialogs.Add(ChooseFile(path));
    Command(wxID_NEW);
    ASSERT_EQ(Docs().size(), 1u);
    ptPhotheca* catalog = static_cast<PhothecaDocument*>(Docs()[0])->GetPhotheca();
    ASSERT_NE(catalog, nullptr);
    EXPECT_TRUE(catalog->CheckUserPassword("Administrator", "s3cret"));
    // The refusal of an empty password shows that the check above did not pass merely because the
    // catalog accepts anything.
    EXPECT_FALSE(catalog->CheckUserPassword("Administrator", ""));
}

TEST_F(Documents, NewCancelledAtTheFormatChoiceCreatesNothing) {
    ASSERT_TRUE(Start());
    // Only one answer is queued: cancelling here must end the command before a file name is asked
    // for.
    m_dialogs.Add([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    Command(wxID_NEW);
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(App().m_imageTemplate->IsVisible());
}

TEST_F(Documents, OpenOfAMissingFileSaysSoAndKeepsTheFolder) {
    ASSERT_TRUE(Start());
    // A folder that differs from the one chosen below, so a failed open that stored its own folder
    // would be noticed.
    App().m_docManager->SetLastDirectory("/photos/before");
    m_dialogs.Add(ChooseFile(PathOf("missing.phx")));
    m_dialogs.Add(ExpectMessage("Sorry, could not open this file."));
    Command(wxID_OPEN);
    EXPECT_TRUE(Docs().empty());
    EXPECT_EQ(App().m_docManager->GetLastDirectory(), "/photos/before");
}

TEST_F(Documents, OpenThatTheCatalogRefusesLeavesNothingBehind) {
    // The extension is right but the content is plain text, so the refusal comes from opening the
    // file and not from its name. Neither the file history nor the last Photheca may then mention
    // it.
    ASSERT_TRUE(lvtest::WriteFile(m_folder + "/broken.phx", "this is no database at all"));
    ASSERT_TRUE(Start());
    m_dialogs.Add(ExpectMessage(""));
    EXPECT_EQ(App().m_docManager->OpenSilently(PathOf("broken.phx")), nullptr);
    EXPECT_TRUE(Docs().empty());
    EXPECT_EQ(App().m_docManager->GetHistoryFilesCount(), 0u);
    EXPECT_EQ(LastPhotheca(), "");
}

TEST_F(Documents, ClosingTheMainFrameRemembersTheCurrentPhotheca) {
    const wxString path = PathOf("kept.phb");
    MakePhotheca(kKinds[1], path);
    ASSERT_TRUE(Start());
    ASSERT_NE(App().m_docManager->OpenSilently(path), nullptr);
    // Opening has already written the entry. With it deleted, the value read below can come only
    // from closing the frame.
    wxConfigBase::Get()->DeleteEntry("LastPhotheca");
    Stop();
    // The settings are opened afresh after Stop(), which shows that they were really saved.
    // "file1" is the key under which the toolkit's file history keeps its most recent file.
    std::unique_ptr<wxConfigBase> config(CreateProgramConfig());
    EXPECT_EQ(config->Read("LastPhotheca", ""), path);
    EXPECT_EQ(config->Read("file1", ""), path);
}

// ---- Login ----

struct LoginCase {
    // Becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Each prompt: typed user, typed password, button.
    std::vector<std::tuple<const char*, const char*, int>> prompts;
    // Whether a document is open once the prompts are used up.
    bool opened;
    // One for each prompt confirmed with a wrong name or password; a cancelled prompt adds none,
    // whatever was typed in it.
    size_t invalidMessages;  // "Invalid username or password!" logged
};

class Login : public Documents, public ::testing::WithParamInterface<LoginCase> {
protected:
    // An SQL Photheca that requires a login, with the user "alice"/"secret".
    wxString MakeGuardedPhotheca() {
        // The expectations are EXPECT and not ASSERT because a function that returns a value
        // cannot use ASSERT. The local catalog is closed on return, so the application opens the
        // file by itself and has to ask for the login.
        const wxString path = PathOf("guarded.phx");
        sqlitePhotheca catalog(nullptr);
        EXPECT_TRUE(catalog.Create(path));
        EXPECT_TRUE(catalog.SetUserPassword("Administrator", "boss"));
        EXPECT_TRUE(catalog.AddUser("alice", "secret"));
        EXPECT_TRUE(catalog.SetUserPerms("alice", PERM_ALL));
        EXPECT_TRUE(catalog.SetLoginRequired(true));
        return path;
    }
};

TEST_P(Login, AsksUntilTheCatalogAcceptsOrTheUserGivesUp) {
    const LoginCase& c = GetParam();
    const wxString path = MakeGuardedPhotheca();
    ASSERT_TRUE(Start());
    for (const auto& [user, password, button] : c.prompts)
        m_dialogs.Add(lvtest::AnswerLogin(user, password, button));

    // Counts only the exact login message, each match adding 1, so other logged errors do not
    // disturb the number.
    size_t invalid = 0;
    {
        // The capture has to be alive both during the opening and while its errors are read, hence
        // the block around the two.
        lvtest::LogCapture errors;
        App().m_docManager->OpenSilently(path);
        for (const std::string& error : errors.Errors())
            invalid += error == "Invalid username or password!";
    }
    EXPECT_EQ(invalid, c.invalidMessages);
    // An assertion, because the lines below take the first document of the list.
    ASSERT_EQ(Docs().size(), c.opened ? 1u : 0u);
    if (c.opened) {
        ptPhotheca* catalog = static_cast<PhothecaDocument*>(Docs()[0])->GetPhotheca();
        // Also holds for the case with trailing blanks: the catalog's user is the trimmed name,
        // not the text typed.
        EXPECT_EQ(catalog->GetCurrentUser(), "alice");
        EXPECT_EQ(LastPhotheca(), path);
    } else {
        EXPECT_EQ(LastPhotheca(), "");
    }
}

// In "WrongThenRight" the first prompt has a wrong password and the second an unknown user, which
// makes 2 messages; the third opens the Photheca. "CancelAtOnce" types valid data, yet the button
// decides: nothing opens and nothing is logged.
INSTANTIATE_TEST_SUITE_P(
    Cases, Login,
    ::testing::Values(
        LoginCase{"RightAtOnce", {{"alice", "secret", wxID_OK}}, true, 0},
        // The fields come back padded; trailing blanks are not part of the
        // name or the password.
        LoginCase{"NameWithTrailingBlanks", {{"alice   ", "secret", wxID_OK}}, true, 0},
        LoginCase{
            "WrongThenRight",
            {{"alice", "guess", wxID_OK}, {"bob", "secret", wxID_OK}, {"alice", "secret", wxID_OK}},
            true,
            2},
        LoginCase{"WrongThenCancel",
                  {{"alice", "guess", wxID_OK}, {"alice", "x", wxID_CANCEL}},
                  false,
                  1},
        LoginCase{"CancelAtOnce", {{"alice", "secret", wxID_CANCEL}}, false, 0},
        LoginCase{
            "PasswordCaseCounts", {{"alice", "SECRET", wxID_OK}, {"", "", wxID_CANCEL}}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the Login fixture without a parameter, so GetParam() must not be called here. The catalog
// has a user with a password, which shows that users alone do not bring up the prompt. No answer
// is queued.
TEST_F(Login, PhothecaWithoutTheRequirementOpensWithoutAsking) {
    const wxString path = PathOf("open.phx");
    {
        sqlitePhotheca catalog(nullptr);
        ASSERT_TRUE(catalog.Create(path));
        ASSERT_TRUE(catalog.AddUser("alice", "secret"));
    }
    ASSERT_TRUE(Start());
    EXPECT_NE(App().m_docManager->OpenSilently(path), nullptr);
}

// ---- Handles ----

TEST_F(Documents, HandleKeepsTheCatalogAfterItsDocumentCloses) {
    const wxString path = PathOf("shared.phb");
    MakePhotheca(kKinds[1], path);
    ASSERT_TRUE(Start());
    auto* document = dynamic_cast<PhothecaDocument*>(App().m_docManager->OpenSilently(path));
    ASSERT_NE(document, nullptr);
    ptPhotheca* catalog = document->GetPhotheca();
    // A plain pointer that does not keep the catalog alive by itself; only the handle below does,
    // as the end of the test shows.
    App().m_clipboardPhotheca = catalog;

    // One entry with a thumbnail, shown once, so the document's list holds it.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 10, 120, 200);
    wxMemoryOutputStream encoded;
    ASSERT_TRUE(picture.SaveFile(encoded, wxBITMAP_TYPE_PNG));
    wxMemoryInputStream thumbnail(encoded);
    ptImageInfo info(catalog);
    ASSERT_TRUE(catalog->AddImage(&info, nullptr, &thumbnail));
    // Taken after the entry is added and before its bitmap is made, so the difference is what the
    // thumbnail list holds. The final check expects exactly this total again.
    const std::uint64_t cachedBefore = kvObjectCache::GetTotalSize();
    EXPECT_TRUE(GetThumbnailBitmap(*document->GetThumbnailCache(), catalog, info.GetImageId(),
                                   wxDefaultSize, 0)
                    .IsOk());
    ASSERT_EQ(document->GetThumbnailCache()->GetCount(), 1u);
    EXPECT_GT(kvObjectCache::GetTotalSize(), cachedBefore);

    PhothecaHandle handle;
    // An empty handle differs from the document's; after the assignment both name the same record,
    // with the same thumbnail cache and not a copy of it.
    EXPECT_NE(handle, document->GetHandle());
    handle = document->GetHandle();
    EXPECT_EQ(handle, document->GetHandle());
    EXPECT_EQ(handle.GetThumbnailCache(), document->GetThumbnailCache());
    // Once the document is closed and Pump() has run, `document` no longer points to anything;
    // from here on only the handle is used.
    ASSERT_TRUE(App().m_docManager->CloseDocuments());
    Pump();
    EXPECT_TRUE(Docs().empty());
    // The record lives on: the catalog is still the clipboard's and open, and
    // its thumbnails are still cached.
    ASSERT_EQ(App().m_clipboardPhotheca, catalog);
    EXPECT_EQ(handle.GetPhotheca()->GetFileName(), path);
    EXPECT_EQ(handle.GetPhotheca()->GetImageCount(), 1);
    EXPECT_EQ(handle.GetThumbnailCache()->GetCount(), 1u);

    // The last handle takes the catalog and its thumbnails with it.
    handle = PhothecaHandle();
    // The clipboard's pointer must be cleared when the catalog goes, or it would be left pointing
    // at a deleted object.
    EXPECT_EQ(App().m_clipboardPhotheca, nullptr);
    EXPECT_EQ(kvObjectCache::GetTotalSize(), cachedBefore);
}

// Runs without the application: the document is a local object with no view and no file, and
// neither catalog is opened.
TEST(DocumentRecord, SetPhothecaLeavesEarlierHandlesWithTheOldCatalog) {
    PhothecaDocument document;
    EXPECT_EQ(document.GetPhotheca(), nullptr);
    // There is a thumbnail cache even before there is a catalog, so callers need no null check for
    // it.
    ASSERT_NE(document.GetThumbnailCache(), nullptr);
    auto* first = new xbPhotheca(nullptr);
    document.SetPhotheca(first);
    const PhothecaHandle kept = document.GetHandle();
    auto* second = new sqlitePhotheca(nullptr);
    // The document moves on to a new record with its own cache, while `kept` still holds the old
    // one. The test deletes neither catalog, since SetPhotheca takes them over.
    document.SetPhotheca(second);
    EXPECT_EQ(kept.GetPhotheca(), first);
    EXPECT_EQ(document.GetPhotheca(), second);
    EXPECT_NE(kept.GetThumbnailCache(), document.GetThumbnailCache());
}

}  // namespace
