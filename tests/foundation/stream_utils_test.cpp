// Tests of foundation/stream_utils.h: the stream-to-file copy and temporary-file streams.
#include "foundation/stream_utils.h"

#include "file_size_limit.h"
#include "test_env.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

bool IsCharDevice(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

// A source that hands out at most `step` bytes per system read, then either ends
// or, with `failAfter`, reports a read error once that many bytes are out.
class TrickleStream : public wxInputStream {
public:
    TrickleStream(std::string bytes, size_t step, size_t failAfter = std::string::npos)
        : m_bytes(std::move(bytes)), m_step(step), m_failAfter(failAfter) {}

protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        if (m_pos >= m_failAfter) {
            m_lasterror = wxSTREAM_READ_ERROR;
            return 0;
        }
        size_t count = std::min({size, m_step, m_bytes.size() - m_pos});
        if (count == 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        std::copy_n(m_bytes.data() + m_pos, count, static_cast<char*>(buffer));
        m_pos += count;
        return count;
    }

private:
    std::string m_bytes;
    size_t m_step;
    size_t m_failAfter;
    size_t m_pos = 0;
};

using lvtest::FileSizeLimit;

// Points the temporary folder at a folder of the test's own.
class ScopedTmpDirEnv {
public:
    explicit ScopedTmpDirEnv(const std::string& dir) {
        const char* old = std::getenv("TMPDIR");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~ScopedTmpDirEnv() {
        if (m_had)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    bool m_had;
    std::string m_old;
};

std::string ReadAll(wxInputStream& in) {
    std::string out;
    char buffer[4096];
    while (true) {
        in.Read(buffer, sizeof buffer);
        if (in.LastRead() == 0) break;
        out.append(buffer, in.LastRead());
    }
    return out;
}

}  // namespace

// Invariant (1): every byte arrives, whatever the chunking of the source.
TEST(StreamToFile, CopiesEveryByteWhateverTheSourceChunking) {
    struct Case {
        size_t size;
        size_t step;  // most bytes the source hands out per read
    } cases[] = {
        {0, 16384},                      // empty stream: empty file, true
        {1, 16384},     {16384, 16384},  // exactly one chunk
        {32769, 65536},                  // two full chunks and a single byte
        {40000, 7},                      // short reads do not end the copy
    };
    lvtest::ScopedTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " step " << c.step);
        const std::string bytes = Pattern(c.size);
        TrickleStream source(bytes, c.step);
        const std::string target = dir.File("copy.bin");
        ASSERT_TRUE(kvStreamToFile(source, target));
        EXPECT_EQ(lvtest::ReadFile(target), bytes);
    }
}

TEST(StreamToFile, EmptiesAnExistingTarget) {
    lvtest::ScopedTempDir dir;
    const std::string target = dir.File("old.bin");
    ASSERT_TRUE(lvtest::WriteFile(target, std::string(5000, 'x')));
    wxMemoryInputStream source("abc", 3);
    ASSERT_TRUE(kvStreamToFile(source, target));
    EXPECT_EQ(lvtest::ReadFile(target), "abc");
}

TEST(StreamToFile, TargetThatCannotBeOpenedLeavesTheStreamUnread) {
    lvtest::ScopedTempDir dir;
    const std::string cases[] = {
        dir.File("no-such-folder/x.bin"),  // missing folder
        dir.Path(),                        // a folder, not a file
    };
    for (const std::string& target : cases) {
        SCOPED_TRACE(target);
        const std::string bytes = Pattern(100);
        wxMemoryInputStream source(bytes.data(), bytes.size());
        EXPECT_FALSE(kvStreamToFile(source, target));
        EXPECT_EQ(source.TellI(), 0);
    }
}

