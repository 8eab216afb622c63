// Running a shell command and reading what it prints: the outside readers of
// the tests' files (sqlite3, Debian's python3 with dbfread, gm, exiftool,
// ogrinfo, pdftoppm) run through these. Standard library only, so that every
// test binary links them, with or without wxWidgets.
//
// A path or an SQL text put into a command goes through ShellQuoted.
#ifndef TESTS_SUPPORT_COMMAND_OUTPUT_H
#define TESTS_SUPPORT_COMMAND_OUTPUT_H

#include <string>

namespace lvtest {

// What a command wrote to its standard output and how it ended.
struct CommandResult {
    // The exit code; -1 when the command could not be started or did not exit.
    int status = -1;
    std::string output;
};

// Runs `command` with /bin/sh and reads its standard output to the end.
CommandResult RunCommand(const std::string& command);

// The standard output of `command` ("" when it cannot be started).
std::string CommandOutput(const std::string& command);

// `text` as one word for the shell: in single quotes, each single quote
// written as '\''.
std::string ShellQuoted(const std::string& text);

// The rows of `sql` over the SQLite file at `path`, as the sqlite3 program
// prints them read-only ("|" between values, a line feed after each row),
// its error messages included.
std::string SqliteRows(const std::string& path, const std::string& sql);

// SqliteRows without the last line end: a single value as text.
std::string Sqlite(const std::string& path, const std::string& sql);

// The normalised total that `gm compare -metric rmse` reports between the
// pictures of two files (0: the same pixels, 1: as far apart as can be); -1
// when it cannot compare them.
double GmRmse(const std::string& first, const std::string& second);

// The format of each frame of the picture file at `path` as `gm identify`
// reads it from the content, with a space after each ("GIF GIF GIF "); ""
// when it cannot read the file. A frame of a file is named "path[n]" (from 0)
// to GmRmse.
std::string GmFrameFormats(const std::string& path);

// The rows of entry `id` in the XBase tables imageinfo, attrvalue, category and
// fulltext whose files begin with `prefix` ("<folder>/<name>_"), as python3 with
// dbfread reads them (deleted records are no rows): a line per row, its fields
// sorted by name and their values without the blanks around them, the rows of a
// table sorted, and "--" after each table. A status other than 0 when a table
// cannot be read.
CommandResult XbaseEntryRows(const std::string& prefix, long id);

}  // namespace lvtest

#endif  // TESTS_SUPPORT_COMMAND_OUTPUT_H
