// PNG files of images (window snapshots): 8-bit RGB, no interlacing.
#pragma once

#include "base/String.h"
#include "gfx/Surface.h"

#include <vector>

// The PNG file's bytes.
std::vector<BYTE> EncodePng(const Surface& image);
// Writes the file (replacing it safely: a temporary file renamed over it). FALSE with the reason
// in error when it cannot be written.
BOOL WritePng(const Surface& image, const char* path, CString* error = nullptr);
