// Fixture of the image command tests. See commands_fixture.h.
#include "commands_fixture.h"

#include "catalog/image_info.h"
#include "catalog/xb_photheca.h"
#include "foundation/image.h"
#include "sqlstore/sql_photheca.h"

#include "test_env.h"

#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <filesystem>
#include <type_traits>

namespace lvtest {

namespace {

// Wraps a real catalog class and fails chosen operations on demand. An injected failure sets the
// error and returns before Base is called, so the catalog's contents stay as they were. With the
// flags off, calls go straight through to Base.
template <class Base>
class FaultyCatalog : public Base {
public:
    explicit FaultyCatalog(Faults* faults) : m_faults(faults) {}
    bool StoreImageData(long id, int imageType, wxInputStream* data) override {
        if (m_faults->store) {
            // Base is a template parameter, so SetError has to be reached through this->; the
            // unqualified name would not be looked up in it.
            this->SetError(PHOTHECA_ERR_IO, "injected store failure");
            return false;
        }
        return Base::StoreImageData(id, imageType, data);
    }
    bool UpdateImage(ptImageInfo* info) override {
        if (m_faults->update) {
            this->SetError(PHOTHECA_ERR_DATABASE, "injected update failure");
            return false;
        }
        return Base::UpdateImage(info);
    }
    // The XBase storage replaces data and record without StoreImageData and
    // UpdateImage, so the faults are applied here for it; SQL goes through both.
    bool ReplaceImage(ptImageInfo* info, wxInputStream* data, wxInputStream* thumbnail) override {
        // Either flag alone fails the whole replacement, and the error is PHOTHECA_ERR_IO even
        // when only update is set.
        if (std::is_same<Base, xbPhotheca>::value && (m_faults->store || m_faults->update)) {
            this->SetError(PHOTHECA_ERR_IO, "injected replace failure");
            return false;
        }
        return Base::ReplaceImage(info, data, thumbnail);
    }

private:
    // Not owned and never checked for null, so it must outlive the catalog. The flags are read at
    // each call, so a test can switch a fault on after adding its entries normally.
    Faults* m_faults;
};

}  // namespace

std::unique_ptr<ptPhotheca> NewFaultyPhotheca(Storage kind, Faults* faults) {
    if (kind == Storage::XBase) return std::make_unique<FaultyCatalog<xbPhotheca>>(faults);
    return std::make_unique<FaultyCatalog<sqlitePhotheca>>(faults);
}

std::unique_ptr<ptPhotheca> NewCatalog(Storage kind, const std::string& folder, Faults* faults) {
    std::unique_ptr<ptPhotheca> catalog = NewFaultyPhotheca(kind, faults);
    if (!catalog->Create(folder + "/catalog." + CatalogExtension(kind))) return nullptr;
    return catalog;
}

std::string ImageBytes(const char* format, int width, int height, unsigned char red,
                       unsigned char green, unsigned char blue) {
    // Three bytes per pixel without row padding: a 4 x 2 image takes 24 bytes, and the loop below
    // runs 8 times.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = red;
        pixels[i + 1] = green;
        pixels[i + 2] = blue;
    }
    imImage image;
    // Failures here and in SaveFile come back as an empty string and record no test failure.
    if (!image.Create(width, height, "RGB", CharPixel, pixels.data())) return std::string();
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, format, 0)) return std::string();
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

long AddStored(ptPhotheca* catalog, const wxString& fileName, const std::string& bytes,
               int imageType, int width, int height) {
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    // The id passed in is 0; the real one is read from the info after AddImage. "/nowhere" is only
    // recorded, as the image data comes from the stream handed to AddImage.
    std::unique_ptr<ptImageInfo> info(catalog->CreateImageInfo(
        0, fileName, "/nowhere", wxString(), imageType, width, height,
        static_cast<long>(bytes.size()), 0, when, when, when, when, nullptr, nullptr));
    wxMemoryInputStream data(bytes.data(), bytes.size());
    if (!catalog->AddImage(info.get(), &data, nullptr)) {
        ADD_FAILURE() << catalog->GetLastErrorText();
        return -1;
    }
    return info->GetImageId();
}

