// The meta-data map file ("metamap.csv"): the form in which the preferences
// dialog exports its list of meta-data maps and imports one.
//
// One line per map, LF-terminated, no header:
//   "<flag>","<description>","<custom field>"
// with the flag written 1 (ignore) or 0. Values are written with a
// backslash before every double quote and backslash, and line feeds and
// carriage returns as \n and \r, so that every value reads back unchanged.
//
// Reading: LF ends a line and CR is dropped; the text after the last LF is a
// line when it is not empty. Each line is split by SplitDelimitedLine
// (comma, double quote, backslash); only lines of exactly three fields count.
// A line's bytes are UTF-8, or Windows-1252 when they are not valid UTF-8
// (files made by older versions).
//
// Thread: GUI thread only (the maps are the dialog's).
//
// Invariants:
//  (1) The file is written as UTF-8, without a byte-order mark.
//  (2) Import merges: a line whose description matches a map (Find) replaces
//      that map's flag and custom field; any other line is appended. Maps the
//      file does not name stay.
//  (3) A line that is not three fields is reported with its number and
//      skipped; the lines after it are still read.
#ifndef APP_META_DATA_MAP_FILE_H
#define APP_META_DATA_MAP_FILE_H

#include <wx/string.h>

#include <vector>

class MetaDataMapList;

// A line that was not read as a map: its number (from 1) and its text.
struct InvalidMapLine {
    int number = 0;
    wxString text;
};

// Writes `maps` to `path`, replacing the file once the new one is whole. False
// with `error` set when the file cannot be created or written completely
// ("Unable to open '%s'" or "Unable to write '%s'"); an existing file is then
// left as it was.
bool WriteMetaDataMapFile(const wxString& path, const MetaDataMapList& maps, wxString& error);

// Merges the maps of the file at `path` into `maps` (invariant 2) and lists
// the lines it could not read in `invalid`. False with `error` set ("Unable
// to open '%s'") when the file cannot be read; `maps` is then unchanged.
bool ReadMetaDataMapFile(const wxString& path, MetaDataMapList& maps,
                         std::vector<InvalidMapLine>& invalid, wxString& error);

// The message for the invalid lines of `path`, one line each:
// "Invalid line '<text>' in '<path>' (line <n>)"; at most `limit` lines are
// listed, then how many more there are.
wxString DescribeInvalidMapLines(const std::vector<InvalidMapLine>& invalid, const wxString& path,
                                 size_t limit = 20);

#endif  // APP_META_DATA_MAP_FILE_H
