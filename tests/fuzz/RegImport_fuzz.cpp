// Settings files for the installer as anyone may have damaged them, imported into a scratch
// store (first byte odd: stopping at "!" lines). Nothing may crash or leak.
// Label: installer
#include "RegImport.h"

#include "base/RegistryStore.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct Scratch {
    Scratch()
    {
        // Memory-backed where the system has it: every import is flushed to disk.
        folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        folder += "/kestrin-regimport-fuzz.XXXXXX";
        setenv("KESTRIN_CONFIG_DIR", mkdtemp(folder.data()), 1);
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::string folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scratch scratch;
    const std::string& folder = scratch.folder;
    if (size < 1)
        return 0;
    RegImport import;
    import.ImportText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), data[0] & 1);
    // Each input starts from an empty store, so that no run pays for what earlier runs wrote.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    RegistryStore::ResetForTests();
    return 0;
}
