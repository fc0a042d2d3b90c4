/*
 * Moves one payload entry at a time from the installer's file to its place below the installation
 * folder. ReadPayloadFile fills m_buffer with the compressed bytes; InflatePayloadFile has to
 * follow it for the same entry and streams them through zlib into a FileReplacement, committed
 * once size and stream end agree. Inflating leaves the buffer as it was, so a failed attempt can
 * be repeated without another read.
 */
#include "PayloadFiles.h"

#include "PayloadDirectory.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/FileReplacement.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

// Bounds the memory for output, however large the inflated file is.
constexpr std::size_t kChunk = 256 * 1024;
const char* const kPrograms[] = {"kestrin", "kestrin-uninstall"};

}  // namespace

bool PayloadFiles::IsProgram(const std::string& name)
{
    // The bare name is compared, exactly and without its folder, so a "kestrin" in a sub-folder
    // counts as a program too.
    for (const char* program : kPrograms)
        if (name == program)
            return true;
    return false;
}

bool PayloadFiles::Fail(std::string reason)
{
    m_error = std::move(reason);
    return false;
}

bool PayloadFiles::ReadPayloadFile(const PayloadEntry& entry)
{
    // Emptied before the open, so that after a failed open InflatePayloadFile finds no bytes and
    // refuses.
    m_buffer = {};
    CFile file;
    CFileException error;
    if (!file.Open(m_programPath.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error))
        return Fail("cannot open " + m_programPath);
    try {
        // The size is tested first, which keeps the subtraction in the second test from wrapping.
        if (entry.size > file.GetLength() || entry.offset > file.GetLength() - entry.size)
            return Fail(entry.name + " lies past the end of the file");
        m_buffer.resize(std::size_t(entry.size));
        file.Seek(LONGLONG(entry.offset), CFile::begin);
        // Read in pieces: one read takes at most a UINT.
        for (std::size_t done = 0; done < m_buffer.size();) {
            const UINT want = UINT(std::min<std::size_t>(m_buffer.size() - done, 1u << 30));
            const UINT got = file.Read(m_buffer.data() + done, want);
            // A read of nothing means the file ended early; without this test the loop would not
            // end.
            if (got == 0)
                return Fail("cannot read " + entry.name);
            done += got;
        }
    } catch (CFileException* e) {
        e->Delete();
        return Fail("cannot read " + entry.name);
    } catch (const std::bad_alloc&) {
        return Fail("no memory for " + entry.name);
    }
    return true;
}

bool PayloadFiles::OpenFolder(const PayloadEntry& entry, const FolderHandle& installation, FolderHandle& folder,
                              bool create)
{
    const FolderHandle* at = &installation;
    // For "Tutorial\IRC" the first part is opened below the installation folder and the second
    // below the first. The child is open before the handle of its parent is replaced.
    for (const std::string& part : PayloadDirectory::FolderParts(entry.folder)) {
        FolderHandle next;
        if (!PayloadDirectory::IsPlainName(part) || !next.OpenSub(*at, part, create))
            return false;
        folder = std::move(next);
        at = &folder;
    }
    return at != &installation;
}

bool PayloadFiles::InflatePayloadFile(const PayloadEntry& entry, const FolderHandle& installation)
{
    if (!PayloadDirectory::IsPlainName(entry.name) || !PayloadDirectory::IsPlainFolder(entry.folder))
        return Fail("\"" + entry.name + "\" is not a plain name");
    if (m_buffer.size() != entry.size || m_buffer.size() <= 4)
        return Fail(entry.name + " has not been read");
    // The size is stored low byte first, so the loop runs from the last byte down: 10 27 00 00 in
    // hex gives 0x2710, or 10000.
    uint32_t expected = 0;
    for (int i = 3; i >= 0; --i)
        expected = expected << 8 | m_buffer[std::size_t(i)];
    // An entry of 100 bytes has 96 bytes of stream and can claim 96 * 1032 = 99072 bytes at most.
    if (uint64_t(expected) > PayloadDirectory::kMaxRatio * (m_buffer.size() - 4))
        return Fail(entry.name + " claims more bytes than its stream can hold");

    FolderHandle sub;
    const bool inSub = !entry.folder.empty();
    if (inSub && !OpenFolder(entry, installation, sub, true))
        return Fail("cannot open the folder " + entry.folder);
    const int folderFd = inSub ? sub.Fd() : installation.Fd();

    FileReplacement out;
    if (!out.BeginAt(folderFd, entry.name, IsProgram(entry.name) ? 0755 : 0644, FALSE))
        return Fail("cannot create " + entry.name + ": " + std::strerror(out.GetErrno()));

    z_stream stream{};
    stream.next_in = m_buffer.data() + 4;
    stream.avail_in = uInt(m_buffer.size() - 4);
    if (inflateInit(&stream) != Z_OK)
        return Fail("cannot start inflating " + entry.name);
    std::vector<unsigned char> chunk(kChunk);
    int result = Z_OK;
    bool written = true;
    while (result == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = uInt(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Tested before the write, so no more than the claimed size reaches the disk.
        if (stream.total_out > expected) {
            result = Z_DATA_ERROR;
            break;
        }
        if (produced > 0 && !out.Write(chunk.data(), produced)) {
            written = false;
            break;
        }
        // No progress with input left or gone: the stream is cut short.
        if (result == Z_OK && produced == 0 && stream.avail_in == 0)
            result = Z_BUF_ERROR;
    }
    // The stream must reach its end, where zlib has also compared its checksum, give exactly the
    // claimed size and leave no input over.
    const bool whole = result == Z_STREAM_END && stream.total_out == expected && stream.avail_in == 0;
    inflateEnd(&stream);
    // Asked before whole, since a failed write can also leave the stream unfinished and would be
    // reported as damage.
    if (!written)
        return Fail("cannot write " + entry.name + ": " + std::strerror(out.GetErrno()));
    if (!whole)
        return Fail(entry.name + " is damaged");
    if (!out.Commit())
        return Fail("cannot write " + entry.name + ": " + std::strerror(out.GetErrno()));
    return true;
}

void PayloadFiles::RemoveLeftovers(const PayloadEntry& entry, const FolderHandle& installation)
{
    // Folders are not created here: where one is missing there is nothing to remove.
    FolderHandle sub;
    if (!entry.folder.empty() && !OpenFolder(entry, installation, sub, false))
        return;
    FileReplacement::RemoveLeftoversAt(entry.folder.empty() ? installation.Fd() : sub.Fd(), entry.name);
}
