/*
 * Draws a picture with alpha into the rectangle that its corners give for a pane. At its natural
 * size the picture is drawn directly; otherwise Draw uses m_scaled, a copy kept for the last size
 * and dropped by SetImage. The kept copies of a scheme's pictures share one pixel budget, so Draw
 * adds up the others through OthersKept before it keeps a new one.
 */
#include "schemes/SchemeImage.h"

#include "schemes/Scheme.h"
#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "windows/RgbImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A picture placed much larger than the pane is a damaged or hostile scheme,
// not a skin; scaling it would cost more memory than the pane is worth.
bool Plausible(int64_t w, int64_t h, int paneWidth, int paneHeight)
{
    // An 800 by 600 pane allows 4 * 480000 = 1920000 pixels; a 100 by 100 pane would allow 40000,
    // so the floor of 65536 applies.
    return w * h <= std::max<int64_t>(int64_t(1) << 16, int64_t(4) * paneWidth * paneHeight);
}

}  // namespace

CSchemeImage::CSchemeImage(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeDrawable(name, scheme), m_image(0, 0)
{
    SchemeEntryReader in(data, length);
    const int w = in.Int();
    const int h = in.Int();
    m_topLeft = in.Placement();
    m_bottomRight = in.Placement();
    // This comes before the allocation, so the size must be backed by data that is there: a 10 by
    // 10 picture needs 400 bytes left. The product is made in 64 bits and cannot overflow.
    if (w < 1 || h < 1 || int64_t(w) * h > in.Left() / 4)
        SchemeEntryReader::Corrupt();
    m_image = AlphaImage(w, h);
    std::memcpy(m_image.GetBits(), in.Bytes(DWORD(int64_t(w) * h * 4)), std::size_t(w) * h * 4);
}

// The scaled copy is not taken along; the new item scales again when it is drawn.
CSchemeImage::CSchemeImage(const CSchemeImage& item, CScheme* scheme)
    : CSchemeDrawable(item.m_name, scheme), m_image(item.m_image)
{
    m_topLeft = item.m_topLeft;
    m_bottomRight = item.m_bottomRight;
}

CSchemeImage::CSchemeImage(const CString& name, CScheme* scheme) : CSchemeDrawable(name, scheme), m_image(1, 1)
{
    m_image.GetBits()[0] = 255;
    m_bottomRight = CSchemePlacement(1, 0, 0, 1, 0, 0);
}

void CSchemeImage::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.Int(GetWidth());
    out.Int(GetHeight());
    out.Placement(m_topLeft);
    out.Placement(m_bottomRight);
    out.Bytes(m_image.GetBits(), std::size_t(GetWidth()) * GetHeight() * 4);
    out.WriteTo(file, m_name, "IMAGE");
}

CSchemeItem* CSchemeImage::Copy(CScheme* scheme) const
{
    return new CSchemeImage(*this, scheme);
}

void CSchemeImage::SetImage(const AlphaImage& image)
{
    int a[6], b[6];
    m_topLeft.Get(a);
    m_bottomRight.Get(b);
    // Elements 0 and 3 are the pixel offsets across and down; when the other four agree, both
    // corners move together. With left offset 10 and right offset 42, a new picture 48 wide moves
    // the right one to 58.
    if (a[1] == b[1] && a[2] == b[2] && a[4] == b[4] && a[5] == b[5]) {
        b[0] = a[0] + image.GetWidth();
        b[3] = a[3] + image.GetHeight();
        m_bottomRight.Set(b);
    }
    m_image = image;
    m_scaled.reset();
}

int64_t CSchemeImage::ScaledCopyBudget(int paneWidth, int paneHeight)
{
    // Room for a picture behind the whole pane and as much again in bars and
    // corners; a damaged scheme cannot make every pane hold many times that.
    return std::max<int64_t>(int64_t(1) << 16, int64_t(2) * paneWidth * paneHeight);
}

int64_t CSchemeImage::OthersKept() const
{
    int64_t kept = 0;
    // An item without a scheme counts nothing. Items of other kinds come back null and are
    // skipped.
    for (int i = 0; m_scheme && i < m_scheme->GetItemCount(); ++i) {
        const auto* image = m_scheme->GetItemOf<CSchemeImage>(i);
        if (image && image != this && image->m_scaled)
            kept += int64_t(image->m_scaled->GetWidth()) * image->m_scaled->GetHeight();
    }
    return kept;
}

void CSchemeImage::Draw(RgbImage& target, const CSchemeHotspot*, BOOL, int width, int height, int xOffset,
                        int yOffset) const
{
    const RECT r = GetRect(width, height, xOffset, yOffset);
    // Right and bottom are exclusive, so a rectangle ending at 0 covers no pixel of the target.
    if (r.left >= target.GetWidth() || r.top >= target.GetHeight() || r.right <= 0 || r.bottom <= 0)
        return;
    // An empty or inverted rectangle has no picture.
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || !Plausible(w, h, width, height))
        return;
    if (w == GetWidth() && h == GetHeight()) {
        m_image.DrawOnto(target, r.left, r.top, 0, 0, w, h);
        return;
    }
    if (!m_scaled || m_scaled->GetWidth() != w || m_scaled->GetHeight() != h) {
        // The old copy is freed before scaling, so the two are not held in memory together.
        m_scaled.reset();
        AlphaImage scaled = m_image.Scale(w, h);
        // For an 800 by 600 pane the budget is 960000 pixels: a picture filling it takes 480000
        // and is kept only while the others hold no more than 480000. Otherwise the copy serves
        // this one drawing.
        if (int64_t(w) * h + OthersKept() > ScaledCopyBudget(width, height)) {
            scaled.DrawOnto(target, r.left, r.top, 0, 0, w, h);
            return;
        }
        m_scaled = std::make_unique<AlphaImage>(std::move(scaled));
    }
    m_scaled->DrawOnto(target, r.left, r.top, 0, 0, w, h);
}
