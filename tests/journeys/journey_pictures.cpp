// The pictures the journeys insert. See journey_pictures.h.
#include "journey_pictures.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"

#include "journey_fixture.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace journeys {

// Draws small two-tone images and builds two kinds of test data from them: a folder tree whose
// JPEGs carry an artist, and a catalog with entries pointing at such files. Both builders pass
// their loop index as the colour, so neighbouring pictures differ. The tree is written completely
// before exiftool tags it, and the counts returned with it are what tests can compare against.
bool WritePicture(const std::string& path, int index, int width, int height) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image(width, height);
    // A colour of its own for each index, with a darker diagonal band.
    const unsigned char red = static_cast<unsigned char>(40 + (index * 53) % 200);
    // Each channel lies in 40 to 239. Index 1 gives 93, 137 and 71, and the colours repeat after
    // 200 indexes.
    const unsigned char green = static_cast<unsigned char>(40 + (index * 97) % 200);
    const unsigned char blue = static_cast<unsigned char>(40 + (index * 31) % 200);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The row is scaled to a column on the diagonal. At 120 x 90, row 45 has its centre at
            // 60, and the band covers columns 46 to 74.
            const bool band = std::abs(x - y * width / height) < width / 8;
            image.SetRGB(x, y, band ? red / 2 : red, band ? green / 2 : green,
                         band ? blue / 2 : blue);
        }
    }
    // Any other ending, ".PNG" included, is saved as JPEG. The length test keeps the subtraction
    // from wrapping on short paths.
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    return image.SaveFile(wxString::FromUTF8(path), png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
}

PictureFolder MakePictureFolder(const std::string& folder) {
    PictureFolder made;
    std::filesystem::create_directories(folder + "/nested/deeper");
    std::vector<std::string> zoe, adams;
    // Indexes 0 to 29 go into the folder itself, 30 to 41 into "nested" and 42 to 48 into
    // "deeper", so 19 count as nested.
    for (int i = 0; i < 49; ++i) {
        std::string place = folder;
        if (i >= 42)
            place += "/nested/deeper";
        else if (i >= 30)
            place += "/nested";
        const bool png = i % 3 == 2;
        char name[32];
        std::snprintf(name, sizeof name, "/pic%02d.%s", i, png ? "png" : "jpg");
        const std::string path = place + name;
        if (!WritePicture(path, i, 120, 90)) {
            ADD_FAILURE() << "cannot write " << path;
            return made;
        }
        ++made.files;
        ++made.good;
        if (i >= 30) ++made.nested;
        // PNGs get no artist. Of the 33 JPEGs, 9 go to the first group and 24 to the second.
        if (png) continue;
        if (i % 4 == 0) {
            zoe.push_back(path);
            ++made.byZoe;
        } else {
            adams.push_back(path);
            ++made.byAdams;
        }
    }
    // Counted in files but not in good, giving 50 against 49, and kept out of both groups so that
    // exiftool is not run on it.
    std::ofstream(folder + "/broken.jpg") << "this is no picture\n";
    ++made.files;
    for (const auto& group : {std::make_pair(std::string("Zoë Müller"), zoe),
                              std::make_pair(std::string("Ansel Adams"), adams)}) {
        // Without -overwrite_original exiftool would leave backup copies in the folder and upset
        // the file count. The charset option is there for the non-ASCII artist name.
        std::string command = "exiftool -q -overwrite_original -charset exif=utf8 " +
                              Quoted("-Artist=" + group.first) + " -Make=Journeys";
        for (const std::string& path : group.second) command += " " + Quoted(path);
        const CommandResult result = RunCommand(command);
        if (result.status != 0) {
            ADD_FAILURE() << "exiftool: " << result.output;
            return PictureFolder();
        }
    }
    return made;
}

bool MakePicturedCatalog(lvtest::Storage kind, const std::string& path, const std::string& folder,
                         int count) {
    if (!wxFileName::Mkdir(wxString::FromUTF8(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    std::unique_ptr<ptPhotheca> catalog = lvtest::NewPhotheca(kind);
    if (!catalog->Create(path)) return false;
    const wxDateTime when(1, wxDateTime::Jan, 2020, 12, 0, 0);
    for (int i = 0; i < count; ++i) {
        const std::string name = "pic" + std::to_string(i) + ".jpg";
        if (!WritePicture(folder + "/" + name, i, 120, 90)) return false;
        // The entry is owned here and freed at the end of each pass; AddImage gets only a plain
        // pointer.
        std::unique_ptr<ptImageInfo> info(
            catalog->CreateImageInfo(0, wxString::FromUTF8(name), wxString::FromUTF8(folder),
                                     wxString(), ImageTypeFromExtension("jpg"), 640, 480, 1000L + i,
                                     0, when, when, when, when, nullptr, nullptr));
        if (!catalog->AddImage(info.get(), nullptr, nullptr)) return false;
    }
    // A failing Close makes the whole call fail too.
    return catalog->Close();
}

}  // namespace journeys
