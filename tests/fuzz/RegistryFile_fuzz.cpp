// Settings files as anyone may have edited or damaged them, through the parser
// with the options of the settings store (one root) and of an import (no
// header, "!" lines). Nothing may crash or leak; every bad line is skipped, and
// what was read, written out and read again is the same tree, written out the
// same bytes.
// Label: platform
#include "base/RegistryFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool SameTree(const RegistryKey& a, const RegistryKey& b)
{
    if (a.Name() != b.Name() || a.Values().size() != b.Values().size() || a.SubKeys().size() != b.SubKeys().size())
        return false;
    for (std::size_t i = 0; i < a.Values().size(); ++i) {
        const RegistryValue& x = a.Values()[i];
        const RegistryValue& y = b.Values()[i];
        if (x.name != y.name || x.type != y.type || x.data != y.data)
            return false;
    }
    for (std::size_t i = 0; i < a.SubKeys().size(); ++i) {
        if (!SameTree(*a.SubKeys()[i], *b.SubKeys()[i]))
            return false;
    }
    return true;
}

}  // namespace

// First byte: 0 to 3 the store's options for that root (3: any root); above,
// an import, stopping at a "!" line when odd.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    RegistryFile::Options options;
    if (data[0] < RegistryFile::RootCount) {
        options.onlyRoot = data[0];
    } else if (data[0] > RegistryFile::RootCount) {
        options.requireHeader = false;
        options.bangLines = true;
        options.stopAtBang = data[0] & 1;
    }
    const RegistryFile::Result parsed =
        RegistryFile::Parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), options);
    for (int root = 0; root < RegistryFile::RootCount; ++root) {
        const std::string text = RegistryFile::Format(root, *parsed.roots[root]);
        RegistryFile::Options store;
        store.onlyRoot = root;
        const RegistryFile::Result again = RegistryFile::Parse(text, store);
        if (!again.errors.empty() || !SameTree(*parsed.roots[root], *again.roots[root])
            || RegistryFile::Format(root, *again.roots[root]) != text)
            std::abort();
    }
    return 0;
}
