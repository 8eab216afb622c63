// The extraction loop. See extract_run.h.
#include "intake/extract_run.h"

#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/image.h"
#include "foundation/platform_helpers.h"
#include "foundation/stream_utils.h"
#include "intake/extract_data.h"
#include "intake/file_naming.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>

#include <memory>

namespace {

// Extracts a list of catalog images into one folder. For each entry the loop settles the target
// name, the overwrite question and the test against the image's own file before it opens the data;
// it then either copies the bytes or decodes, resizes and encodes them. Both ways write to a
// temporary file, and PutInPlace makes it the target. Answers given for all images and the wish to
// stop live in flags shared by the whole run, and the counter behind the numbered names is handed
// back at the end.
constexpr int kPsdType = 54;

// A temporary name in the target's folder, so the final rename stays on one
// file system; empty when none can be made.
wxString TempBeside(const wxString& target) {
    const wxFileName name(target);
    wxLogNull quiet;  // a folder that cannot take the file is reported by the caller
    // The call creates the file as well as naming it, so a caller that gives up must remove it.
    // For "/out/a.jpg" the prefix is "/out/.lvextract", whose leading dot keeps the file out of
    // plain listings.
    return wxFileName::CreateTempFileName(name.GetPathWithSep() + ".lvextract");
}

// Moves the finished temporary file onto the target.
bool PutInPlace(const wxString& temp, const wxString& target) {
    // The temporary file is private (0600); the extracted file is the user's.
    if (SetNewFileMode(temp) && wxRenameFile(temp, target, true)) return true;
    wxRemoveFile(temp);
    return false;
}

// Saves `image` as `temp`, the hidden file beside `target`. The library's error names
// the file it wrote; the user is told of the file asked for.
bool SaveNamingTarget(imImage& image, const wxString& temp, const wxString& target,
                      const wxString& format, int quality) {
    {
        // The inner block ends the silence before wxLogError below; with the wxLogNull still alive
        // the user's message would be swallowed too.
        wxLogNull quiet;
        if (image.SaveFile(temp, format, quality)) return true;
    }
    wxString reason = image.GetErrorReason();
    wxString description = image.GetErrorDescription();
    reason.Replace(temp, target);
    description.Replace(temp, target);
    wxLogError("wxImage::SaveFile(%s, %s) Error: %s, %s", target, format, reason, description);
    return false;
}

}  // namespace

