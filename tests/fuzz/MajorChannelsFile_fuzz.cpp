// Category files from anywhere: nothing may crash, hang, recurse without end or open a box; a
// file that loads answers every query of the tree it holds.
// Label: dialogs
// Seed: MajorChannels.dat
// MaxLen: 65536
#include "dialogs/MajorChannels.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CMajorChannels channels(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    for (int c = 0; c < channels.GetCategoryCount(); ++c) {
        (void)channels.GetCategoryIcon(c).GetBits();
        for (int s = 0; s < channels.GetSubcategoryCount(c); ++s) {
            (void)channels.GetSubcategoryIcon(c, s).GetBits();
            for (int n = 0; n < channels.GetChannelCount(c, s); ++n) {
                if (channels.GetChannelName(c, s, n).GetLength() > 255
                    || channels.GetChannelDescription(c, s, n).GetLength() > 255)
                    std::abort();
                if (channels.GetChannelIcon(c, s, n).GetWidth() != 48)
                    std::abort();
            }
        }
    }
    return 0;
}
