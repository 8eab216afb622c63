// The loops of the image commands. See image_file_ops.h.
#include "intake/image_file_ops.h"

#include "app/thumbnail_helpers.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "catalog/vocabulary.h"
#include "foundation/image.h"
#include "foundation/platform_helpers.h"
#include "foundation/stream_utils.h"
#include "intake/file_naming.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace {

// Logs a catalog's error text as it stands (never as a format).
void LogCatalogError(ptPhotheca* catalog) {
    // The text is passed as an argument because a percent sign in it, for instance from a file
    // name, would otherwise be read as a format directive.
    wxLogError("%s", catalog->GetLastErrorText());
}

// The size of a file in bytes, -1 when it cannot be read.
long long FileBytes(const wxString& path) {
    const wxULongLong size = wxFileName::GetSize(path);
    // Failure becomes -1 so that callers can test for it with a plain comparison; an empty file
    // gives 0, which is a valid size.
    return size == wxInvalidSize ? -1 : static_cast<long long>(size.GetValue());
}

// The number of bytes the catalog hands out for the entry's stored data.
long long StoredBytes(ptPhotheca* catalog, long id) {
    std::unique_ptr<wxInputStream> stream(catalog->GetImageStream(id, nullptr));
    // No real size is -1, so a caller that compares sizes treats missing data as a mismatch and
    // keeps the source.
    if (!stream) return -1;
    const wxFileOffset length = stream->GetLength();
    if (length != wxInvalidOffset) return static_cast<long long>(length);
    long long total = 0;
    char buffer[16384];
    // Reached only when the stream does not know its length. Data of 40000 bytes is counted as
    // 16384, 16384 and 7232, and the next read of 0 ends the loop. A read error ends it too, with
    // a total that falls short.
    while (true) {
        stream->Read(buffer, sizeof buffer);
        const size_t got = stream->LastRead();
        if (got == 0) break;
        total += static_cast<long long>(got);
    }
    return total;
}

// A temporary file in the target's folder; empty when none can be made.
wxString TempBeside(const wxString& target) {
    // The file lies in the target's own folder so that the later rename stays within one file
    // system. For "/pics/a.jpg" its name starts with "/pics/.lvmove".
    const wxFileName name(target);
    wxLogNull quiet;  // a folder that cannot take the file is reported by the caller
    // The call creates the file as well as naming it, so the caller has to remove it when the copy
    // is given up.
    return wxFileName::CreateTempFileName(name.GetPathWithSep() + ".lvmove");
}

// Splits a full path into folder and the name "base.ext" (the dot stays when
// the extension is empty).
void SplitTarget(const wxString& target, wxString& folder, wxString& name) {
    wxString base;
    wxString extension;
    wxFileName::SplitPath(target, &folder, &base, &extension);
    name = base + "." + extension;
    if (folder.empty()) folder = "/";
}

}  // namespace

// Asks for birth and modification time in one call and prefers the first. Symbolic links are
// followed, and fractions of a second are dropped.
wxDateTime FileCreationTime(const wxString& path) {
#ifdef STATX_BTIME
    struct statx info {};
    if (::statx(AT_FDCWD, path.fn_str(), 0, STATX_BTIME | STATX_MTIME, &info) == 0) {
        // A successful call may still lack the birth time, because not every file system records
        // one; the mask tells which fields were really filled.
        if ((info.stx_mask & STATX_BTIME) != 0)
            return wxDateTime(static_cast<time_t>(info.stx_btime.tv_sec));
        return wxDateTime(static_cast<time_t>(info.stx_mtime.tv_sec));
    }
    // A default wxDateTime is invalid, which is what UpdateImageFromFileRun tests for.
    return wxDateTime();
#else
    struct stat info {};
    if (::stat(path.fn_str(), &info) != 0) return wxDateTime();
    return wxDateTime(static_cast<time_t>(info.st_mtime));
#endif
}