long AddLocal(ptPhotheca* catalog, const std::string& path, const std::string& bytes, int imageType,
              int width, int height) {
    if (!WriteFile(path, bytes)) return -1;
    // A path such as "/tmp/t/a.png" is split into the file name "a.png" and the folder "/tmp/t",
    // which the entry holds separately.
    const std::filesystem::path file(path);
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    std::unique_ptr<ptImageInfo> info(catalog->CreateImageInfo(
        0, file.filename().string(), file.parent_path().string(), wxString(), imageType, width,
        height, static_cast<long>(bytes.size()), 0, when, when, when, when, nullptr, nullptr));
    // The null data stream is what sets this apart from AddStored: the entry refers to the file
    // instead of carrying its bytes.
    if (!catalog->AddImage(info.get(), nullptr, nullptr)) {
        ADD_FAILURE() << catalog->GetLastErrorText();
        return -1;
    }
    return info->GetImageId();
}

std::string StoredData(ptPhotheca* catalog, long id) {
    std::unique_ptr<wxInputStream> stream(catalog->GetImageStream(id, nullptr));
    // An entry without a stream and one with empty data both give an empty string.
    if (!stream) return std::string();
    std::string bytes;
    char buffer[4096];
    while (true) {
        stream->Read(buffer, sizeof buffer);
        // Only the count from LastRead is appended, as the last block is usually short: 10000
        // bytes can arrive as 4096, 4096 and 1808, and the next read of 0 ends the loop.
        if (stream->LastRead() == 0) break;
        bytes.append(buffer, stream->LastRead());
    }
    return bytes;
}

int ScriptedPrompter::AskOverwrite(const wxString& path) {
    // The question is recorded before the script is consulted, so tests can count unscripted
    // questions too. Answers are used up front to back, one per question.
    overwriteQuestions.push_back(path);
    if (overwriteAnswers.empty()) return EXTRACT_CANCEL;
    const int answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
}

int ScriptedPrompter::AskFailure(const wxString& message) {
    failureQuestions.push_back(message);
    if (failureAnswers.empty()) return EXTRACT_NO;
    const int answer = failureAnswers.front();
    failureAnswers.pop_front();
    return answer;
}

bool ScriptedPrompter::Progress(int value, const wxString& /*message*/) {
    progressValues.push_back(value);
    // False asks the caller to stop. The test is for equality: with stopAt 3, the values 1 and 2
    // go on and 3 stops, while a run that jumps from 2 to 4 is not stopped.
    return value != stopAt;
}

wxString ScriptedPrompter::LocateImageFile(ptPhotheca* catalog, long id) {
    return catalog->LocateImageFile(id, nullptr);
}

// Hands out the catalog's own stream as a raw pointer, which the receiver has to delete, as
// StoredData does through its unique_ptr.
wxInputStream* ScriptedPrompter::OpenImageData(ptPhotheca* catalog, long id) {
    return catalog->GetImageStream(id, nullptr);
}

wxString ScriptedPrompter::AskNewTarget(const wxString& target) {
    targetQuestions.push_back(target);
    if (newTargets.empty()) return wxString();
    const wxString answer = newTargets.front();
    newTargets.pop_front();
    return answer;
}

// Relies on the members' declaration order: m_faults comes first, so its flags are already false
// when the catalog made in m_test starts to use them, and m_folder and m_catalog read from the
// finished m_test.
IntakeTest::IntakeTest()
    : m_test(GetParam(), NewFaultyPhotheca(GetParam(), &m_faults), {}, 0,
             TestCatalog::DefaultFields::Keep),
      m_folder(m_test.dir.Path()),
      m_catalog(m_test.photheca) {}

void IntakeTest::SetUp() {
    // Checked here and not in the constructor, where ASSERT_TRUE cannot be used; a fatal failure
    // in SetUp also keeps the test body from running.
    ASSERT_TRUE(m_test.Ok()) << "cannot create the catalog";
}

std::string IntakeTest::Path(const std::string& name) const {
    return m_folder + "/" + name;
}

}  // namespace lvtest
