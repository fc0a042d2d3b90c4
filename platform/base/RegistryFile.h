// The text form of the registry, one file per root:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Orvanne\Kestrin\Misc]
//   "Name"="text"            string (REG_SZ with its terminating zero); \\ and \" escaped
//   "Count"=dword:0000002a   32-bit value
//   "Blob"=hex:01,02,ff      binary
//   "Other"=hex(7):41,00     any other type, and strings that a quoted form cannot hold
//   @="default value"        the unnamed value
//
// Text is code page 1252 bytes, written as they are. Keys are written depth
// first in name order, values in the order they were first set, so the same
// tree always gives the same bytes.
#pragma once

#include "base/RegistryKey.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class RegistryFile {
public:
    static constexpr int RootCount = 3;  // classes root, current user, local machine
    static constexpr std::size_t MaxKeyNameLength = 255;
    static constexpr std::size_t MaxValueNameLength = 16383;
    static constexpr std::size_t MaxDataSize = 1 << 20;
    static constexpr std::size_t MaxDepth = 64;  // key levels below a root
    static constexpr std::size_t MaxFileSize = 64u << 20;

    static const char* const Header;

    static const char* RootName(int root);
    // Root index of a root name (any case), or -1.
    static int RootFromName(std::string_view name);

    static bool IsValidKeyName(std::string_view name);
    static bool IsValidValueName(std::string_view name);

    struct Options {
        int onlyRoot = -1;           // keys of any other root are errors
        bool requireHeader = true;
        bool bangLines = false;      // lines starting with "!" are accepted ...
        bool stopAtBang = false;     // ... and end the text when this is set
    };
    struct Error {
        int line;
        std::string reason;
    };
    struct Result {
        std::array<std::shared_ptr<RegistryKey>, RootCount> roots;
        std::vector<Error> errors;  // every bad line is skipped and listed
    };
    static Result Parse(std::string_view text, const Options& options);

    static std::string Format(int root, const RegistryKey& tree);
};
