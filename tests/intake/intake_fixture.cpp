// Fixtures of the intake tests. See intake_fixture.h.
#include "intake_fixture.h"

#include "catalog/definitions.h"

#include "image_fixtures.h"

#include <wx/fileconf.h>

namespace intaketest {

namespace {

// This binary runs with the program's application object (the frame tests
// need it), which turns off the configuration made on demand and drops its
// own when a frame test stops the program. The dialog and command tests read
// and write settings outside a started program: each test finds one, kept
// in a file of the test root.
class ConfigurationForEveryTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override {
        if (wxConfigBase::Get(false) != nullptr) return;
        wxConfigBase::Set(new wxFileConfig(wxString(), wxString(),
                                           wxString::FromUTF8(lvtest::TestRoot() + "/intake.ini"),
                                           wxString(), wxCONFIG_USE_LOCAL_FILE));
    }
};

const bool g_configurationListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ConfigurationForEveryTest);
    return true;
}();

}  // namespace

bool MakePicture(const std::string& path, const char* format, int width, int height, bool cmyk) {
    imtest::WriteOptions options;
    options.format = format;
    options.cmyk = cmyk;
    if (!imtest::WriteFixture(imtest::QuadrantImage(width, height), path, options)) return false;
    return true;
}

bool RunExiftool(const std::string& arguments, const std::string& path) {
    return lvtest::RunCommand("exiftool -q -q -overwrite_original " + arguments + " " +
                              ShellQuoted(path) + " 2>&1")
               .status == 0;
}

bool DamageExif(const std::string& path) {
    std::string bytes = lvtest::ReadFile(path);
    if (bytes.size() < 4) return false;
    // APP1, length 20: "Exif\0\0" then a TIFF header whose first IFD lies far
    // past the segment.
    const std::string segment(
        "\xFF\xE1\x00\x14"
        "Exif\x00\x00"
        "II\x2A\x00\xFF\xFF\xFF\x7F\x01\x02\x03\x04\x05\x06",
        22);
    bytes.insert(2, segment);
    return lvtest::WriteFile(path, bytes);
}

}  // namespace intaketest
