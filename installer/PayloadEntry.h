// One file of the installer's payload, as its directory describes it.
#pragma once

#include <cstdint>
#include <string>

struct PayloadEntry {
    std::string name;    // a plain file name
    std::string folder;  // sub-folder parts separated by "\", empty for the installation folder
    uint64_t size = 0;   // the 4-byte uncompressed size plus the zlib stream
    uint64_t offset = 0; // from the start of the installer's file
};
