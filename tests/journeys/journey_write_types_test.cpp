// The types the program offers for writing, the Extract wizard's Convert list
// and the editor's Save As list: each writes a picture read from a JPEG file
// and one read from a PNG file, each write in a process of its own, so that a
// type whose writer ends the process shows as that and not as a test binary
// that stopped; and File > Extract through the wizard converts a JPEG entry
// into the first type of its list.
#include "browser/image_set_frame.h"
#include "catalog/image_types.h"
#include "editor/image_document.h"
#include "foundation/image.h"
#include "intake/extract_dialog.h"
#include "intake/image_dialogs.h"
#include "sqlstore/sql_photheca.h"

#include "journey_fixture.h"
#include "kill_harness.h"
#include "menu_keys.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace journeys {
namespace {

constexpr int kNextButton = 3140;  // Next >> / Finish of the wizards

// Every type of the Extract wizard's list, in its order, then those of Save
// As's list that it lacks.
std::vector<const ImageFormat*> OfferedTypes() {
    std::vector<const ImageFormat*> offered;
    wxFrame frame(nullptr, wxID_ANY, "types");
    auto* combo = new wxComboBox(&frame, wxID_ANY);
    FillImageTypeCombo(combo, 0);
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        offered.push_back(FindImageFormat(
            static_cast<int>(reinterpret_cast<std::intptr_t>(combo->GetClientData(i)))));
    std::vector<const ImageFormat*> saveAs;
    imImageDocument::MakeSaveFilter(saveAs);
    for (const ImageFormat* format : saveAs)
        if (std::find(offered.begin(), offered.end(), format) == offered.end())
            offered.push_back(format);
    return offered;
}

class WriteTypes : public JourneyTest {};

TEST_F(WriteTypes, EveryOfferedTypeWritesPicturesReadFromJpegAndPngInAChildProcess) {
    const std::string folder = PathOf("write-types");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<const ImageFormat*> types = OfferedTypes();
    ASSERT_GT(types.size(), 10u);
    for (const char* source : {"photo.jpg", "photo.png"}) {
        const std::string picture = folder + "/" + source;
        ASSERT_EQ(RunCommand("gm convert -size 64x48 plasma:fractal " + Quoted(picture)).status, 0);
        for (const ImageFormat* type : types) {
            ASSERT_NE(type, nullptr);
            const std::string target = folder + "/" + source + "." + type->extension;
            SCOPED_TRACE(std::string(source) + " as " + type->description);
            const lvtest::ChildEnd end = lvtest::RunInChild(
                [] {
                    // The child uses the library on its own thread only.
                    SetMagickResourceLimit(ThreadsResource, 1);
                    return true;
                },
                [&] {
                    wxLogNull quiet;
                    imImage image(wxString::FromUTF8(picture));
                    return image.Ok() &&
                           image.SaveFile(wxString::FromUTF8(target), ImageTypeName(type->code), 0);
                });
            ASSERT_TRUE(end.exited) << "the write ended the process with signal " << end.signal;
            // The library writes vector graphics only for a picture drawn from
            // them: it refuses a photograph, with an error.
            const bool refusesPhotographs = std::string(type->extension) == "mvg";
            EXPECT_EQ(end.code,
                      refusesPhotographs ? lvtest::kChildChangeFailed : lvtest::kChildDone);
        }
    }
}

TEST_F(WriteTypes, ExtractConvertsAJpegEntryIntoTheFirstTypeOfTheWizardsList) {
    const std::string folder = PathOf("extract-first-type");
    const std::string out = folder + "/out";
    const std::string path = folder + "/types.phx";
    const std::string picture = folder + "/photo.jpg";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(out);
    ASSERT_EQ(RunCommand("gm convert -size 80x60 plasma:fractal " + Quoted(picture)).status, 0);
    {
        sqlitePhotheca catalog;
        ASSERT_GT(StorePictureEntry(catalog, path, picture, IMAGE_TYPE_JPEG, 80, 60), 0);
        catalog.Close();
    }
    WriteSetting("ShowSplash", 0L);
    ASSERT_TRUE(Start());
    ImageSetChildFrame* frame = OpenThroughMenu(path);
    ASSERT_NE(frame, nullptr);
    Command(wxID_SELECTALL);
    ASSERT_EQ(frame->GetSelection().size(), 1u);
    wxString first;
    m_dialogs.Add(Later([out, &first](wxDialog* d) {
        auto* dialog = dynamic_cast<ExtractDialog*>(d);
        ASSERT_NE(dialog, nullptr) << "the extract wizard expected";
        UserClick(dialog->FindWindow(kNextButton));  // naming
        UserType(dialog->m_folder, wxString::FromUTF8(out));
        UserClick(dialog->FindWindow(kNextButton));  // folder
        UserClick(dialog->FindWindow(kNextButton));  // resizing
        ASSERT_NE(dialog->m_convert, nullptr);
        UserCheck(dialog->m_convert, true);
        ASSERT_GT(dialog->m_typeCombo->GetCount(), 0u);
        first = dialog->m_typeCombo->GetString(0);
        UserSelect(dialog->m_typeCombo, first);
        EXPECT_EQ(dialog->m_typeCombo->GetSelection(), 0);
        UserClick(dialog->FindWindow(kNextButton));  // type: Finish
        EXPECT_FALSE(dialog->IsModal()) << "Finish did not end the wizard";
    }));
    ASSERT_EQ(lvtest::ChooseMenuItem(frame, "File > Extract Image(s)").failure, "");
    ASSERT_EQ(m_dialogs.Left(), 0u);
    constexpr int kPict = 50;
    EXPECT_EQ(first, ImageFormatDescription(kPict)) << "the case of a list that starts with PICT";
    const CommandResult written =
        RunCommand("gm identify -format '%w %h %m' " + Quoted(out + "/photo.pict"));
    EXPECT_EQ(written.output, "80 60 PICT\n");
    Stop();
}

}  // namespace
}  // namespace journeys
