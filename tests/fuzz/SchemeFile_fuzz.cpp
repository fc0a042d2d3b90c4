// Scheme files from other people through the container reader, the scheme
// loader, drawing and saving. Nothing may crash, leak, allocate from an
// unchecked size or open a box; a scheme that loads saves and loads again.
//
// Input: first byte odd: the rest is the whole file. Even: four bytes of entry
// count, then the uncompressed body, which is packed into a valid container
// (so that the loader, not zlib, meets the damage).
// Label: schemes
#include "display/headless/HeadlessDisplay.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeHotspot.h"
#include "windows/RgbImage.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_path;
std::string g_copy;

void WriteFile(const std::string& path, const std::string& contents)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(contents.data(), 1, contents.size(), f);
    std::fclose(f);
}

std::string Container(const uint8_t* count, const uint8_t* body, size_t size)
{
    uLongf packedSize = compressBound(uLong(size));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, body, uLong(size), 9);
    packed.resize(packedSize);
    const uint32_t s = uint32_t(size);
    std::string header("Scheme file 1.0", 16);
    header.append(reinterpret_cast<const char*>(count), 4);
    header += std::string{char(s), char(s >> 8), char(s >> 16), char(s >> 24)};
    return header + packed;
}

void Exercise(const CScheme& scheme)
{
    RgbImage target(64, 48);
    scheme.Draw(target, nullptr, FALSE, 64, 48, 0, 0);
    for (int i = 0; i < scheme.GetDrawOrder().GetCount(); ++i) {
        if (auto* hotspot = dynamic_cast<const CSchemeHotspot*>(scheme.GetDrawOrder().GetItem(i))) {
            scheme.Draw(target, hotspot, TRUE, 64, 48, -10, -5);
            (void)hotspot->GetSound(0);
            (void)hotspot->GetAction();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from a scheme file: %s\n", box.text.c_str());
            std::abort();
        });
    }
    // On a memory file system: every save is flushed to the disk.
    const std::string base = "/dev/shm/scheme-fuzz-" + std::to_string(getpid());
    g_path = base + ".KestrinScheme";
    g_copy = base + "-copy.KestrinScheme";
    std::atexit([] {
        unlink(g_path.c_str());
        unlink(g_copy.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1) {
        WriteFile(g_path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        if (size < 5)
            return 0;
        WriteFile(g_path, Container(data + 1, data + 5, size - 5));
    }
    try {
        CScheme scheme(g_path.c_str());
        Exercise(scheme);
        scheme.Save(g_copy.c_str());
        CScheme again(g_copy.c_str());
        if (again.GetItemCount() != scheme.GetItemCount()
            || again.GetDrawOrder().GetCount() != scheme.GetDrawOrder().GetCount())
            std::abort();
    } catch (const CString&) {
    }
    return 0;
}
