// Picture files from anywhere through the scheme picture import: a solid
// bitmap, a transparency bitmap against a current picture, and a raw file of
// sizes from the input. Nothing may crash or allocate from an unchecked
// size; every picture accepted goes into an image item that saves and loads.
//
// Input: byte 0 picks the loader (mod 3); for the mask, bytes 1-2 are the
// current picture's width and height (1-16); for raw, bytes 1-4 the width
// and height (little-endian 16-bit). The rest is the file.
// Label: schemes
#include "schemes/Scheme.h"
#include "schemes/SchemeImage.h"
#include "schemes/SchemeImageImport.h"
#include "windows/AlphaImage.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_picture;
std::string g_scheme;

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void SavesAndLoads(const AlphaImage& picture)
{
    CScheme scheme;
    auto* item = new CSchemeImage("picture", &scheme);
    item->SetImage(picture);
    scheme.AddItem(item);
    scheme.GetDrawOrder().Add("picture");
    try {
        scheme.Save(g_scheme.c_str());
        CScheme again(g_scheme.c_str());
        const auto* loaded = again.GetItemOf<CSchemeImage>(again.FindItem("picture"));
        if (!loaded || loaded->GetWidth() != picture.GetWidth() || loaded->GetHeight() != picture.GetHeight()
            || std::memcmp(loaded->GetImage().GetBits(), picture.GetBits(),
                           std::size_t(picture.GetWidth()) * picture.GetHeight() * 4)
                   != 0)
            std::abort();
    } catch (const CString& reason) {
        std::fprintf(stderr, "an accepted picture made a scheme that does not load: %s\n", reason.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    const std::string base = "/dev/shm/picture-fuzz-" + std::to_string(getpid());
    g_picture = base + ".bmp";
    g_scheme = base + ".KestrinScheme";
    std::atexit([] {
        unlink(g_picture.c_str());
        unlink(g_scheme.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    WriteFile(g_picture, data + 5, size - 5);
    AlphaImage picture(1, 1);
    SchemeImportResult result;
    switch (data[0] % 3) {
    case 0:
        result = ImportSolidBitmap(g_picture.c_str(), picture);
        break;
    case 1:
        picture = AlphaImage(1 + data[1] % 16, 1 + data[2] % 16);
        result = ImportTransparencyBitmap(g_picture.c_str(), picture);
        break;
    default:
        result = ImportRawPicture(g_picture.c_str(), data[1] | data[2] << 8, data[3] | data[4] << 8, picture);
        break;
    }
    if (result.ok)
        SavesAndLoads(picture);
    else if (result.title.IsEmpty() || result.text.IsEmpty())
        std::abort();
    return 0;
}