int DeleteImagesRun(ptPhotheca* catalog, const wxArrayLong& ids, bool removeFiles,
                    ImageOpsPrompter& prompter) {
    int deleted = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const long id = ids[i];
        if (!prompter.Progress(static_cast<int>(i),
                               wxString::Format(_("Deleting image %010ld..."), id)))
            break;
        wxString localFile;
        // The path has to be looked up now: it is found through the id, and the entry is gone once
        // DeleteImage succeeds.
        if (removeFiles && catalog->GetStorageType(id) == STORAGE_LOCAL_FILE)
            localFile = catalog->LocateImageFile(id, nullptr);
        if (!catalog->DeleteImage(id, removeFiles)) {
            LogCatalogError(catalog);
            // A refused entry is logged and left out of the count, but the run goes on with the
            // next id.
            continue;
        }
        ++deleted;
        // DeleteImage was already told to remove the file; this only checks that it went. The
        // entry counts as deleted even when its file is still there.
        if (!localFile.empty() && wxFileName::FileExists(localFile))
            wxLogError(_("Unable to remove '%s'"), localFile);
    }
    return deleted;
}

int StoreImagesInCatalogRun(ptPhotheca* catalog, const wxArrayLong& ids, bool move,
                            ImageOpsPrompter& prompter) {
    const wxString verb = move ? _("Moving ") : _("Copying ");
    int stored = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const long id = ids[i];
        // Other entries are passed over before the progress call, so the value shown can jump: if
        // positions 1 and 2 of five are not local files, it goes 0, 3, 4.
        if (catalog->GetStorageType(id) != STORAGE_LOCAL_FILE) continue;
        std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(id));
        if (!entry) {
            LogCatalogError(catalog);
            continue;
        }
        if (!prompter.Progress(static_cast<int>(i), verb + entry->GetFilename())) break;
        const wxString path = prompter.LocateImageFile(catalog, id);
        if (path.empty() || !wxFileName::FileExists(path)) {
            wxLogError(_("Unable to open '%s'"), path.empty() ? entry->GetFilename() : path);
            continue;
        }
        const long long sourceBytes = FileBytes(path);
        bool ok = false;
        {
            // The inner block closes the input before the source may be removed further down.
            wxFFileInputStream input(path);
            if (!input.IsOk()) {
                wxLogError(_("Unable to open '%s'"), path);
                continue;
            }
            // Reaching the end of the file sets wxSTREAM_EOF, which is normal; other stream errors
            // turn a reported success into a failure.
            ok = catalog->StoreImageData(entry->GetImageId(), entry->GetImageType(), &input);
            // A read error part way counts as a failed store.
            if (ok && input.GetLastError() != wxSTREAM_NO_ERROR &&
                input.GetLastError() != wxSTREAM_EOF)
                ok = false;
        }
        if (!ok) {
            LogCatalogError(catalog);
            continue;
        }
        ++stored;
        if (!move) continue;
        // The source goes only when the stored copy holds every byte of it.
        if (sourceBytes < 0 || StoredBytes(catalog, id) != sourceBytes) {
            // The entry stays counted as stored. If 40000 bytes went in and only 32768 can be read
            // back, the file on disk is kept.
            wxLogError(_("The stored copy of '%s' is incomplete; the file was kept"), path);
            continue;
        }
        if (!wxRemoveFile(path)) wxLogError(_("Unable to remove '%s'"), path);
    }
    return stored;
}

