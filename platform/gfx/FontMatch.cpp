/*
 * Turns a requested face name into an installed family with its permitted sizes, and a family plus
 * style into a font file through fontconfig. File answers are kept in one process-wide map under a
 * mutex that stays locked during the fontconfig query, so a caller arriving during the warm-up
 * waits for it. The map, the exit handler and the warm-up thread are created in that order because
 * they must be torn down in reverse.
 */
#include "gfx/FontMatch.h"

#include "gfx/GdiConstants.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

std::string Lower(const char* text)
{
    std::string s(text ? text : "");
    // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Character heights of the bitmap faces at 96 dots per inch (8, 10, 12, 14, 18 and 24 points).
const std::vector<int> kSansSerifSizes{11, 13, 16, 19, 24, 32};

FontFile Lookup(const std::string& family, bool bold, bool italic)
{
    FontFile file;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return file;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must precede FcFontMatch: they apply the configured aliases and fill in
    // the properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
        file.path = reinterpret_cast<const char*>(path);
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            file.index = index;
        // A missing property leaves the regular or roman default, which counts as lacking the
        // style. Demibold is heavy enough to pass as bold, and an oblique face passes as italic.
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // A family without the style asked for gets it drawn synthetically.
        file.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
        file.syntheticItalic = italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return file;
}

} // namespace

FaceSubstitute SubstituteFace(const char* faceName, BYTE pitchAndFamily)
{
    const std::string name = Lower(faceName);
    if (name == "arial" || name == "helvetica")
        return {"Liberation Sans", {}};
    if (name == "times new roman" || name == "times")
        return {"Liberation Serif", {}};
    if (name == "courier new" || name == "courier")
        return {"Liberation Mono", {}};
    if (name == "ms sans serif")
        return {"Liberation Sans", kSansSerifSizes};  // the same dialog units at 8 points: 6 x 13
    if (name == "fixedsys")
        return {"DejaVu Sans Mono", {12}};
    if (name == "system")
        return {"DejaVu Sans", {13}, true};
    if (!name.empty())
        return {faceName, {}};
    // Pitch sits in the low two bits and family in the high four. Fixed pitch is tested first, so
    // 0x11 (FF_ROMAN with FIXED_PITCH) gives the monospaced face, while 0x12 gives the serif one.
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
        return {"DejaVu Sans Mono", {}};
    if ((pitchAndFamily & 0xF0) == FF_ROMAN)
        return {"Liberation Serif", {}};
    return {"DejaVu Sans", {}};
}

int SnapFaceSize(const FaceSubstitute& face, int characterHeight)
{
    if (face.sizes.empty())
        return characterHeight;
    // Starting from the front makes it the fallback, so the list must begin with its smallest
    // size. With 11, 13, 16, 19, 24, 32 a height of 15 gives 13, 8 gives 11 and 40 gives 32.
    int best = face.sizes.front();
    for (int size : face.sizes)
        if (size <= characterHeight)
            best = std::max(best, size);
    return best;
}

namespace {

// The library's configuration is released at exit, so that leak checks see nothing of it.
void ReleaseAtExit()
{
    static const bool registered = [] { return std::atexit(FcFini) == 0; }();
    (void)registered;
}

struct Matches {
    std::mutex mutex;
    std::map<std::tuple<std::string, bool, bool>, FontFile> cache;
};

Matches& TheMatches()
{
    static Matches matches;
    // Registered once the map exists, so FcFini runs before the map is destroyed.
    ReleaseAtExit();
    return matches;
}

}  // namespace

FontFile MatchFontFile(const std::string& family, bool bold, bool italic)
{
    Matches& matches = TheMatches();
    std::lock_guard lock(matches.mutex);
    auto& cache = matches.cache;
    auto key = std::make_tuple(Lower(family.c_str()), bold, italic);
    auto it = cache.find(key);
    // A failed lookup is cached too, as an empty path, and is not retried.
    if (it == cache.end())
        it = cache.emplace(key, Lookup(family, bold, italic)).first;
    return it->second;
}

void PrepareFontMatching()
{
    // Made first, taken down last: an exit during the warm-up waits for it before the cache
    // and the configuration go.
    TheMatches();
    static std::jthread warmUp([] { MatchFontFile("Liberation Sans", false, false); });
}
