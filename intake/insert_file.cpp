// Inserting one image file. See insert_file.h.
#include "intake/insert_file.h"

#include "admin/image_properties.h"
#include "app/thumbnail_helpers.h"
#include "catalog/definitions.h"
#include "catalog/image_info.h"
#include "catalog/image_types.h"
#include "catalog/photheca.h"
#include "foundation/platform_helpers.h"

#include <sodium.h>
#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

// Takes one image file into a catalog in two stages that share a PreparedInsert. PrepareInsertFile
// checks the name, reads size and times and may decode; EncodeInsertFileData can then put the
// file's bytes into catalog blocks ahead of time. CommitInsertFile decodes whatever was not
// decoded yet, builds the record, lets the hooks edit it and adds it. Size and modification time
// tie the stages together: they are read again just before the add, and again before the source
// file is removed. SummingInputStream counts and hashes the bytes as they pass to the catalog, so
// a removal can rest on a comparison with the file on disk.
int InsertFileHooks::EditProperties(ptImageInfo* /*record*/, imImage* /*thumbnail*/) {
    return wxID_OK;
}

namespace {

// Length of a check sum, 32 bytes in libsodium. It is also how the commit tells a summed file from
// one whose dataSum is empty.
constexpr size_t kSumBytes = crypto_generichash_BYTES;

// Passes a file's bytes on to the catalog and keeps their number and check
// sum, so that what was stored can be compared with the file afterwards.
class SummingInputStream : public wxFilterInputStream {
public:
    // The source is borrowed and must outlive this stream, so callers declare the file stream
    // first.
    explicit SummingInputStream(wxInputStream& source) : wxFilterInputStream(source) {
        // Idempotent; it only picks the fastest hash code for this processor.
        [[maybe_unused]] const int ready = sodium_init();
        // No key, so equal bytes give equal sums in every run. The length given here must be the
        // one asked for in Finish.
        crypto_generichash_init(&m_state, nullptr, 0, kSumBytes);
    }
    // Closes the hash and returns the byte count. Call it once, after the last read: a finalised
    // libsodium state takes no more data.
    unsigned long long Finish(std::array<unsigned char, kSumBytes>* sum) {
        crypto_generichash_final(&m_state, sum->data(), sum->size());
        return m_bytes;
    }

protected:
    // Hashes what the parent delivered, not what was asked for: a request for 65536 bytes that
    // yields 1000 adds 1000 to the sum and to the count.
    size_t OnSysRead(void* buffer, size_t size) override {
        m_parent_i_stream->Read(buffer, size);
        const size_t n = m_parent_i_stream->LastRead();
        if (n != 0) {
            crypto_generichash_update(&m_state, static_cast<const unsigned char*>(buffer), n);
            m_bytes += n;
        }
        // The parent's state is handed on so that a reader of this stream can tell the end of the
        // file from a failed read.
        m_lasterror = m_parent_i_stream->GetLastError();
        return n;
    }

private:
    crypto_generichash_state m_state;
    unsigned long long m_bytes = 0;
};

// Reads the file through the same stream class as the store does, so both counts and sums are made
// alike. The outputs are set only when the result is true.
bool SumFile(const wxString& fileName, unsigned long long* bytes,
             std::array<unsigned char, kSumBytes>* sum) {
    wxLogNull quiet;
    wxFFileInputStream file(fileName);
    if (!file.IsOk()) return false;
    SummingInputStream summing(file);
    unsigned char buffer[64 * 1024];
    while (summing.Read(buffer, sizeof buffer).LastRead() != 0) {
    }
    // The loop also stops at a read error, which would leave the sum of only a part of the file.
    // Reaching the end is the normal way out, also for an empty file.
    if (summing.GetLastError() != wxSTREAM_EOF && summing.GetLastError() != wxSTREAM_NO_ERROR)
        return false;
    *bytes = summing.Finish(sum);
    return true;
}

// The file's size and times are still those that were prepared.
bool UnchangedSincePrepared(const PreparedInsert& prepared) {
    // A file that is gone or cannot be queried counts as changed. The creation time is read but
    // not compared.
    wxDateTime created, modified;
    long size = 0;
    return ReadFileTimes(prepared.fileName, &created, &modified, &size) &&
           size == prepared.dataSize && modified == prepared.modified;
}

}  // namespace

