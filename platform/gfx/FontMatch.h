// Which installed font file draws a requested face. The Windows face names the client asks for map
// to installed families; the faces that were bitmap-only there keep their fixed set of sizes.
#pragma once

#include "base/Types.h"

#include <string>
#include <vector>

struct FaceSubstitute {
    std::string family;      // installed family to ask fontconfig for
    std::vector<int> sizes;  // character heights in pixels a bitmap face comes in; empty = any
    bool bold = false;       // the face is bold by nature ("System")
};

// The family and sizes for a requested face name (case-insensitive). An empty name chooses by
// pitch and family bits (FIXED_PITCH, FF_ROMAN, FF_MODERN ...); an unknown name is asked for as is.
FaceSubstitute SubstituteFace(const char* faceName, BYTE pitchAndFamily);

// A bitmap face's size for a requested character height: the largest not above it, else the
// smallest. Sizes of scalable faces pass unchanged.
int SnapFaceSize(const FaceSubstitute& face, int characterHeight);

struct FontFile {
    std::string path;  // empty when no font could be found at all
    int index = 0;     // face index inside the file
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// The file for a family and style through fontconfig; results are cached. Thread-safe.
FontFile MatchFontFile(const std::string& family, bool bold, bool italic);

// Reads fontconfig's configuration and caches on a thread of its own, so that the first text
// drawn does not wait for them (they take tens of milliseconds). Safe to call more than once.
void PrepareFontMatching();
