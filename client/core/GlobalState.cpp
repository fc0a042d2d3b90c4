#include "core/GlobalState.h"

#include "windows/BitmapSet.h"

GlobalState g_state;

GlobalState::GlobalState() : bitmaps(std::make_unique<BitmapSet>())
{
}

GlobalState::~GlobalState() = default;
