/*
 * Finds the payload's table of contents by working backwards from the file's last bytes. Read
 * fetches at most kMaxText bytes from the end and gives them to Parse with the full file size.
 * Parse takes the length from the trailer, uses it to find where the text begins, then walks the
 * fields forward and adds up sizes to get offsets. Entries gather in a local list and are stored
 * once the whole text has passed, so a refusal leaves Entries() empty and Error() set.
 */
#include "PayloadDirectory.h"

#include "base/File.h"
#include "base/FileException.h"

#include <algorithm>

namespace {

// A decimal field: digits only, at least one, and small enough that sums of them cannot wrap.
bool ParseNumber(std::string_view field, uint64_t& value)
{
    // Fifteen digits keep a value under 10^15, so a base and 256 sizes together stay below 2^58.
    if (field.empty() || field.size() > 15)
        return false;
    value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    return true;
}

}  // namespace

bool PayloadDirectory::IsPlainName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxName || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 name would be negative and count as control
        // bytes; as unsigned they pass.
        const unsigned char b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

bool PayloadDirectory::IsPlainFolder(std::string_view folder)
{
    if (folder.size() > kMaxName)
        return false;
    if (folder.empty())
        return true;
    // A leading, trailing or doubled backslash yields an empty part, which IsPlainName refuses.
    for (const std::string& part : FolderParts(folder))
        if (!IsPlainName(part))
            return false;
    return true;
}

std::vector<std::string> PayloadDirectory::FolderParts(std::string_view folder)
{
    std::vector<std::string> parts;
    if (folder.empty())
        return parts;
    // "Tutorial\IRC" is cut at 8, giving "Tutorial", and the search goes on at 9 for "IRC".
    for (std::size_t start = 0;;) {
        const std::size_t cut = folder.find('\\', start);
        parts.emplace_back(folder.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos)
            return parts;
        start = cut + 1;
    }
}

uint64_t PayloadDirectory::TotalSize() const
{
    uint64_t total = 0;
    for (const PayloadEntry& entry : m_entries)
        total += entry.size;
    return total;
}

bool PayloadDirectory::Fail(std::string reason)
{
    m_entries.clear();
    m_error = std::move(reason);
    return false;
}

bool PayloadDirectory::Read(const std::string& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error))
        return Fail("cannot open " + path);
    try {
        const uint64_t size = file.GetLength();
        const uint64_t take = std::min<uint64_t>(size, kMaxText);
        std::string tail(std::size_t(take), '\0');
        // A file shorter than kMaxText is read whole, from offset 0.
        file.Seek(LONGLONG(size - take), CFile::begin);
        if (file.Read(tail.data(), UINT(take)) != take)
            return Fail("cannot read the end of " + path);
        return Parse(tail, size);
    } catch (CFileException* e) {
        e->Delete();
        return Fail("cannot read " + path);
    }
}

bool PayloadDirectory::Parse(std::string_view tail, uint64_t fileSize)
{
    m_entries.clear();
    m_error.clear();
    if (tail.size() < 10 || tail.size() > fileSize)
        return Fail("the file is too short for a directory");
    if (tail.substr(tail.size() - 3) != "end")
        return Fail("the file does not end in \"end\"");
    // The tab before D lies among the 7 bytes before "end"; without one there is no directory.
    std::size_t tab = std::string_view::npos;
    // With a tail of 10 bytes, i wraps below 0 after the last step, but i + 10 then wraps to 9 and
    // ends the loop.
    for (std::size_t i = tail.size() - 4; i + 10 >= tail.size(); --i)
        if (tail[i] == '\t') {
            tab = i;
            break;
        }
    if (tab == std::string_view::npos)
        return Fail("no tab before the directory's length");
    uint64_t d = 0;
    const std::string_view digits = tail.substr(tab + 1, tail.size() - 3 - tab - 1);
    if (!ParseNumber(digits, d))
        return Fail("the directory's length is not a number");
    // For "5000\ta.txt\t\t20\t\t19end" the text before D is 16 bytes, so D is 16 + 3 = 19 and its
    // two digits bring the length to 21.
    const uint64_t length = d + digits.size();
    if (length > kMaxText || length > tail.size())
        return Fail("the directory is longer than 2047 bytes");
    const std::string_view text = tail.substr(tail.size() - std::size_t(length));
    // A D under 4 does not reach back to this tab and closing wraps, but text then holds no tab
    // and the first field fails.
    const std::size_t closing = tab - (tail.size() - std::size_t(length));  // the tab before D, in text
    const uint64_t directoryStart = fileSize - length;

    std::size_t pos = 0;
    // The next field, up to its tab; false when no tab follows before the trailer.
    auto field = [&](std::string_view& out) {
        const std::size_t end = text.find('\t', pos);
        if (end == std::string_view::npos || end > closing)
            return false;
        out = text.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    std::string_view baseField;
    uint64_t running = 0;
    if (!field(baseField) || !ParseNumber(baseField, running))
        return Fail("the base offset is not a number");
    if (running > directoryStart)
        return Fail("the first file starts after the directory");
    std::vector<PayloadEntry> entries;
    for (;;) {
        // An empty name ends the list, and its tab must be the very one before D.
        if (pos < text.size() && text[pos] == '\t') {
            if (pos != closing)
                return Fail("text follows the end of the list");
            break;
        }
        std::string_view name, folder, sizeField;
        if (!field(name) || !field(folder) || !field(sizeField))
            return Fail("the list is not closed by an empty field");
        if (entries.size() == kMaxEntries)
            return Fail("more files than the entry table holds");
        if (!IsPlainName(name))
            return Fail("a file name is not a plain name of at most 39 characters");
        if (!IsPlainFolder(folder))
            return Fail("a sub-folder is not plain or is longer than 39 characters");
        uint64_t size = 0;
        // Four bytes are the stored uncompressed size, so a stream needs at least one more.
        if (!ParseNumber(sizeField, size) || size <= 4)
            return Fail("a compressed size is not a number over 4");
        // running never passes directoryStart, so the subtraction cannot wrap.
        if (size > directoryStart - running)
            return Fail("a file runs into the directory or past the end");
        // Files lie back to back: with base 5000 and a first size of 20, the second starts at
        // 5020.
        entries.push_back({std::string(name), std::string(folder), size, running});
        running += size;
    }
    m_entries = std::move(entries);
    return true;
}
