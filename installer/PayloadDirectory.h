// The directory at the end of the installer's own file:
//
//   <base offset> \t ( <name> \t <sub-folder> \t <compressed size> \t )* \t <D> end
//
// D is the length of the text from the base offset through "end" without D's own digits.
// The payload is outside input: every field is checked before anything is read through it.
#pragma once

#include "PayloadEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PayloadDirectory {
public:
    static constexpr std::size_t kMaxText = 2047;   // the whole directory text
    static constexpr std::size_t kMaxEntries = 256; // the entry table
    static constexpr std::size_t kMaxName = 39;     // a name or a sub-folder
    // zlib never inflates one byte of stream to more than 1032 bytes.
    static constexpr uint64_t kMaxRatio = 1032;

    // Reads the directory of the file at that path; false with Error() set when the file
    // cannot be read or its directory is refused.
    bool Read(const std::string& path);
    // Parses the directory from tail, the last bytes (up to kMaxText) of a file of fileSize bytes.
    bool Parse(std::string_view tail, uint64_t fileSize);

    const std::vector<PayloadEntry>& Entries() const { return m_entries; }
    // The sum of the compressed sizes.
    uint64_t TotalSize() const;
    const std::string& Error() const { return m_error; }

    // A name the installer will make a file or folder of: 1 to 39 bytes, not "." or "..", no
    // separator, drive colon or control byte.
    static bool IsPlainName(std::string_view name);
    // A sub-folder: empty, or plain names joined by "\" (39 bytes at most in all).
    static bool IsPlainFolder(std::string_view folder);
    static std::vector<std::string> FolderParts(std::string_view folder);

private:
    bool Fail(std::string reason);

    std::vector<PayloadEntry> m_entries;
    std::string m_error;
};