// Uses statx because plain stat has no birth time. With no flags given it follows a symbolic link
// and describes the target. The outputs stay untouched on failure.
bool ReadFileTimes(const wxString& path, wxDateTime* created, wxDateTime* modified, long* size) {
    struct statx status;
    const wxScopedCharBuffer name = path.fn_str();
    if (name.data() == nullptr ||
        statx(AT_FDCWD, name.data(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return false;
    // Fractions of a second are dropped, so 12:00:05.9 becomes 12:00:05. Every reading goes
    // through here, so a prepared time and a later one are cut the same way and can be compared
    // for equality.
    const time_t modSeconds = static_cast<time_t>(status.stx_mtime.tv_sec);
    // The mask says whether the file system supplied a birth time; without that bit stx_btime
    // holds nothing usable.
    const time_t birthSeconds = (status.stx_mask & STATX_BTIME) != 0
                                    ? static_cast<time_t>(status.stx_btime.tv_sec)
                                    : modSeconds;
    *created = wxDateTime(birthSeconds);
    *modified = wxDateTime(modSeconds);
    *size = static_cast<long>(status.stx_size);
    return true;
}

// "/photos/a.b.jpg" gives "/photos" and "a.b.jpg", while "/photos/README" gives "/photos" and
// "README.". The record and the duplicate search both use this form, so a change here must keep
// them alike.
void SplitRecordPath(const wxString& fullName, wxString* folder, wxString* fileName) {
    wxString name, extension;
    wxFileName::SplitPath(fullName, folder, &name, &extension);
    if (folder->empty() && fullName.StartsWith("/")) *folder = "/";
    *fileName = name + "." + extension;
}

// Fills the fields that need the picture itself. It logs nothing of its own; the flags it leaves
// tell the commit which message to give.
void DecodeInsertFile(PreparedInsert& prepared, const wxSize& thumbBox, const wxSize* declared) {
    prepared.decoded = true;
    ThumbnailReadNotes notes;
    if (declared != nullptr) {
        notes.pinged = true;
        notes.declared = *declared;
    }
    prepared.thumbnail = ReadThumbnailImage(prepared.fileName, thumbBox.x, thumbBox.y, &notes);
    prepared.tooLarge = notes.tooLarge;
    // These are the picture's declared dimensions, not those of the reduced thumbnail, and they
    // are what the record stores.
    prepared.size = notes.declared;
    prepared.thumbnailOk = prepared.thumbnail.Ok() && prepared.thumbnail.GetWidth() > 0 &&
                           prepared.thumbnail.GetHeight() > 0;
    // The lines below need a picture in memory. Without one the format, meta data and encoded
    // bytes stay empty, and the commit refuses the file.
    if (!prepared.thumbnailOk) return;
    prepared.damage = notes.damage;
    prepared.format = wxString::FromUTF8(prepared.thumbnail.GetImage()->magick);
    wxString folder, name;
    SplitRecordPath(prepared.fileName, &folder, &name);
    prepared.volume = GetVolumeLabel(folder);
    // Before the encode, which removes the profiles the EXIF tags live in.
    prepared.metaData = ExtractMetaData(prepared.thumbnail);
    wxMemoryOutputStream out;
    prepared.encodedOk = EncodeThumbnail(prepared.thumbnail, out);
    // The vector must have its full size before CopyTo writes into it.
    prepared.encoded.resize(out.GetLength());
    if (!prepared.encoded.empty()) out.CopyTo(prepared.encoded.data(), prepared.encoded.size());
    // An encoder that reports success but wrote nothing counts as failed, so no entry gets an
    // empty thumbnail.
    prepared.encodedOk = prepared.encodedOk && !prepared.encoded.empty();
}

// Clears earlier results first, so each early return leaves data null and the commit falls back to
// reading the file.
void EncodeInsertFileData(PreparedInsert& prepared, ptImageDataEncoder encoder, bool sum) {
    prepared.data.reset();
    prepared.dataEncoder = nullptr;
    prepared.dataSum.clear();
    if (encoder == nullptr || !prepared.statOk) return;
    wxLogNull quiet;
    wxFFileInputStream file(prepared.fileName);
    if (!file.IsOk()) return;
    std::unique_ptr<SummingInputStream> summing;
    if (sum) summing.reset(new SummingInputStream(file));
    // The encoder reads through the summing stream when a sum is wanted, so one pass over the file
    // serves both.
    wxInputStream& in = summing ? static_cast<wxInputStream&>(*summing) : file;
    // Kept local until the encoder succeeded and the size matched; a partial result never reaches
    // the prepared file.
    auto data = std::make_unique<ptEncodedImageData>();
    // A file that no longer has the size it was prepared with is left to
    // the commit, which refuses it.
    if (!encoder(in, data.get()) || data->bytes != static_cast<long long>(prepared.dataSize))
        return;
    if (summing) {
        std::array<unsigned char, kSumBytes> total{};
        summing->Finish(&total);
        prepared.dataSum.assign(total.begin(), total.end());
    }
    // Blocks and encoder are set together as the last step. The commit uses the blocks only if
    // this encoder is the one its catalog names.
    prepared.data = std::move(data);
    prepared.dataEncoder = encoder;
}

// Stops at the first failed check and leaves the later flags false. The failure is kept in the
// flags rather than logged, and the commit reports it.
PreparedInsert PrepareInsertFile(const wxString& fileName, const wxSize& thumbBox, bool decode) {
    PreparedInsert prepared;
    prepared.fileName = fileName;
    // A NUL ends the name where the file is opened: another file than the one
    // named would be read and stored under the whole name.
    prepared.validName = !fileName.empty() && fileName.find(wxUniChar(0)) == wxString::npos &&
                         wxFileName(fileName).IsOk() && wxFileName::FileExists(fileName);
    if (!prepared.validName) return prepared;
    prepared.statOk =
        ReadFileTimes(fileName, &prepared.created, &prepared.modified, &prepared.dataSize);
    if (prepared.statOk && decode) DecodeInsertFile(prepared, thumbBox);
    return prepared;
}

// Runs from cheap checks to costly ones, and calls the catalog's add only after everything that
// can refuse or skip the file. The prepared file is changed on the way: it may be decoded here,
// and its encoded blocks are released once used.
bool CommitInsertFile(ptPhotheca* catalog, PreparedInsert& prepared,
                      const InsertFileOptions& options, InsertFileHooks& hooks,
                      MetaDataApplier& applier, bool* cancel) {
    const wxString& fileName = prepared.fileName;
    if (!prepared.validName) {
        wxLogError(_("Invalid or missing image file '%s'"), fileName);
        return false;
    }
    if (!prepared.statOk) {
        wxLogError(_("Unable to stat '%s'"), fileName);
        return false;
    }
    wxString folder, name;
    SplitRecordPath(fileName, &folder, &name);
    if (options.skipDups) {
        // The record's own form of the name, so that a file without an
        // extension ("name.") finds its entry too.
        std::unique_ptr<ptImageInfo> existing(catalog->FindImage(name, folder));
        // A duplicate ends the insert without a message and without setting the cancel flag.
        if (existing) return false;
    }
    const wxSize thumbBox = catalog->GetThumbDimensions();
    if (!prepared.decoded) DecodeInsertFile(prepared, thumbBox);
    // Tested before thumbnailOk, because a picture refused for its size has no thumbnail either
    // and would be reported as unsupported.
    if (prepared.tooLarge) {
        wxLogError(_("'%s' declares %d x %d pixels, more than the %s million pixels a picture "
                     "may have; it was not inserted"),
                   fileName, prepared.size.x, prepared.size.y,
                   wxString::Format("%llu", static_cast<unsigned long long>(
                                                imImage::GetPixelLimit() / 1000000)));
        return false;
    }
    if (!prepared.thumbnailOk) {
        wxLogError(_("Unsupported or invalid image file '%s'"), fileName);
        return false;
    }

    const wxDateTime entryModified = wxDateTime::Now();
    const wxDateTime entryCreated = wxDateTime::Now();
    std::unique_ptr<ptImageInfo> record(catalog->CreateImageInfo(
        0, name, folder, prepared.volume, ImageTypeFromName(prepared.format), prepared.size.x,
        prepared.size.y, prepared.dataSize, 0, prepared.created, prepared.modified, entryCreated,
        entryModified, new CustomValueArray, new wxArrayLong));
    if (!record) {
        wxLogError("%s", catalog->GetLastErrorText());
        return false;
    }
    // The template goes in before the meta data, so the applier works on a record that already has
    // the template's values. The arrays are copied, as the template is only borrowed and may serve
    // further files.
    if (ptImageInfo* tmpl = options.templateRecord) {
        record->SetThumbRotation(tmpl->GetThumbRotation());
        if (const CustomValueArray* values = tmpl->GetCustomValues())
            record->ClearCustomValues(new CustomValueArray(*values));
        if (const wxArrayLong* categories = tmpl->GetCategories())
            record->ClearCategories(new wxArrayLong(*categories));
    }
    if (!options.ignoreMetaData) applier.Apply(record.get(), prepared.metaData);
    // Checked before the dialog, so nobody is asked for the properties of a file that cannot be
    // stored.
    if (!prepared.encodedOk) {
        wxLogError(_("Unable to write the thumbnail of '%s'"), fileName);
        return false;
    }

    if (options.editProperties) {
        imImage shown = prepared.thumbnail;
        const wxSize box = hooks.DialogThumbnailSize(thumbBox);
        // Only shrinks: with a box of 100 x 100, a 160 x 120 picture is scaled and an 80 x 60 one
        // is shown as it is.
        if (shown.GetWidth() > box.x || shown.GetHeight() > box.y)
            shown = shown.ScaleToFit(box.x, box.y);
        const int answer = hooks.EditProperties(record.get(), &shown);
        // Skipping gives false with the cancel flag untouched, so a caller can tell it from a
        // cancelled batch.
        if (answer == ID_IMAGEPROP_SKIP) return false;
        if (answer != wxID_OK) {
            if (cancel != nullptr) *cancel = true;
            return false;
        }
    }

    // The dialogs above run the event loop, and a read-ahead prepared the file
    // long before: what is added must be the file that was read.
    hooks.BeforeStore(fileName);
    if (!UnchangedSincePrepared(prepared)) {
        wxLogError(_("'%s' changed while it was being inserted; it was not inserted"), fileName);
        return false;
    }
    // The check sum is only needed to compare a file about to be removed with
    // what was stored; hashing a large picture costs as much as writing it.
    const bool removing = options.copyFiles && options.removeFiles;
    wxMemoryInputStream thumbnail(prepared.encoded.data(), prepared.encoded.size());
    std::array<unsigned char, kSumBytes> storedSum{};
    unsigned long long storedBytes = 0;
    // Blocks made ahead for this catalog are written as they are; else the
    // file is read now.
    const bool encoded = options.copyFiles && prepared.data &&
                         prepared.dataEncoder == catalog->GetImageDataEncoder() &&
                         (!removing || prepared.dataSum.size() == kSumBytes);
    if (encoded) {
        storedBytes = static_cast<unsigned long long>(prepared.data->bytes);
        if (removing)
            std::copy(prepared.dataSum.begin(), prepared.dataSum.end(), storedSum.begin());
        const bool added = catalog->AddEncodedImage(record.get(), prepared.data.get(), &thumbnail);
        // Released whether or not the add succeeded, since a large picture's blocks would
        // otherwise stay in memory as long as the prepared file.
        prepared.data.reset();
        if (!added) {
            wxLogError("%s", catalog->GetLastErrorText());
            return false;
        }
    } else {
        std::unique_ptr<wxFFileInputStream> file;
        std::unique_ptr<SummingInputStream> data;
        if (options.copyFiles) {
            wxLogNull quiet;
            file.reset(new wxFFileInputStream(fileName));
            if (!file->IsOk()) {
                wxLogError(_("Unable to read '%s'"), fileName);
                return false;
            }
            if (removing) data.reset(new SummingInputStream(*file));
        }
        // Without copyFiles both pointers are null, and the catalog gets a record and a thumbnail
        // but no data stream.
        wxInputStream* stored = data ? static_cast<wxInputStream*>(data.get()) : file.get();
        if (!catalog->AddImage(record.get(), stored, &thumbnail)) {
            wxLogError("%s", catalog->GetLastErrorText());
            return false;
        }
        // The count and sum are complete only now that AddImage has read the stream. Zero stands
        // for not summed and is looked at only when removing.
        storedBytes = data ? data->Finish(&storedSum) : 0;
    }
    if (!prepared.damage.empty())
        wxLogWarning(_("'%s' is damaged and was inserted as far as it could be read: %s"), fileName,
                     prepared.damage);
    if (removing) {
        std::array<unsigned char, kSumBytes> diskSum{};
        unsigned long long diskBytes = 0;
        // The cheap status check comes first, then the whole file is read again. If 5000 bytes
        // were prepared and 4999 stored, the counts differ and the file stays.
        if (!UnchangedSincePrepared(prepared) || !SumFile(fileName, &diskBytes, &diskSum) ||
            diskBytes != storedBytes || diskSum != storedSum ||
            storedBytes != static_cast<unsigned long long>(prepared.dataSize))
            wxLogError(_("'%s' was kept: the data stored in the Photheca is not the file on "
                         "disk"),
                       fileName);
        else if (options.removeLater != nullptr)
            options.removeLater->push_back({fileName, prepared.dataSize, prepared.modified});
        else if (wxRemoveFile(fileName))
            wxLogMessage(_("Removed '%s' after storing it in the Photheca"), fileName);
        else
            wxLogError(_("Unable to remove '%s'"), fileName);
    }
    // The entry is in the catalog, so the result is true even if the source file was kept or could
    // not be removed.
    return true;
}

// Compares only size and time, without hashing again: the bytes were compared before the file was
// queued. A file that is kept or fails does not stop the rest of the list.
void RemoveCommittedFiles(const std::vector<PendingRemoval>& files) {
    for (const PendingRemoval& file : files) {
        wxDateTime created, modified;
        long size = 0;
        if (!ReadFileTimes(file.fileName, &created, &modified, &size) || size != file.size ||
            modified != file.modified)
            wxLogError(_("'%s' was kept: the data stored in the Photheca is not the file on "
                         "disk"),
                       file.fileName);
        else if (wxRemoveFile(file.fileName))
            wxLogMessage(_("Removed '%s' after storing it in the Photheca"), file.fileName);
        else
            wxLogError(_("Unable to remove '%s'"), file.fileName);
    }
}

bool InsertImageFileInto(ptPhotheca* catalog, const wxString& fileName,
                         const InsertFileOptions& options, InsertFileHooks& hooks,
                         MetaDataApplier& applier, bool* cancel) {
    // The empty box is never used, because nothing is decoded here; the commit decodes with the
    // catalog's own thumbnail size.
    PreparedInsert prepared = PrepareInsertFile(fileName, wxSize(), false);
    return CommitInsertFile(catalog, prepared, options, hooks, applier, cancel);
}
