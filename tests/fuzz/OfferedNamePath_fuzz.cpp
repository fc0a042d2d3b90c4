// Label: dcc
// A file name another user offers, made into the path a receive writes: every name that is not
// refused lies directly in the rule's folder, as a file of its own name, whatever bytes it holds.
//
// Input: the offered name.
#include "base/Path.h"
#include "dcc/DCCControl.h"
#include "dcc/OfferedName.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString offered(reinterpret_cast<const char*>(data), int(size));
    const CString name = OfferedName::Cut(offered);
    if (!OfferedName::Problem(name).IsEmpty())
        return 0;
    static const char* const folders[] = {"/kestrin-fuzz/downloads", "/kestrin-fuzz/downloads/", "\\kestrin-fuzz\\dl\\",
                                          "c:\\kestrin-fuzz\\dl"};
    for (const char* folder : folders) {
        const std::string mapped = MapPath(CDCCControl::JoinPath(folder, name)).str();
        std::string base = MapPath(folder).str();
        if (!base.empty() && base.back() != '/')
            base += '/';
        const std::string file = mapped.substr(std::min(mapped.size(), base.size()));
        if (mapped.compare(0, base.size(), base) != 0 || file.empty() || file.find('/') != std::string::npos ||
            file == "." || file == "..") {
            std::fprintf(stderr, "the name %s leaves the folder %s: %s\n", name.c_str(), folder, mapped.c_str());
            std::abort();
        }
    }
    return 0;
}
