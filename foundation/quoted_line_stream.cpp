// kvQuotedLineStream; see quoted_line_stream.h for the contract and invariants.
#include "foundation/quoted_line_stream.h"

#include "foundation/text_utils.h"

#include <string>

kvQuotedLineStream::kvQuotedLineStream(wxInputStream& source)
    : wxBufferedInputStream(source), m_quoteChar(0) {}

bool kvQuotedLineStream::ReadLine(wxString& line) {
    line.clear();
    std::string bytes;
    bool insideQuotes = false;
    const int quote = static_cast<unsigned char>(m_quoteChar);
    int byte;
    while ((byte = GetC()) != wxEOF) {
        if (byte == '\n' && !insideQuotes) {
            line = kvDecodeText(bytes.data(), bytes.size());
            return true;
        }
        if (m_quoteChar != 0 && byte == quote) insideQuotes = !insideQuotes;
        if (byte != '\r') bytes += static_cast<char>(byte);
    }
    line = kvDecodeText(bytes.data(), bytes.size());
    return !bytes.empty();
}
