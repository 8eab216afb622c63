// Fixture of the image command tests: real XBase and SQL catalogs (whose stores
// and updates can be made to fail), small real images, and a prompter that
// answers the commands' questions from a script.
#ifndef TESTS_INTAKE_COMMANDS_FIXTURE_H
#define TESTS_INTAKE_COMMANDS_FIXTURE_H

#include "catalog/photheca.h"
#include "intake/extract_run.h"
#include "intake/image_file_ops.h"

#include "catalog_fixture.h"
#include "storage.h"
#include "test_helpers.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace lvtest {

// Failures a test switches on for one catalog.
struct Faults {
    bool store = false;   // StoreImageData
    bool update = false;  // UpdateImage
};

// A catalog object of `kind`, neither created nor opened, whose operations
// fail as `faults` says (the object keeps the pointer).
std::unique_ptr<ptPhotheca> NewFaultyPhotheca(Storage kind, Faults* faults);
// A new catalog of `kind` in `folder` whose operations fail as `faults`
// says (the object keeps the pointer).
std::unique_ptr<ptPhotheca> NewCatalog(Storage kind, const std::string& folder, Faults* faults);

// Encoded bytes of a width x height image of one colour, in `format`
// ("PNG", "JPEG"), made through the image object.
std::string ImageBytes(const char* format, int width, int height, unsigned char red,
                       unsigned char green, unsigned char blue);

// Adds an entry whose image is stored in the catalog.
long AddStored(ptPhotheca* catalog, const wxString& fileName, const std::string& bytes,
               int imageType, int width, int height);
// Adds an entry that refers to the file at `path` (written with `bytes`).
long AddLocal(ptPhotheca* catalog, const std::string& path, const std::string& bytes, int imageType,
              int width, int height);

// The bytes of the entry's image data as the catalog hands them out.
std::string StoredData(ptPhotheca* catalog, long id);

// Answers from scripts; unscripted questions answer No (failures), Cancel
// (overwrite) and an empty name. Progress stops once `stopAt` is reached.
class ScriptedPrompter : public ExtractPrompter, public ImageOpsPrompter {
public:
    int AskOverwrite(const wxString& path) override;
    int AskFailure(const wxString& message) override;
    bool Progress(int value, const wxString& message) override;
    wxString LocateImageFile(ptPhotheca* catalog, long id) override;
    wxInputStream* OpenImageData(ptPhotheca* catalog, long id) override;
    wxString AskNewTarget(const wxString& target) override;

    std::deque<int> overwriteAnswers;
    std::deque<int> failureAnswers;
    std::deque<wxString> newTargets;
    int stopAt = -1;  // the progress value at which the user presses abort
    std::vector<wxString> overwriteQuestions;
    std::vector<wxString> failureQuestions;
    std::vector<wxString> targetQuestions;
    std::vector<int> progressValues;
};

// A parameterised test over both storages with a fresh folder and a new
// catalog in it that keeps the storage's default fields and fails as
// m_faults says.
class IntakeTest : public ::testing::TestWithParam<Storage> {
protected:
    IntakeTest();
    void SetUp() override;
    std::string Path(const std::string& name) const;
    Faults m_faults;
    TestCatalog m_test;
    const std::string m_folder;
    std::unique_ptr<ptPhotheca>& m_catalog;  // m_test's
};

}  // namespace lvtest

#endif  // TESTS_INTAKE_COMMANDS_FIXTURE_H