// Invariant (2): a write that fails (full disk) is reported and leaves no file.
TEST(StreamToFile, FullDiskIsReportedAndLeavesNoPartialFile) {
    lvtest::ScopedTempDir dir;
    const size_t sizes[] = {
        100,    // stays in the stdio buffer: the failure shows at the close
        50000,  // fails while writing the chunks
    };
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string target = dir.File("full.bin");
        const std::string bytes = Pattern(size);
        wxMemoryInputStream source(bytes.data(), bytes.size());
        bool copied;
        {
            FileSizeLimit limit(size / 2);
            copied = kvStreamToFile(source, target);
        }
        EXPECT_FALSE(copied);
        EXPECT_FALSE(Exists(target));
    }
}

// A device that refuses the data fails the copy, and the device itself stays.
TEST(StreamToFile, WriteErrorOnADeviceIsReportedAndTheDeviceIsKept) {
    // Only the real device: a regular file there would simply be overwritten.
    if (!IsCharDevice("/dev/full")) GTEST_SKIP() << "no /dev/full device";
    lvtest::ScopedTempDir dir;
    const std::string link = dir.File("full-link");
    ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
    const std::string bytes = Pattern(100);
    wxMemoryInputStream source(bytes.data(), bytes.size());
    EXPECT_FALSE(kvStreamToFile(source, link));
    EXPECT_TRUE(IsCharDevice("/dev/full"));
    EXPECT_TRUE(Exists(link));
}

// Invariant (1): a source that breaks off is no complete copy.
TEST(StreamToFile, ReadErrorOfTheSourceIsReportedAndLeavesNoFile) {
    lvtest::ScopedTempDir dir;
    const std::string target = dir.File("broken.bin");
    TrickleStream source(Pattern(50000), 1000, 20000);
    EXPECT_FALSE(kvStreamToFile(source, target));
    EXPECT_FALSE(Exists(target));
}