// Failures found before anything is written for an entry mostly skip just that entry. A cancel, a
// failed copy or a failed update sets `ended` and stops the run; entries moved earlier stay moved
// and counted.
MoveResult MoveImagesToFolderRun(ptPhotheca* catalog, const wxArrayLong& ids,
                                 const wxString& folder, bool overwrite, int namingOption,
                                 ImageOpsPrompter& prompter) {
    MoveResult result;
    // Joined with an empty folder, the names would land at the root.
    if (wxString(folder).Trim(true).Trim(false).empty()) {
        wxLogError(_("Must enter/select valid folder"));
        result.ended = true;
        return result;
    }
    // Two entries both named "a.jpg" would meet at one target. Even with `overwrite` on, the
    // second then asks for another name instead of replacing the first one's only file.
    std::set<wxString> writtenThisRun;
    for (size_t i = 0; i < ids.size(); ++i) {
        const long id = ids[i];
        std::unique_ptr<ptImageInfo> entry(catalog->GetImageInfo(id));
        if (!entry) continue;
        // The entry's lists as stored, whole: the update that points it at the moved
        // file writes them back.
        catalog->ClearError();
        entry->GetCustomValues();
        entry->GetCategories();
        // The lists themselves are not used here. The error state, cleared just before, shows
        // whether either failed to load; going on would risk writing back incomplete lists.
        if (catalog->GetLastError() != PHOTHECA_ERR_NONE) {
            LogCatalogError(catalog);
            result.ended = true;
            break;
        }
        if (!prompter.Progress(static_cast<int>(i),
                               wxString::Format(_("Moving %s"), entry->GetFilename()))) {
            result.ended = true;
            break;
        }
        const wxString name =
            MoveFileName(namingOption, entry->GetFilename(), id, entry->GetImageType());
        if (name.empty()) {
            wxLogError(_("Unable to move image %010ld: its file name '%s' cannot be used"), id,
                       entry->GetFilename());
            continue;
        }
        wxString target = ExtractFolder(folder) + "/" + name;
        // Storage type and source path are taken before the entry changes, because the last step
        // needs the old values to remove the right data.
        const int storage = catalog->GetStorageType(id);
        const wxString source = prompter.LocateImageFile(catalog, id);
        // When the entry's file already is the target, nothing is copied or removed, and only the
        // record is updated. Removing the source would delete the one file there is.
        const bool sameFile = !source.empty() && IsSameFile(source, target);
        if (!sameFile) {
            // A file this run wrote is never replaced: its source is gone already.
            bool cancelled = false;
            // Each answer is tested again, so the loop ends only with a free name, a file that may
            // be overwritten, or a cancel.
            while (wxFileName::FileExists(target) &&
                   (!overwrite || writtenThisRun.count(target) != 0)) {
                const wxString chosen = prompter.AskNewTarget(target);
                if (chosen.empty()) {
                    cancelled = true;
                    break;
                }
                wxString chosenFolder;
                wxString chosenName;
                SplitTarget(chosen, chosenFolder, chosenName);
                target = ExtractFolder(chosenFolder) + "/" + chosenName;
            }
            if (cancelled) {
                result.ended = true;
                break;
            }
            // `sameFile` was worked out for the first target, but the user may since have picked
            // the source itself. Without this second test the copy would replace the source and
            // the final step would then delete it.
            if (!source.empty() && IsSameFile(source, target)) {
                wxLogError(_("Unable to move image %010ld onto its own file '%s'"), id, target);
                continue;
            }
            std::unique_ptr<wxInputStream> stream(prompter.OpenImageData(catalog, id));
            if (!stream) {
                wxLogError("Unable to read image data!");
                continue;
            }
            // Copy beside the target, check the copy, then put it in place.
            const wxString temp = TempBeside(target);
            bool copied = !temp.empty() && kvStreamToFile(*stream, temp);
            // Closes the source data before sizes are compared and before the source is removed.
            stream.reset();
            if (copied) {
                // Local files are measured on disk, other entries by what the catalog hands out;
                // -1 fails the check. The rename comes last, so an existing target stays whole
                // until a complete copy is ready.
                const long long expected =
                    storage == STORAGE_LOCAL_FILE ? FileBytes(source) : StoredBytes(catalog, id);
                // The temporary file is private (0600); the moved file is the user's.
                copied = expected >= 0 && FileBytes(temp) == expected && SetNewFileMode(temp) &&
                         wxRenameFile(temp, target, true);
            }
            // After a successful rename the temporary name no longer exists, so this clears up
            // only after a failure.
            if (!temp.empty() && wxFileName::FileExists(temp)) wxRemoveFile(temp);
            if (!copied) {
                wxLogError(_("Error:  unable to copy image stream!"));
                wxLogError(_("Unable to write '%s'"), target);
                result.ended = true;
                break;
            }
            writtenThisRun.insert(target);
        }
        // Point the entry at its new file; only then does the source go.
        wxString targetFolder;
        wxString targetName;
        // Folder and name come from the final target, which differs from the arguments when the
        // user chose another path.
        SplitTarget(target, targetFolder, targetName);
        entry->SetFilename(targetName);
        entry->SetPath(targetFolder);
        entry->SetVolume(GetVolumeLabel(targetFolder));
        if (!catalog->UpdateImage(entry.get())) {
            LogCatalogError(catalog);
            if (!sameFile) wxRemoveFile(target);
            result.ended = true;
            break;
        }
        // Counted once the entry points at the new file; a source that cannot be removed
        // afterwards is only logged.
        ++result.moved;
        if (sameFile) continue;
        if (storage == STORAGE_LOCAL_FILE) {
            if (!source.empty() && !wxRemoveFile(source))
                wxLogError(_("Unable to remove '%s'"), source);
        } else if (!catalog->RemoveImageData(id, entry->GetImageType())) {
            LogCatalogError(catalog);
        }
    }
    return result;
}

