/*
 * Cuts a byte stream into lines and pulls telnet WILL and DO requests out of it. Bytes are
 * appended to a buffer that outlives each call, a scan position and a line-end flag carry the
 * state between reads, and the outer loop starts over after each line found.
 */
#include "dcc/DCCChatLines.h"

namespace {

constexpr unsigned char kIAC = 255, kWILL = 251, kWONT = 252, kDO = 253, kDONT = 254;

}  // namespace

bool DCCChatLines::Add(std::string_view data, std::vector<CString>& lines, std::string& reply)
{
    m_buffer.append(data.substr(0, std::size_t(Room())));
    for (;;) {
        if (!m_buffer.empty() && m_scanned == 0) {
            // Handled before the scan, so a CR LF split over two reads still ends one line.
            if (m_buffer[0] == '\n' && m_afterLineEnd) {
                m_buffer.erase(0, 1);
                m_afterLineEnd = false;
                continue;
            }
            m_afterLineEnd = false;
        }
        // The scan goes on where the last read left it, so that a request cut by a read is
        // read as the whole stream would be.
        std::size_t i = m_scanned;
        bool ended = false;
        while (i < m_buffer.size()) {
            const auto byte = static_cast<unsigned char>(m_buffer[i]);
            if (byte == kIAC) {
                // The command byte has not arrived; stopping here keeps i on the IAC for the next
                // call.
                if (i + 1 >= m_buffer.size())
                    break;
                const auto command = static_cast<unsigned char>(m_buffer[i + 1]);
                if (command == kWILL || command == kDO) {
                    if (i + 2 >= m_buffer.size())
                        break;
                    reply += char(kIAC);
                    reply += char(command == kWILL ? kDONT : kWONT);
                    reply += m_buffer[i + 2];
                    // i stays put, since the next byte has moved into its place.
                    m_buffer.erase(i, 3);
                    continue;
                }
            }
            if (byte == '\r' || byte == '\n') {
                lines.emplace_back(std::string_view(m_buffer).substr(0, i));
                m_buffer.erase(0, i + 1);
                m_afterLineEnd = true;
                ended = true;
                break;
            }
            ++i;
        }
        m_scanned = ended ? 0 : i;
        if (!ended)
            break;
    }
    return int(m_buffer.size()) < Capacity;
}
