// kvQuotedLineStream; see quoted_line_stream.h for the contract and invariants.
#include "foundation/quoted_line_stream.h"

#include "foundation/text_utils.h"

#include <string>

kvQuotedLineStream::kvQuotedLineStream(wxInputStream& source)
    : wxBufferedInputStream(source), m_quoteChar(0), m_escapeChar(0), m_maxLineBytes(0) {}

bool kvQuotedLineStream::ReadLine(wxString& line) {
    line.clear();
    std::string bytes;
    bool insideQuotes = false;
    bool escaped = false;
    // GetC answers 0 to 255, so a quote or escape byte above 127 has to be compared as unsigned.
    const int quote = static_cast<unsigned char>(m_quoteChar);
    const int escape = static_cast<unsigned char>(m_escapeChar);
    int byte;
    while ((byte = GetC()) != wxEOF) {
        if (byte == '\n' && !insideQuotes) {
            m_atStart = false;
            line = kvDecodeText(bytes.data(), bytes.size());
            return true;
        }
        // CR LF is the text-mode line end: the CR goes, a CR of the data stays.
        if (byte == '\r' && Peek() == '\n') continue;
        // A dropped CR never gets this far, so an escape before CR LF inside quotes still covers
        // the LF.
        if (escaped) {
            escaped = false;
        } else if (m_escapeChar != 0 && byte == escape) {
            escaped = true;
        } else if (m_quoteChar != 0 && byte == quote) {
            insideQuotes = !insideQuotes;
        }
        bytes += static_cast<char>(byte);
        // The mark is dropped before the limit test and does not count towards it. A first line
        // that a line feed ends before its third byte has cleared m_atStart above, so later bytes
        // are not taken for a mark.
        if (m_atStart && bytes.size() == 3) {
            m_atStart = false;
            if (bytes == "\xEF\xBB\xBF") {
                bytes.clear();
                continue;
            }
        }
        if (m_maxLineBytes != 0 && bytes.size() >= m_maxLineBytes) {
            line = kvDecodeText(bytes.data(), bytes.size());
            return true;
        }
    }
    m_atStart = false;
    line = kvDecodeText(bytes.data(), bytes.size());
    // A text that ends in a line feed gives no extra empty line.
    return !bytes.empty();
}
