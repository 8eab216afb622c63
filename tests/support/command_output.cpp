// Running shell commands for the tests. See command_output.h.
#include "command_output.h"

#include <cstdio>
#include <exception>
#include <string>
#include <sys/wait.h>

namespace lvtest {

// A failed popen returns the defaults, status -1 and no output. A command the shell cannot find
// still starts the shell, so it ends with the shell's 127, not -1.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Reading to end of file comes first: closing earlier could cut off a command that is still
    // writing.
    const int status = ::pclose(pipe);
    // A raw wait status packs exit code and signal together, so exit 1 must be unpacked to 1; a
    // shell killed by a signal gives -1.
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string CommandOutput(const std::string& command) {
    return RunCommand(command).output;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string SqliteRows(const std::string& path, const std::string& sql) {
    return CommandOutput("sqlite3 -readonly " + ShellQuoted(path) + " " + ShellQuoted(sql) +
                         " 2>&1");
}

std::string Sqlite(const std::string& path, const std::string& sql) {
    // No rows and a single empty value both come out as "".
    std::string out = SqliteRows(path, sql);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

double GmRmse(const std::string& first, const std::string& second) {
    const CommandResult result = RunCommand("gm compare -metric rmse " + ShellQuoted(first) + " " +
                                            ShellQuoted(second) + " 2>/dev/null");
    const std::string label = "Total:";
    const size_t at = result.output.find(label);
    // -1 lies outside the 0 to 1 range, so callers can tell failure from a perfect match.
    if (result.status != 0 || at == std::string::npos) return -1.0;
    try {
        // stod skips the blanks after the label and stops behind the number; it throws when there
        // is none.
        return std::stod(result.output.substr(at + label.size()));
    } catch (const std::exception&) {
        return -1.0;
    }
}

std::string GmFrameFormats(const std::string& path) {
    const CommandResult result =
        RunCommand("gm identify -format '%m ' " + ShellQuoted(path) + " 2>/dev/null");
    if (result.status != 0) return std::string();
    std::string formats;
    for (char c : result.output)
        if (c != '\n') formats += c;
    return formats;
}

CommandResult XbaseEntryRows(const std::string& prefix, long id) {
    // IMAGEID is compared as text, so id 42 is padded to 0000000042 first. Undecodable bytes raise
    // an error, which ends python with a nonzero status.
    static const char* const script =
        "import sys, dbfread\n"
        "prefix, wanted = sys.argv[1], '%010d' % int(sys.argv[2])\n"
        "for table in ('imageinfo', 'attrvalue', 'category', 'fulltext'):\n"
        "    t = dbfread.DBF(prefix + table + '.dbf', encoding='utf-8',\n"
        "                    char_decode_errors='strict')\n"
        "    rows = [sorted((k, str(v).strip()) for k, v in r.items())\n"
        "            for r in t if r['IMAGEID'].strip() == wanted]\n"
        "    for row in sorted(rows):\n"
        "        print(table, row)\n"
        "    print('--')\n";
    // The traceback joins the output, so check status before comparing rows.
    return RunCommand("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(prefix) +
                      " " + std::to_string(id) + " 2>&1");
}

}  // namespace lvtest
