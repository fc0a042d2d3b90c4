// Picture import for scheme images: a solid 24-bit bitmap, a greyscale
// transparency bitmap for a picture already there, and a raw RGBA file of a
// size given by the user. Each reads a file from anywhere, so every size is
// checked before anything is allocated; on any failure the picture is left
// as it was and the result carries the box's title and text.
#pragma once

#include "base/String.h"
#include "base/Types.h"

class AlphaImage;

struct SchemeImportResult {
    bool ok = true;
    CString title;
    CString text;
};

// The largest width or height any of the loaders accepts.
constexpr int kMaxImportSide = 4096;

// A bottom-up, uncompressed 24-bit bitmap; every pixel becomes opaque.
SchemeImportResult ImportSolidBitmap(LPCTSTR path, AlphaImage& picture);
// A bottom-up, uncompressed 8-bit bitmap of exactly the picture's size; each
// byte becomes the pixel's transparency (black solid, white transparent).
SchemeImportResult ImportTransparencyBitmap(LPCTSTR path, AlphaImage& picture);
// Exactly width * height * 4 bytes: rows top down, pixels red, green, blue,
// transparency. width and height must each be from 1 to 4096.
SchemeImportResult ImportRawPicture(LPCTSTR path, int width, int height, AlphaImage& picture);