bool RebuildEntryThumbnail(ptPhotheca* catalog, long id) {
    return RebuildThumbnail(catalog, id);
}

int UpdateThumbnailsRun(ptPhotheca* catalog, const wxArrayLong& ids, ImageOpsPrompter& prompter,
                        const std::function<void(long id)>& dropCached) {
    int rebuilt = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const long id = ids[i];
        if (!prompter.Progress(static_cast<int>(i),
                               wxString::Format(_("Updating thumbnail for image %010ld"), id)))
            break;
        if (RebuildEntryThumbnail(catalog, id)) ++rebuilt;
        // An empty function is allowed and simply not called.
        if (dropCached) dropCached(id);
    }
    return rebuilt;
}

UpdateFromFileResult UpdateImageFromFileRun(ptPhotheca* catalog, long id, const wxString& path) {
    // This result, CannotAccess and NotAnImage are returned without an error line written here, so
    // the caller has to tell the user.
    if (catalog->GetStorageType(id) != STORAGE_PHOTHECA) return UpdateFromFileResult::NotStored;
    const long long bytes = FileBytes(path);
    const wxDateTime created = FileCreationTime(path);
    wxDateTime modified;
    if (bytes < 0 || !created.IsValid() || !wxFileName(path).GetTimes(nullptr, &modified, nullptr))
        return UpdateFromFileResult::CannotAccess;
    imImage image;
    image.LoadFile(path);
    if (!image.Ok()) return UpdateFromFileResult::NotAnImage;
    // Only checks that the entry can be loaded; the record is released at once, and the
    // replacement works by id.
    if (std::unique_ptr<ptImageInfo>(catalog->GetImageInfo(id)) == nullptr)
        return UpdateFromFileResult::Failed;

    // The thumbnail is made before anything is stored, as an insert makes it, and
    // goes in with the picture, its record and both image dates as one change.
    const wxSize box = catalog->GetThumbDimensions();
    imImage thumbnail = MakeThumbnailImage(image, box.x, box.y);
    wxMemoryOutputStream encoded;
    if (!EncodeThumbnail(thumbnail, encoded)) {
        wxLogError(_("Unable to read thumbnail for '%s'"), path);
        return UpdateFromFileResult::Failed;
    }
    wxMemoryInputStream thumbnailStream(encoded);
    ReplaceFromFileOptions options;
    options.imageCreated = created;
    options.imageModified = modified;
    // The options hold a bare pointer, so `thumbnailStream` must live until ReplaceImageFromFile
    // returns.
    options.thumbnail = &thumbnailStream;
    if (!catalog->ReplaceImageFromFile(id, path, options)) {
        LogCatalogError(catalog);
        return UpdateFromFileResult::Failed;
    }
    return UpdateFromFileResult::Updated;
}
