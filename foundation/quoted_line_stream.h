// kvQuotedLineStream: reads text one line at a time, keeping line breaks that stand
// inside quotes, so that a quoted multi-line value of a delimited file stays one line.
//
// It is a buffered filter over another input stream, which the caller keeps and
// releases. Splitting a line into fields and unquoting them is the caller's work:
// quotes are kept, doubled quotes are not collapsed.
//
// Thread: the caller's; one reader per file.
//
// Invariants:
//  (1) Only a failed read ends the stream: every byte value 00-FF is data.
//  (2) A line feed ends a line (and is not stored) unless it stands inside quotes,
//      where it is kept. Each quote byte toggles the inside-quotes state and is kept,
//      unless an escape byte stands before it: an escaped byte (the quote, or the
//      escape itself) is kept and toggles nothing. A line feed outside quotes ends
//      the line even after an escape, so a stray escape never joins two lines.
//  (3) A carriage return directly before a line feed is dropped wherever it stands,
//      inside quotes too, so that 0D 0A and 0A line ends read alike and a value
//      written in text mode (0A as 0D 0A) reads back as it was. Every other
//      carriage return is data and kept.
//  (4) Each line is decoded on its own: as UTF-8 when its bytes are valid UTF-8,
//      else as Windows-1252 (kvDecodeText), so no byte is lost.
//  (5) TellI() counts the bytes taken from the source, less those still buffered.
//  (6) With m_maxLineBytes set, a line ends after that many stored bytes; the next
//      read starts afresh, outside quotes. For previews, which must not
//      read a whole file that has no line break or an unbalanced quote.
//  (7) A UTF-8 byte-order mark (EF BB BF) that opens the stream is not part of
//      the first line: spreadsheet programs write one before their CSV text.
#ifndef FOUNDATION_QUOTED_LINE_STREAM_H
#define FOUNDATION_QUOTED_LINE_STREAM_H

#include <wx/stream.h>
#include <wx/string.h>

class kvQuotedLineStream : public wxBufferedInputStream {
public:
    // `source` is not owned and must outlive the reader.
    explicit kvQuotedLineStream(wxInputStream& source);

    // Empties `line` and reads the next line into it. True when a line was read (an
    // empty line ended by a line feed too, and a last line without one); false when
    // the stream ended before any byte of a line, a read error counting as the end.
    bool ReadLine(wxString& line);

    // The quote character, 0 for none (every line feed then ends a line). Set it
    // directly before the first read.
    char m_quoteChar;
    // The escape character, 0 for none. Set it directly before the first read.
    char m_escapeChar;
    // The most bytes one line may hold, 0 for no limit (invariant 6).
    size_t m_maxLineBytes;

private:
    bool m_atStart = true;  // no byte of the stream taken yet (invariant 7)
};

#endif  // FOUNDATION_QUOTED_LINE_STREAM_H
