// Face enumeration: installed families and the client's own face names, each once and in the
// same order every time; raster faces with their heights; the callback can stop it.
#include "Framework.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One record per callback call, so a raster face with six heights gives six records of the same
// name.
struct Seen {
    std::string name;
    DWORD type;
    LONG height;
};

// Returning a nonzero value asks for the next face; 0 would end the enumeration.
int Collect(const LOGFONT* logFont, const TEXTMETRIC*, DWORD type, LPARAM lParam)
{
    // The name is copied into a string because the LOGFONT belongs to the caller.
    reinterpret_cast<std::vector<Seen>*>(lParam)->push_back({logFont->lfFaceName, type, logFont->lfHeight});
    return 1;
}

std::vector<Seen> Enumerate(LPCTSTR family)
{
    // A local vector is enough, since the callbacks run before EnumFontFamilies returns.
    std::vector<Seen> seen;
    EnumFontFamilies(nullptr, family, Collect, reinterpret_cast<LPARAM>(&seen));
    return seen;
}

std::string Lower(std::string s)
{
    // tolower is undefined for negative values, so bytes above 127 have to be made unsigned first.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(FontEnum, EveryFaceOnceInTheSameOrderEachTime)
{
    const std::vector<Seen> first = Enumerate(nullptr);
    std::set<std::string> names;
    for (const Seen& face : first) {
        // insert reports false for a name already present, and lowering the case first makes Arial
        // and ARIAL count as one.
        EXPECT_TRUE(names.insert(Lower(face.name)).second) << "twice: " << face.name;
        // LF_FACESIZE includes the terminating null, so the name must be strictly shorter.
        EXPECT_LT(face.name.size(), size_t(LF_FACESIZE));
    }
    for (const char* wanted : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans",
                               "DejaVu Sans Mono", "Arial", "Courier New", "Times New Roman", "MS Sans Serif", "Fixedsys"})
        EXPECT_TRUE(names.count(Lower(wanted))) << wanted;
    const std::vector<Seen> again = Enumerate(nullptr);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i].name, first[i].name);
    // Comparing neighbours is enough to prove the whole list sorted without regard to case.
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_LE(Lower(first[i - 1].name), Lower(first[i].name));
}

TEST(FontEnum, AFamilyGivesItsNatureAndHeights)
{
    struct Case {
        const char* family;
        DWORD type;
        std::vector<LONG> heights;
    };
    // A scalable face is reported once with height 0, a raster face once per size with negative
    // character heights, and an unknown family not at all.
    const Case cases[] = {
        {"Arial", TRUETYPE_FONTTYPE, {0}},
        {"liberation mono", TRUETYPE_FONTTYPE, {0}},
        {"Fixedsys", RASTER_FONTTYPE, {-12}},
        {"ms sans serif", RASTER_FONTTYPE, {-11, -13, -16, -19, -24, -32}},
        {"No Such Face Anywhere", 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<LONG> heights;
        for (const Seen& face : Enumerate(c.family)) {
            EXPECT_EQ(face.type, c.type) << c.family;
            EXPECT_EQ(Lower(face.name), Lower(c.family));
            heights.push_back(face.height);
        }
        // Comparing whole vectors also checks the order and that no height is missing.
        EXPECT_EQ(heights, c.heights) << c.family;
    }
}

TEST(FontEnum, TheCallbackStopsItAndItsValueIsReturned)
{
    int calls = 0;
    // The lambda captures nothing so that it converts to a plain function pointer; the counter
    // travels through lParam.
    auto stop = [](const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM lParam) -> int {
        ++*reinterpret_cast<int*>(lParam);
        return 0;
    };
    EXPECT_EQ(EnumFontFamilies(nullptr, "MS Sans Serif", stop, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    calls = 0;
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, stop, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    // No callback runs for an unknown family, so the null lParam is never dereferenced and the
    // result is 1.
    EXPECT_EQ(EnumFontFamilies(nullptr, "No Such Face Anywhere", stop, 0), 1);
}

} // namespace
