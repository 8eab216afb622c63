// Stream utilities: copying a stream into a file, and streams over temporary files.
//
// kvStreamToFile is the program's one stream-to-file copy: extraction, moving images
// out of a catalog, copies for external programs and the image object's own loading
// from a stream all go through it; kvStreamToFreshFile is the same copy into a hidden
// name fixed in advance, made the one way such names are made (foundation/fresh_file.h).
// kvTempFileWriter and kvTempFileInputStream carry
// data through a temporary file (a storage's stored image handed out as a stream).
// kvFileReplacer is the program's one writer of a file that replaces another (text
// export, definition and map files, the XBase catalog's journals).
//
// Thread: whoever calls them; nothing here keeps global state.
//
// Invariants:
//  (1) A copy or temporary file that reports success holds every byte: every write
//      and the close are checked, and a read error of the source counts as failure.
//  (2) A copy that fails after it created or emptied its target removes that target
//      when it is a regular file, so no partial file is left under the target's name.
//  (3) Temporary files are made in the temporary folder (never the working folder),
//      and each one is removed by whichever object owns it last: the writer until
//      Finish() hands it over, then the input stream when it is destroyed.
//  (4) Every file handle is closed exactly once, and a failed flush or close is the
//      write's failure. (wxFFile::Close keeps a handle whose fclose failed and its
//      destructor closes the same FILE again, so nothing here writes through wxFFile.)
//  (5) A replacement reaches its target's name only whole: the old file stays as it
//      was until the new one is written and closed, and is renamed over it then
//      (except where kvFileReplacer says it writes in place).
#ifndef FOUNDATION_STREAM_UTILS_H
#define FOUNDATION_STREAM_UTILS_H

#include <wx/ffile.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <memory>

// Copies the rest of `stream` into the file at `path`, which is created or emptied
// (binary, mode "wb"), in chunks of 16384 bytes until a read delivers nothing.
// Returns true when the whole stream is in the file and the file is closed.
// Returns false, without reading from the stream, when the file cannot be opened;
// returns false after removing the file (invariant 2) when a write, the close or a
// read of the stream fails. Logs nothing: callers word their own message.
bool kvStreamToFile(wxInputStream& stream, const wxString& path);

// The same copy into a file made under the fixed name `path` the way kvCreateFreshFile
// (foundation/fresh_file.h) makes it: whatever is at the name, a link included, is
// removed first, never followed, and the name is created exclusively. For a hidden
// name known in advance beside the files of a catalog; false, without reading from the
// stream, when the name cannot be freed or created.
bool kvStreamToFreshFile(wxInputStream& stream, const wxString& path);

// Opens the file at `path` for reading when it is a regular file, and only then: the
// open never waits (O_NONBLOCK, so a named pipe without a writer answers at once) and
// the type is checked on the opened descriptor (fstat), so a path swapped for a pipe
// or a device after an earlier check is refused as well. Null when the path holds a
// NUL character, cannot be opened or names no regular file. Logs nothing.
std::unique_ptr<wxFileInputStream> kvOpenRegularFile(const wxString& path);

// An input stream over a temporary file that removes the file when it is destroyed.
// The caller allocates `file` with new and opens it for reading; the stream owns it
// from then on (closes it, removes `path` from disk, then deletes the object).
// IsOk() tells whether the file is open.
class kvTempFileInputStream : public wxFFileInputStream {
public:
    kvTempFileInputStream(const wxString& path, wxFFile& file);
    ~kvTempFileInputStream() override;

    const wxString& GetPath() const { return m_path; }

private:
    wxString m_path;
};

// Fills a new temporary file and turns it into a kvTempFileInputStream.
//
//   kvTempFileWriter writer;            // new empty file in the temporary folder
//   if (!writer.IsOk()) ...             // could not be created
//   writer.GetStream().Write(...);      // any number of writes
//   kvTempFileInputStream* in = writer.Finish();   // null on failure
//
// The writer removes its file when it is destroyed unless Finish() succeeded.
class kvTempFileWriter {
public:
    kvTempFileWriter();
    ~kvTempFileWriter();
    kvTempFileWriter(const kvTempFileWriter&) = delete;
    kvTempFileWriter& operator=(const kvTempFileWriter&) = delete;

    // True when the file was created and opened for writing.
    bool IsOk() const;
    // The path of the temporary file (empty when it could not be created).
    const wxString& GetPath() const { return m_path; }
    // REQUIRES: IsOk(). The stream that writes into the file; a failed write makes
    // the stream's IsOk() false and is remembered until Finish().
    wxOutputStream& GetStream();
    // Closes the file and reopens it for reading from its start. Returns a new
    // stream (the caller owns it) that removes the file when destroyed, or null when
    // the file was never created, a write or the close failed, or it cannot be
    // reopened; after a failure the file is already removed. Call it once.
    kvTempFileInputStream* Finish();

private:
    class Output;

    wxString m_path;
    std::unique_ptr<Output> m_output;
};

// Writes a file that replaces the one at `path` once it is whole (invariant 5).
//
//   kvFileReplacer out(path);         // a new file beside path
//   if (!out.IsOk()) ...              // could not be created
//   out.Write(bytes, size);           // any number of writes
//   if (!out.Commit()) ...            // a write, the close or the rename failed
//
// The new file is made in the target's folder under a hidden name, so the rename is
// atomic; a replaced file keeps its permissions. The hidden file is always created
// anew and exclusively: nothing is ever written through a symbolic link or into a file
// found under that name. A path that names something other than a regular file (a
// device, a named pipe, a symbolic link) is written in place, through to what it
// names; so is an existing file in a folder the user may not write (no file can be
// made beside it), where invariant 5 cannot hold but a failed write or close is still
// the write's failure. A replacer destroyed without a successful Commit() removes its
// file and leaves the target as it was. Logs nothing: callers word their own message
// ("Unable to write '%s'").
class kvFileReplacer {
public:
    // `tempPath`, when given, is the name the new file is written under: whatever is
    // there (the leftover of a run killed before its rename, a link) is removed, a link
    // itself and never what it names, and the name is created exclusively, both by
    // kvCreateFreshFile (a name that cannot be freed or is taken again meanwhile fails
    // the write); otherwise a unique hidden name beside `path` is chosen.
    explicit kvFileReplacer(const wxString& path, const wxString& tempPath = wxString());
    ~kvFileReplacer();
    kvFileReplacer(const kvFileReplacer&) = delete;
    kvFileReplacer& operator=(const kvFileReplacer&) = delete;

    // True while the file is open and no write has failed.
    bool IsOk() const { return m_file != nullptr && !m_failed; }
    // Writes all `size` bytes; false (and remembered until Commit) when they could not
    // be written.
    bool Write(const void* data, size_t size);
    // Closes the file, once: false when it was never opened, a write failed or the
    // close did (stdio's buffer is written out here, where a full disk often shows
    // first). Commit() calls it when it has not been called.
    bool Close();
    // Closes the file and puts it in place of the target. False when anything failed;
    // the new file is then gone and the target as it was (unless written in place).
    bool Commit();

private:
    wxString m_path;
    wxString m_tempPath;  // empty when writing in place
    FILE* m_file = nullptr;
    bool m_failed = false;
    bool m_closed = false;
    bool m_committed = false;
};

#endif  // FOUNDATION_STREAM_UTILS_H
