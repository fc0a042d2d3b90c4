// Icon and cursor files (.ico, .cur) as resources hold them: decoded into an icon handle.
// Internal to the window manager.
#pragma once

#include "gfx/Icon.h"

#include <cstddef>

// The image closest to 32 x 32 with the most colours; null for data that is not an icon or
// cursor file of uncompressed images (every size and offset is checked against the data).
HICON DecodeIconFile(const BYTE* data, std::size_t size, bool cursor);
