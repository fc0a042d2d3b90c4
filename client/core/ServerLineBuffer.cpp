/*
 * Cuts the received bytes into lines inside one fixed buffer. The caller reads into Space, passes
 * the count to Received, and calls Finish when the connection ends; an unfinished line waits at
 * the front in between.
 */
#include "core/ServerLineBuffer.h"

#include <cstring>

void ServerLineBuffer::Add(const char* text, int length, std::vector<CString>& lines)
{
    length = int(strnlen(text, std::size_t(length)));
    if (length > 0)
        lines.emplace_back(text, length);
}

BOOL ServerLineBuffer::Received(int count, std::vector<CString>& lines)
{
    int start = 0;
    // The bytes kept from earlier reads hold no line feed, so only new ones are searched.
    int scan = m_fill;
    m_fill += count;
    for (;;) {
        const void* found = std::memchr(m_bytes + scan, '\n', std::size_t(m_fill - scan));
        if (found == nullptr)
            break;
        const int end = int(static_cast<const char*>(found) - m_bytes);
        if (m_skipping) {
            // This line feed ends the skipped line; its tail is dropped.
            m_skipping = false;
        } else {
            int length = end - start;
            if (length > 0 && m_bytes[end - 1] == '\r')
                --length;
            Add(m_bytes + start, length, lines);
        }
        start = scan = end + 1;
    }
    // One move per read, not one per line.
    if (start > 0) {
        std::memmove(m_bytes, m_bytes + start, std::size_t(m_fill - start));
        m_fill -= start;
    }
    if (m_fill < Size)
        return FALSE;
    const BOOL began = !m_skipping;
    if (began)
        lines.emplace_back(SkippedMark);
    m_skipping = true;
    // Emptying the full buffer makes room again. While m_skipping stays set, further full buffers
    // add no second mark.
    m_fill = 0;
    return began;
}

void ServerLineBuffer::Finish(std::vector<CString>& lines)
{
    if (m_fill > 0 && !m_skipping) {
        int length = m_fill;
        if (m_bytes[length - 1] == '\r')
            --length;
        Add(m_bytes, length, lines);
    }
    m_fill = 0;
    m_skipping = false;
}
