/*
 * Loads a compressed container whole in the constructor and then answers lookups by index from
 * memory. The constructor reads the header, bounds the sizes it declares, inflates the rest of the
 * file into m_body and walks the entries to fill m_entries. Names and types are copied out, while
 * data stays in the body and is found by its offset. After loading, a wrong index is reported and
 * gives an empty result.
 */
#include "schemes/SchemeFileReader.h"

#include "base/File.h"
#include "core/ReportBug.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr char kMagic[] = "Scheme file 1.0";
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntryHeader = SchemeFileReader::EntryHeader;
constexpr std::uint64_t kMaxBody = SchemeFileReader::MaxBody;
constexpr std::uint64_t kMaxRatio = 1032;  // deflate expands at most this much

[[noreturn]] void Fail(const char* reason)
{
    throw CString(reason);
}

DWORD ReadU32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

CString Field(const BYTE* p)
{
    // A text that fills all 32 bytes has no NUL, so the search for one must stop at the field's
    // end.
    return CString(reinterpret_cast<const char*>(p), int(strnlen(reinterpret_cast<const char*>(p), 32)));
}

// Reads exactly count bytes or fails as corrupt.
void ReadAll(CFile& file, void* buffer, std::size_t count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    while (count > 0) {
        const UINT chunk = UINT(std::min<std::size_t>(count, 1u << 30));
        const UINT got = file.Read(out, chunk);
        // A read of nothing means the file has ended; without this test the loop would never
        // finish.
        if (got == 0)
            Fail("Scheme file corrupt");
        out += got;
        count -= got;
    }
}

void Inflate(const std::vector<BYTE>& stream, std::vector<BYTE>& body)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        Fail("Error initialising decompression for scheme file");
    z.next_in = const_cast<BYTE*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = body.data();
    z.avail_out = uInt(body.size());
    // One call must do it all: the output buffer has exactly the declared size, so a stream that
    // unpacks to more cannot reach Z_STREAM_END.
    const int result = inflate(&z, Z_FINISH);
    const uInt left = z.avail_out;
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        Fail("Error decompressing scheme file");
    // Room left over means that the stream held less than the header declared.
    if (left != 0)
        Fail("Scheme file corrupt");
}

}  // namespace

SchemeFileReader::SchemeFileReader(LPCTSTR path)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            Fail("Error loading scheme file");
        BYTE header[kHeaderSize];
        if (file.Read(header, 16) < 16)
            Fail("Scheme file corrupt");
        // The mark has 15 characters, so comparing 16 also requires the NUL after them.
        if (std::strncmp(reinterpret_cast<const char*>(header), kMagic, 16) != 0)
            Fail("Not a valid scheme file");
        ReadAll(file, header + 16, 8);
        const DWORD count = ReadU32(header + 16);
        const DWORD size = ReadU32(header + 20);
        const ULONGLONG fileLength = file.GetLength();
        const std::uint64_t packed = fileLength > kHeaderSize ? fileLength - kHeaderSize : 0;
        // These limits come before the buffers are allocated from the declared numbers. With 1000
        // packed bytes, the body may be at most 1000 * 1032 + 4096 = 1036096 bytes; three entries
        // need at least 3 * 68 = 204. The count is widened first so that the product cannot wrap.
        if (size > kMaxBody || packed > kMaxBody || size > packed * kMaxRatio + 4096
            || std::uint64_t(count) * kEntryHeader > size)
            Fail("Scheme file corrupt");

        std::vector<BYTE> stream(packed);
        ReadAll(file, stream.data(), stream.size());
        m_body.resize(size);
        Inflate(stream, m_body);

        m_entries.reserve(count);
        std::uint64_t p = 0;
        for (DWORD i = 0; i < count; ++i) {
            if (p + kEntryHeader >= size)
                Fail("Scheme file corrupt");
            const BYTE* at = m_body.data() + p;
            const DWORD length = ReadU32(at + 64);
            // The sum is made in 64 bits, so a length near 4 GB cannot wrap round and pass.
            if (p + kEntryHeader + length > size)
                Fail("Scheme file corrupt");
            m_entries.push_back({Field(at), Field(at + 32), std::size_t(p + kEntryHeader), length});
            p += kEntryHeader + length;
        }
        // The entries must fill the body exactly; bytes after the last one are damage too.
        if (p != size)
            Fail("Scheme file corrupt");
    } catch (CFileException* e) {
        // The exception arrives as a pointer that the catcher must release. The CString reasons
        // thrown above match neither handler and pass straight through.
        e->Delete();
        Fail("Error loading scheme file");
    } catch (const std::bad_alloc&) {
        Fail("Error loading scheme file");
    }
}

bool SchemeFileReader::Check(int index) const
{
    if (index >= 0 && index < GetCount())
        return true;
    ReportBug(__FILE__, __LINE__);
    return false;
}

CString SchemeFileReader::GetName(int index) const
{
    return Check(index) ? m_entries[index].name : CString();
}

CString SchemeFileReader::GetType(int index) const
{
    return Check(index) ? m_entries[index].type : CString();
}

DWORD SchemeFileReader::GetLength(int index) const
{
    return Check(index) ? m_entries[index].length : 0;
}

const BYTE* SchemeFileReader::GetData(int index) const
{
    return Check(index) ? m_body.data() + m_entries[index].offset : nullptr;
}
