#include "gfx/FontEnum.h"

#include "gfx/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The names the client stores or offers by default.
const char* const kClientFaces[] = {"Arial", "Courier New", "Fixedsys", "MS Sans Serif", "Times New Roman"};

std::string Lower(const std::string& text)
{
    std::string s(text);
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
}

// Names that cannot travel in a LOGFONT (too long, or not plain ASCII) are left out rather than
// offered in a form that would not find the family again.
bool Representable(const std::string& name)
{
    if (name.empty() || name.size() >= LF_FACESIZE)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The first (primary) name of every installed scalable family; the renderer draws only those.
std::vector<std::string> InstalledFamilies()
{
    // The matcher owns the library's lifetime (it releases it at exit); start it through there.
    MatchFontFile("DejaVu Sans", false, false);
    std::vector<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pattern && objects) {
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* family = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
                    names.emplace_back(reinterpret_cast<const char*>(family));
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    const std::string wanted = Lower(name);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return Lower(n) == wanted; });
}

struct Face {
    std::string name;
    std::vector<int> heights;  // character heights in pixels; empty: scalable
    bool bold = false;
};

std::vector<Face> AllFaces()
{
    const std::vector<std::string> installed = InstalledFamilies();
    std::vector<Face> faces;
    for (const std::string& name : installed)
        if (Representable(name))
            faces.push_back({name, {}});
    for (const char* name : kClientFaces) {
        FaceSubstitute sub = SubstituteFace(name, 0);
        if (Contains(installed, sub.family))
            faces.push_back({name, sub.sizes, sub.bold});
    }
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return LessNoCase(a.name, b.name); });
    // Families installed under a client name (a real "Arial") appear once, with the substitute's nature.
    std::vector<Face> unique;
    for (Face& face : faces) {
        if (!unique.empty() && Lower(unique.back().name) == Lower(face.name))
            unique.back() = std::move(face);
        else
            unique.push_back(std::move(face));
    }
    return unique;
}

int Report(const Face& face, int height, FONTENUMPROC proc, LPARAM lParam)
{
    LOGFONT logFont{};
    TEXTMETRIC metrics{};
    std::memcpy(logFont.lfFaceName, face.name.c_str(), face.name.size() + 1);
    logFont.lfHeight = -height;
    logFont.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = ANSI_CHARSET;
    metrics.tmHeight = height;
    metrics.tmWeight = logFont.lfWeight;
    metrics.tmCharSet = ANSI_CHARSET;
    DWORD type = RASTER_FONTTYPE;
    if (face.heights.empty()) {
        type = TRUETYPE_FONTTYPE;
        metrics.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE;
    }
    return proc(&logFont, &metrics, type, lParam);
}

} // namespace

int EnumFontFamilies(HDC, LPCTSTR family, FONTENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return 0;
    int result = 1;
    for (const Face& face : AllFaces()) {
        if (!family || !*family) {
            result = Report(face, face.heights.empty() ? 0 : face.heights.front(), proc, lParam);
            if (result == 0)
                break;
            continue;
        }
        if (Lower(face.name) != Lower(family))
            continue;
        if (face.heights.empty())
            return Report(face, 0, proc, lParam);
        for (int height : face.heights)
            if ((result = Report(face, height, proc, lParam)) == 0)
                break;
        break;
    }
    return result;
}