ExtractResult ExtractImagesRun(ptPhotheca* catalog, const wxArrayLong& ids, const ExtractData& data,
                               ExtractPrompter& prompter, const ImageStreamOpener& open) {
    ExtractResult result;
    const wxString folder = ExtractFolder(data.Path);
    int counter = data.StartNum;
    const int count = static_cast<int>(ids.size());
    int numberWidth = 0;
    if (data.Rename && count > 1) numberWidth = ExtractNumberWidth(count, data.Padding);
    bool stop = false;
    bool overwriteAll = false;
    bool ignoreErrors = false;

    // Answers a failure question; false ends the run.
    auto failure = [&](const wxString& message) {
        // After one Yes to All every later failure returns true without a question. No, or any
        // answer other than the two yes values, returns false.
        if (ignoreErrors) return true;
        const int answer = prompter.AskFailure(message);
        if (answer == EXTRACT_YES_TO_ALL) ignoreErrors = true;
        return answer == EXTRACT_YES || answer == EXTRACT_YES_TO_ALL;
    };

    // The stop flag is tested only here, so a false from Progress in mid-image still lets that
    // image be finished.
    for (size_t i = 0; i < ids.size() && !stop; ++i) {
        const int position = static_cast<int>(i);
        std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(ids[i]));
        if (!entry) continue;
        const long id = entry->GetImageId();
        const int targetType = data.Convert ? data.ImageType : entry->GetImageType();
        // ExtractFileName advances the counter when it numbers a name, so the number is spent even
        // if the file is then declined or fails: with 5, 6 and 7, a No for 6 leaves a gap and the
        // next free number is 8.
        const wxString name =
            ExtractFileName(data, count, numberWidth, entry->GetFilename(), targetType, &counter);
        if (name.empty()) {
            // A name that would leave the folder (or none at all) is refused.
            const wxString message = wxString::Format(
                _("ERROR:  unable to write image to '%s'!\nIgnore error and continue?"),
                folder + "/" + entry->GetFilename());
            if (!failure(message)) stop = true;
            continue;
        }
        const wxString target = folder + "/" + name;
        if (wxFileName::FileExists(target) && !overwriteAll) {
            const int answer = prompter.AskOverwrite(target);
            if (answer == EXTRACT_NO) continue;
            // Cancel, or any answer not among the yes values, ends the run; No has only skipped
            // this image.
            if (answer != EXTRACT_YES && answer != EXTRACT_YES_TO_ALL) {
                stop = true;
                continue;
            }
            if (answer == EXTRACT_YES_TO_ALL) overwriteAll = true;
        }
        // Writing over the image's own file would destroy the source.
        const wxString source = catalog->LocateImageFile(id, nullptr);
        // Checked even after a yes to overwriting. It applies, for example, when the output folder
        // is the one that holds the image and its name is kept.
        if (!source.empty() && wxFileName::FileExists(target) && IsSameFile(source, target)) {
            if (!failure(wxString::Format(
                    _("ERROR:  unable to write image to '%s'!\nIgnore error and continue?"),
                    target)))
                stop = true;
            continue;
        }
        std::unique_ptr<wxInputStream> stream(open(id));
        if (!stream) {
            // A missing file the user did not locate is passed over in silence;
            // stored data the catalog found damaged are not.
            if (catalog->GetLastError() != PHOTHECA_ERR_NONE)
                wxLogError("%s", catalog->GetLastErrorText());
            continue;
        }

        wxString temp;
        bool written = false;
        if (data.Convert || data.Resize) {
            if (!prompter.Progress(position, _("Reading ") + target + "...")) stop = true;
            const int frames = entry->GetImageType() == kPsdType ? 0 : 1;
            int hintWidth = data.Resize ? data.Width : static_cast<int>(entry->GetWidth());
            int hintHeight = data.Resize ? data.Height : static_cast<int>(entry->GetHeight());
            // The size hint is given whole or not at all: 800 by 0 becomes 0 by 0.
            if (hintWidth <= 0 || hintHeight <= 0) hintWidth = hintHeight = 0;
            const char* sourceName = ImageTypeName(entry->GetImageType());
            imImage image;
            image.LoadFile(*stream, sourceName != nullptr ? wxString(sourceName) : wxString(), 0,
                           frames, hintWidth, hintHeight);
            if (!image.Ok()) {
                if (!failure(wxString::Format(_("ERROR:  unable to read image for image ID: "
                                                "%010ld!\nIgnore error and continue?"),
                                              id)))
                    stop = true;
                continue;
            }
            if (data.Resize) {
                if (!prompter.Progress(position, _("Scaling ") + target + "...")) stop = true;
                // A negative Filter is the dialog's "None" and takes the plain scaling calls; from
                // 0 on it is an index that GetFilterType turns into a filter.
                if (data.Filter < 0) {
                    image = data.MaintainAspectRatio ? image.ScaleToFit(data.Width, data.Height)
                                                     : image.Scale(data.Width, data.Height);
                } else {
                    const FilterTypes filter = imImage::GetFilterType(data.Filter);
                    image = data.MaintainAspectRatio
                                ? image.ResizeToFit(data.Width, data.Height, filter, 0.0)
                                : image.Resize(data.Width, data.Height, filter, 0.0);
                }
            }
            // Flattened only when leaving kPsdType; the same type is written as loaded or resized.
            // Ok is tested again because the scaling may have replaced the image.
            if (entry->GetImageType() == kPsdType && targetType != kPsdType && image.Ok()) {
                image.SetImageType(TrueColorType, 0);
                image = image.Flatten();
            }
            if (!prompter.Progress(position, _("Writing ") + target + "...")) stop = true;
            const wxString format = ImageTypeName(targetType) != nullptr
                                        ? wxString(ImageTypeName(targetType))
                                        : wxString();
            temp = TempBeside(target);
            // Each step runs only if the one before it succeeded, so a half-written file never
            // reaches PutInPlace.
            written = !temp.empty() &&
                      SaveNamingTarget(image, temp, target, format, data.Quality) &&
                      PutInPlace(temp, target);
        } else {
            if (!prompter.Progress(position, _("Copying ") + target + "...")) stop = true;
            temp = TempBeside(target);
            written = !temp.empty() && kvStreamToFile(*stream, temp) && PutInPlace(temp, target);
        }
        // Clears what a failed save or copy left; after PutInPlace the temporary file is already
        // renamed or removed.
        if (!temp.empty() && wxFileName::FileExists(temp)) wxRemoveFile(temp);
        if (written) {
            ++result.written;
        } else if (!failure(wxString::Format(
                       _("ERROR:  unable to write image to '%s'!\nIgnore error and continue?"),
                       target))) {
            stop = true;
        }
    }
    result.nextNumber = counter;
    return result;
}
