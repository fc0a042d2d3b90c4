/*
 * Gathers entries in memory and writes them out as one compressed container. AddEntry appends a
 * 68-byte header and the data to m_body, and Close writes the mark, the numbers and the deflated
 * body. Commit comes last and runs only if each write succeeded.
 */
#include "schemes/SchemeFileWriter.h"

#include "base/FileSystem.h"
#include "core/ReportBug.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

// The 16 bytes include the closing NUL, and sizeof writes it too.
constexpr char kMagic[16] = "Scheme file 1.0";
constexpr int kFieldSize = 32;

void PutU32(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

void PutField(BYTE* p, const CString& text)
{
    if (text.GetLength() > kFieldSize)
        ReportBug(__FILE__, __LINE__);
    // The rest of the field is already zero, because AddEntry's resize clears the new bytes. A
    // text of 32 characters leaves no NUL.
    std::memcpy(p, text.c_str(), std::min(text.GetLength(), kFieldSize));
}

std::vector<BYTE> Deflate(const std::vector<BYTE>& body)
{
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        throw CString("Error initialising scheme file compression");
    // deflateBound gives the largest size the result can have, so a single call with Z_FINISH has
    // enough room.
    std::vector<BYTE> out(deflateBound(&z, uLong(body.size())));
    z.next_in = const_cast<BYTE*>(body.data());
    z.avail_in = uInt(body.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw CString("Error compressing scheme file");
    return out;
}

}  // namespace

SchemeFileWriter::SchemeFileWriter(LPCTSTR path, int entryCount) : m_declared(entryCount)
{
    if (!m_file.Begin(path))
        throw CString("Failed to create scheme file");
    m_open = true;
}

void SchemeFileWriter::AddEntry(const CString& name, const CString& type, DWORD length, const void* data)
{
    try {
        const std::size_t at = m_body.size();
        // The resize may move the buffer, so the pointer is taken after it. Ten bytes of data add
        // 78: name at 0, type at 32, length at 64, data at 68.
        m_body.resize(at + 68 + length);
        BYTE* p = m_body.data() + at;
        PutField(p, name);
        PutField(p + 32, type);
        PutU32(p + 64, length);
        if (length > 0)
            std::memcpy(p + 68, data, length);
        ++m_added;
    } catch (const std::bad_alloc&) {
        throw CString("Error writing scheme file");
    }
}

void SchemeFileWriter::Close()
{
    if (!m_open)
        return;
    if (m_added != m_declared)
        ReportBug(__FILE__, __LINE__);
    try {
        BYTE numbers[8];
        PutU32(numbers, DWORD(m_added > 0 ? m_added : m_declared));
        bool written = m_file.Write(kMagic, sizeof kMagic) != FALSE;
        if (m_added > 0) {
            const std::vector<BYTE> packed = Deflate(m_body);
            // Only the unpacked size is stored; the reader works out the packed size from the
            // file's length.
            PutU32(numbers + 4, DWORD(m_body.size()));
            written = written && m_file.Write(numbers, sizeof numbers) && m_file.Write(packed.data(), packed.size());
        } else {
            written = written && m_file.Write(numbers, 4);
        }
        // Closed is set before Commit, so calling Close again after a failed commit returns at
        // once.
        m_open = false;
        m_body.clear();
        if (!written || !m_file.Commit())
            throw CString("Error writing scheme file");
    } catch (const std::bad_alloc&) {
        m_open = false;
        m_file.Abandon();
        throw CString("Error writing scheme file");
    }
}
