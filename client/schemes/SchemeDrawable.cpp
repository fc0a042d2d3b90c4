#include "schemes/SchemeDrawable.h"

#include <algorithm>
#include <cstdint>

namespace {

// Far enough outside any pane that nothing changes, near enough that sizes
// computed from two corners cannot overflow.
int Shift(int v, int offset)
{
    constexpr int64_t kLimit = int64_t(1) << 28;
    return int(std::clamp<int64_t>(int64_t(v) + offset, -kLimit, kLimit));
}

}  // namespace

RECT CSchemeDrawable::GetRect(int width, int height, int xOffset, int yOffset) const
{
    return RECT{Shift(m_topLeft.GetX(width, height), xOffset), Shift(m_topLeft.GetY(width, height), yOffset),
                Shift(m_bottomRight.GetX(width, height), xOffset), Shift(m_bottomRight.GetY(width, height), yOffset)};
}
