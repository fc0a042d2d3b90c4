// Server lists from anywhere: every line reads without a crash, a listed row's port is 0 or
// 1-65535 and its fields fit; an entry the add dialog accepts reads back unchanged.
// Label: dialogs
// Seed: Servers.List
#include "dialogs/ServerList.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_path = "/dev/shm/serverlist-fuzz-" + std::to_string(getpid());
    std::atexit([] { unlink(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::vector<ServerList::Entry> entries;
    if (!ServerList::Read(g_path.c_str(), entries))
        std::abort();
    for (const ServerList::Entry& entry : entries) {
        if (entry.port > 65535 || entry.name.GetLength() > 255 || entry.host.GetLength() > 255)
            std::abort();
        if (!ServerList::CheckEntry(entry.name, entry.host, entry.port).IsEmpty())
            continue;
        f = std::fopen(g_path.c_str(), "wb");
        std::fclose(f);
        std::vector<ServerList::Entry> again;
        if (!ServerList::Append(g_path.c_str(), entry) || !ServerList::Read(g_path.c_str(), again)
            || again.size() != 1 || again[0].name != entry.name || again[0].host != entry.host
            || again[0].port != entry.port)
            std::abort();
    }
    return 0;
}
