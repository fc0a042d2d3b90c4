// Appends a payload to a copy of the setup program: each file compressed by itself (its 4-byte
// size, then a zlib stream), then the directory. It refuses what the reader would refuse, and
// the tests use it to build good payloads that they then damage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PayloadWriter {
public:
    struct File {
        std::string name;
        std::string folder;  // "\"-separated, empty for the installation folder
        std::string data;
    };

    // The program image the payload follows.
    explicit PayloadWriter(std::string program) : m_out(std::move(program)) {}

    // Compresses and appends one file; false (with Error()) for a name the reader would refuse.
    bool Add(const File& file);
    // The whole installer: program, files, directory. False when the directory would be
    // refused (too long, too many files).
    bool Finish(std::string& installer);
    const std::string& Error() const { return m_error; }

    // A zlib stream of data, preceded by its 4-byte little-endian size.
    static std::string Compress(const std::string& data);

private:
    std::string m_out;
    std::string m_list;
    std::size_t m_count = 0;
    uint64_t m_base = 0;
    bool m_started = false;
    std::string m_error;
};
