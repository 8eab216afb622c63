// Making a file under a name fixed in advance beside the files the program keeps: the
// hidden names a file is written under before it is renamed into place, a table's
// packed copy, a journal's first form. Anyone who may write the folder knows such a
// name and may have put a link or a file of his own there before the write.
//
// Plain POSIX without the toolkit, so that the XBase engine, which links nothing of
// ours, makes its files through the same step as the writers above it.
//
// Invariant: what is written through the descriptor goes into a file this call made
// under `path`; never through a symbolic link, and never into a file found there.
#ifndef FOUNDATION_FRESH_FILE_H
#define FOUNDATION_FRESH_FILE_H

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Frees the name `path` and creates it anew. Whatever is there goes first (a leftover
// of a run killed before its rename, a file or link planted there; unlink removes a
// link itself, never what it names); the name is then created exclusively and without
// following a link (O_CREAT | O_EXCL | O_NOFOLLOW), opened with `access` (O_WRONLY or
// O_RDWR) and close-on-exec, mode 0666 before the umask. Returns the descriptor, or -1
// with errno set when the name cannot be freed (a folder, a folder the user may not
// write) or is taken again before it is created.
inline int kvCreateFreshFile(const char* path, int access) {
    if (::unlink(path) != 0 && errno != ENOENT) return -1;
    return ::open(path, access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

#endif  // FOUNDATION_FRESH_FILE_H