// Invariant (3): the file is made in the temporary folder, read back whole, and
// removed when the stream goes.
// A copy into a fixed name made anew: whatever is at the name (a leftover, a link to
// another file, a dangling link) is removed, never written through, and the copy is a
// file of its own; a name that cannot be freed (a folder) fails before the stream is
// read.
TEST(StreamToFreshFile, ALinkOrALeftoverAtTheNameIsRemovedNeverWrittenThrough) {
    const std::string victimBytes = "another file, not to be touched\n";
    enum Planted { kNothing, kLeftover, kLinkToAFile, kDanglingLink, kFolder };
    const struct {
        const char* name;
        Planted planted;
    } cases[] = {
        {"nothing there", kNothing},
        {"leftover of a killed run", kLeftover},
        {"link to another file", kLinkToAFile},
        {"dangling link", kDanglingLink},
        {"a folder", kFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::ScopedTempDir dir;
        const std::string name = dir.File(".photos_0000000031.jpg.new");
        const std::string victim = dir.File("victim.txt");
        ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
        switch (c.planted) {
            case kNothing:
                break;
            case kLeftover:
                ASSERT_TRUE(lvtest::WriteFile(name, "half a picture of a killed r"));
                break;
            case kLinkToAFile:
                ASSERT_EQ(::symlink(victim.c_str(), name.c_str()), 0);
                break;
            case kDanglingLink:
                ASSERT_EQ(::symlink(dir.File("nowhere.txt").c_str(), name.c_str()), 0);
                break;
            case kFolder:
                ASSERT_TRUE(wxFileName::Mkdir(name));
                break;
        }
        const std::string bytes = Pattern(20000);
        wxMemoryInputStream source(bytes.data(), bytes.size());
        const bool written = kvStreamToFreshFile(source, wxString::FromUTF8(name));
        EXPECT_EQ(victimBytes, lvtest::ReadFile(victim));
        EXPECT_FALSE(Exists(dir.File("nowhere.txt")));
        if (c.planted == kFolder) {
            EXPECT_FALSE(written);
            EXPECT_EQ(source.TellI(), 0);
            continue;
        }
        ASSERT_TRUE(written);
        struct stat info;
        ASSERT_EQ(::lstat(name.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << "the copy is a file of its own, not a link";
        EXPECT_EQ(bytes, lvtest::ReadFile(name));
    }
}

TEST(TempFileStream, WriterHandsTheDataOverAndTheStreamRemovesTheFile) {
    lvtest::ScopedTempDir tmp;
    ScopedTmpDirEnv env(tmp.Path());
    const std::string bytes = Pattern(70000);

    kvTempFileWriter writer;
    ASSERT_TRUE(writer.IsOk());
    const wxString path = writer.GetPath();
    EXPECT_EQ(wxFileName(path).GetPath(), wxString::FromUTF8(tmp.Path()));
    writer.GetStream().Write(bytes.data(), 30000);
    writer.GetStream().Write(bytes.data() + 30000, bytes.size() - 30000);

    kvTempFileInputStream* in = writer.Finish();
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->IsOk());
    EXPECT_EQ(in->GetPath(), path);
    EXPECT_EQ(ReadAll(*in), bytes);
    EXPECT_TRUE(wxFileExists(path));
    delete in;
    EXPECT_FALSE(wxFileExists(path));
}

TEST(TempFileStream, WriterWithoutFinishRemovesItsFile) {
    wxString path;
    {
        kvTempFileWriter writer;
        ASSERT_TRUE(writer.IsOk());
        path = writer.GetPath();
        writer.GetStream().Write("abc", 3);
        EXPECT_TRUE(wxFileExists(path));
    }
    EXPECT_FALSE(wxFileExists(path));
}

TEST(TempFileStream, FullDiskFailsTheWriterAndRemovesTheFile) {
    const std::string bytes = Pattern(50000);
    kvTempFileWriter writer;
    ASSERT_TRUE(writer.IsOk());
    const wxString path = writer.GetPath();
    kvTempFileInputStream* in;
    {
        FileSizeLimit limit(1000);
        writer.GetStream().Write(bytes.data(), bytes.size());
        EXPECT_FALSE(writer.GetStream().IsOk());
        in = writer.Finish();
    }
    EXPECT_EQ(in, nullptr);
    delete in;
    EXPECT_FALSE(wxFileExists(path));
}

TEST(TempFileStream, StreamOverACallersFileRemovesIt) {
    lvtest::ScopedTempDir dir;
    const std::string path = dir.File("data.tmp");
    ASSERT_TRUE(lvtest::WriteFile(path, "hello"));
    wxFFile* file = new wxFFile(path, "rb");
    auto* in = new kvTempFileInputStream(path, *file);
    EXPECT_TRUE(in->IsOk());
    EXPECT_EQ(ReadAll(*in), "hello");
    delete in;
    EXPECT_FALSE(Exists(path));

    // A file that is not open gives a stream that says so.
    wxFFile* closed = new wxFFile;
    kvTempFileInputStream notOpen(dir.File("missing.tmp"), *closed);
    EXPECT_FALSE(notOpen.IsOk());
}

namespace {

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Invariants (4) and (5): the replacement reaches the target only whole; a failed
// flush at the close (the disk full after every write was buffered) fails it and
// leaves the old file byte for byte, and nothing else in the folder.
TEST(FileReplacer, ReplacesOnlyAWholeFileAndKeepsTheOldOneOnAFailedClose) {
    const std::string written = Pattern(3000);  // fits stdio's buffer: fails at the close
    const struct {
        const char* name;
        bool oldFile;
        rlim_t limit;  // 0: none
        bool committed;
    } cases[] = {
        {"new file", false, 0, true},
        {"replaced file", true, 0, true},
        {"new file, disk full", false, 100, false},
        {"replaced file, disk full", true, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::ScopedTempDir dir;
        const std::string target = dir.File("out.txt");
        const std::string old = "the old content\n";
        if (c.oldFile) {
            ASSERT_TRUE(lvtest::WriteFile(target, old));
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        }
        bool committed;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.limit != 0) limit = std::make_unique<FileSizeLimit>(c.limit);
            kvFileReplacer out(target);
            ASSERT_TRUE(out.IsOk());
            EXPECT_TRUE(out.Write(written.data(), written.size()));
            committed = out.Commit();
        }
        EXPECT_EQ(c.committed, committed);
        if (c.committed) {
            EXPECT_EQ(written, lvtest::ReadFile(target));
        } else if (c.oldFile) {
            EXPECT_EQ(old, lvtest::ReadFile(target));
        }
        if (c.oldFile) {
            struct stat info;
            ASSERT_EQ(::stat(target.c_str(), &info), 0);
            EXPECT_EQ(0640u, info.st_mode & 07777u) << "a replaced file keeps its permissions";
        }
        const std::vector<std::string> left = FolderNames(dir.Path());
        if (c.oldFile || c.committed)
            EXPECT_EQ(std::vector<std::string>{"out.txt"}, left);
        else
            EXPECT_TRUE(left.empty());
    }
}

// A replacer left without Commit removes its file; a device is written in place and
// its failing close is the write's failure.
TEST(FileReplacer, UncommittedLeavesTheOldFileAndADeviceIsWrittenInPlace) {
    lvtest::ScopedTempDir dir;
    const std::string target = dir.File("keep.txt");
    ASSERT_TRUE(lvtest::WriteFile(target, "kept"));
    {
        kvFileReplacer out(target);
        EXPECT_TRUE(out.Write("lost", 4));
    }
    EXPECT_EQ("kept", lvtest::ReadFile(target));
    EXPECT_EQ(std::vector<std::string>{"keep.txt"}, FolderNames(dir.Path()));

    if (!IsCharDevice("/dev/full")) GTEST_SKIP() << "no /dev/full device";
    const std::string link = dir.File("full-link");
    ASSERT_EQ(::symlink("/dev/full", link.c_str()), 0);
    kvFileReplacer full(link);
    ASSERT_TRUE(full.IsOk());
    full.Write("x", 1);
    EXPECT_FALSE(full.Commit());
    EXPECT_FALSE(full.Commit()) << "a second call closes nothing again";
    EXPECT_TRUE(IsCharDevice("/dev/full"));
    EXPECT_TRUE(Exists(link));
}

// The name the writer was given for its new file (the catalog's ".pending-..." names,
// the same on every run, so that the open after a kill finds the leftover) may hold
// anything when the writer starts: a leftover of a killed run, or a link someone put
// there to another file. The link's target is never written and never put in the
// target's place; the write is whole and nothing is left under the given name.
TEST(FileReplacer, AGivenNameTakenByALinkOrALeftoverNeverWritesThroughIt) {
    const std::string written = "the new content\n";
    const std::string victimBytes = "another file, not to be touched\n";
    enum Planted { kNothing, kLeftover, kLinkToAFile, kDanglingLink, kLinkToTheTarget };
    const struct {
        const char* name;
        Planted planted;
        bool oldTarget;
    } cases[] = {
        {"nothing there, new target", kNothing, false},
        {"leftover of a killed run", kLeftover, true},
        {"link to another file, old target", kLinkToAFile, true},
        {"link to another file, new target", kLinkToAFile, false},
        {"dangling link", kDanglingLink, true},
        {"link to the target itself", kLinkToTheTarget, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lvtest::ScopedTempDir dir;
        const std::string target = dir.File("cat_entry.journal");
        const std::string pending = dir.File(".pending-cat_entry.journal");
        const std::string victim = dir.File("victim.txt");
        ASSERT_TRUE(lvtest::WriteFile(victim, victimBytes));
        if (c.oldTarget) {
            ASSERT_TRUE(lvtest::WriteFile(target, "the old content\n"));
        }
        switch (c.planted) {
            case kNothing:
                break;
            case kLeftover:
                ASSERT_TRUE(lvtest::WriteFile(pending, "half a journal of a killed r"));
                break;
            case kLinkToAFile:
                ASSERT_EQ(::symlink(victim.c_str(), pending.c_str()), 0);
                break;
            case kDanglingLink:
                ASSERT_EQ(::symlink(dir.File("nowhere.txt").c_str(), pending.c_str()), 0);
                break;
            case kLinkToTheTarget:
                ASSERT_EQ(::symlink(target.c_str(), pending.c_str()), 0);
                break;
        }
        {
            kvFileReplacer out(wxString::FromUTF8(target), wxString::FromUTF8(pending));
            ASSERT_TRUE(out.IsOk());
            EXPECT_TRUE(out.Write(written.data(), written.size()));
            EXPECT_TRUE(out.Commit());
        }
        EXPECT_EQ(victimBytes, lvtest::ReadFile(victim));
        struct stat info;
        ASSERT_EQ(::lstat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode)) << "the target is a file of its own, not a link";
        EXPECT_EQ(written, lvtest::ReadFile(target));
        EXPECT_FALSE(Exists(pending));
        EXPECT_FALSE(Exists(dir.File("nowhere.txt")));
    }
}

namespace {

// Runs `body` in a child process as a user the file modes hold for (nobody, uid and
// gid 65534, when the tests run as root, whom modes do not stop) and returns what
// the body answered: empty when all went as it expected, else what did not.
std::string RunUnprivileged(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(out[0]);
        std::string answer;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 ||
                                 ::setuid(65534) != 0 || ::geteuid() == 0))
            answer = "cannot drop root's privileges";
        else
            answer = body();
        (void)!::write(out[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string answer;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) answer.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " (the child ended abnormally)";
    return answer;
}

}  // namespace

// A folder the user may not write, holding a file the user may: no new file can be
// made beside it, so the file is written in place, by both roads (a hidden name of
// the writer's own, a given one); a write that fails there (a full disk) is still the
// write's failure, and a file the user may not write either is refused.
TEST(FileReplacer, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
    // Below /tmp, which every user may pass through (the test root is its owner's only).
    char pattern[] = "/tmp/lv-unwritable-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string writable = folder + "/writable.txt";
    const std::string readOnly = folder + "/read-only.txt";
    const std::string full = folder + "/full.txt";
    const std::string old = "the old content\n";
    for (const std::string& file : {writable, readOnly, full})
        ASSERT_TRUE(lvtest::WriteFile(file, old));
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    if (::geteuid() == 0) {
        for (const std::string& path : {folder, writable, readOnly, full})
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    const std::string answer = RunUnprivileged([&]() -> std::string {
        std::string faults;
        if (::access(folder.c_str(), W_OK) == 0) return "the folder is writable";
        const struct {
            const char* name;
            wxString tempPath;
        } roads[] = {{"own hidden name", wxString()},
                     {"given name", wxString::FromUTF8(folder + "/.pending-writable.txt")}};
        for (const auto& road : roads) {
            const std::string written = std::string("written by the ") + road.name + "\n";
            kvFileReplacer out(wxString::FromUTF8(writable), road.tempPath);
            if (!out.IsOk()) faults += std::string(road.name) + ": refused; ";
            out.Write(written.data(), written.size());
            if (!out.Commit()) faults += std::string(road.name) + ": not committed; ";
            if (lvtest::ReadFile(writable) != written)
                faults +=
                    std::string(road.name) + ": reads \"" + lvtest::ReadFile(writable) + "\"; ";
        }
        {
            kvFileReplacer out(wxString::FromUTF8(readOnly));
            if (out.IsOk()) faults += "a file the user may not write was opened; ";
            if (out.Commit()) faults += "a file the user may not write was committed; ";
        }
        {
            const std::string bytes = Pattern(3000);  // fits stdio's buffer: fails at the close
            FileSizeLimit limit(100);
            kvFileReplacer out(wxString::FromUTF8(full));
            if (!out.IsOk()) faults += "full disk: refused; ";
            out.Write(bytes.data(), bytes.size());
            if (out.Commit()) faults += "full disk: a failed close was committed; ";
        }
        return faults;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ("", answer);
    EXPECT_EQ("written by the given name\n", lvtest::ReadFile(writable));
    EXPECT_EQ(old, lvtest::ReadFile(readOnly));
    EXPECT_EQ((std::vector<std::string>{"full.txt", "read-only.txt", "writable.txt"}),
              FolderNames(folder));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
