// CDC: a device context that draws into a 24-bit Surface. Windows get one over their part of a
// top-level window's surface (an origin and a visible region); memory contexts draw into the
// CBitmap selected into them. Every operation is clipped to the surface, the visible region and
// the context's own clip region, on all four sides.
#pragma once

#include "base/String.h"
#include "gfx/Bitmap.h"
#include "gfx/Brush.h"
#include "gfx/Font.h"
#include "gfx/GdiTypes.h"
#include "gfx/Palette.h"
#include "gfx/Pen.h"
#include "gfx/Rect.h"
#include "gfx/Region.h"
#include "gfx/Rgn.h"
#include "gfx/Size.h"
#include "gfx/Surface.h"
#include "ui/Point.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

struct HDC__;
typedef HDC__* HDC;
struct HICON__;
typedef HICON__* HICON;

class CDC {
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Set while the context has something to draw into.
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // The context behind a handle, or null for one that is not a live context's.
    static CDC* FromHandle(HDC hdc);

    // A memory context: draws into the bitmap selected into it (a 1 x 1 one at first).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // For the window manager: draw into surface with the context's (0, 0) at origin (surface
    // co-ordinates), never outside visible (context co-ordinates) when it is given.
    void AttachSurface(Surface* surface, POINT origin = POINT{0, 0});
    void AttachSurface(Surface* surface, POINT origin, const Region& visible);
    void DetachSurface();
    Surface* GetSurface() const { return m_target; }

    // Objects. Each returns the object selected before (valid while this context lives), or null
    // when the object holds nothing.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region) { return SelectClipRgn(region); }
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    // By handle: the previous object's handle, or null for a stale handle (nothing changes). The
    // previous object stays alive only while something else holds it.
    HGDIOBJ SelectObject(HGDIOBJ object);
    CPen* GetCurrentPen();
    CBrush* GetCurrentBrush();
    CFont* GetCurrentFont();
    CBitmap* GetCurrentBitmap();
    // Palettes are kept for colours given by palette index; at 24 bits nothing needs realising.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette() { return 0; }

    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_state.textColour; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_state.bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    int SetStretchBltMode(int mode);

    // Logical co-ordinates are device co-ordinates moved by the viewport origin.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return CPoint(m_state.viewportOrg); }
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;

    // Clipping. A selected region is in device co-ordinates and copied; null removes the clip.
    // Clip rectangles are logical. Each returns the new clip's complexity (ERROR on failure).
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    BOOL RectVisible(LPCRECT rect) const;

    // Saves the selected objects, colours, modes, origin, position and clip; RestoreDC takes a
    // level from SaveDC or -1 for the last one.
    int SaveDC();
    BOOL RestoreDC(int savedDC);

    int GetDeviceCaps(int index) const;

    // Fills. FillSolidRect also makes the colour the background colour.
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillRect(LPCRECT rect, HBRUSH brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // A dotted outline that a second call removes again.
    void DrawFocusRect(LPCRECT rect);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

    // Lines with the selected pen; LineTo leaves out the end point.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return CPoint(m_state.position); }
    // Outlined with the pen (inside the rectangle), filled with the brush.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }

    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
    BOOL SetPixelV(int x, int y, COLORREF colour) { return SetPixel(x, y, colour) != CLR_INVALID; }
    // CLR_INVALID outside the clip or the surface.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // Text in the selected font: the cell's top-left corner at (x, y). A count of -1 takes the text
    // up to its terminating zero. Text that is valid UTF-8 as a whole shows the characters it
    // encodes; any other text is code page 1252, a character a byte.
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    // ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED keeps the text inside it;
    // widths, when given, are the pen advances per byte (a UTF-8 character moves the pen by the
    // sum of its bytes' widths).
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* widths);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* widths)
    {
        return ExtTextOut(x, y, options, rect, text, UINT(text.GetLength()), widths);
    }
    // Formats and draws text in a rectangle (DT_ flags); returns the height of the text drawn.
    // With DT_CALCRECT it only measures: rect's right and bottom are set to fit the text.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    CSize GetOutputTextExtent(LPCTSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    BOOL GetCharWidth(UINT first, UINT last, int* widths) const;

    // Copies from another context (SRCCOPY and the other raster operations); the source is read
    // only where its surface has pixels.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    // Scales by nearest pixel; mirroring (negative sizes) is refused.
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop);
    // Device-independent bitmaps of 8 (with colour table), 24 and 32 bits, bottom up or top down.
    // Source co-ordinates count from the bitmap's first row in memory: its bottom row when it is
    // bottom up. Both return the scan lines drawn, 0 for a header they refuse.
    int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT scanLines,
                          const void* bits, const BITMAPINFO* info, UINT usage);
    int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

    // Icons and cursors at their own size, blended by their mask.
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    // An icon scaled to width x height (0 = its own size).
    BOOL DrawIconEx(int x, int y, HICON icon, int width, int height);

    // For code that composes pictures: blends a colour through an 8-bit coverage mask (rows of
    // maskWidth bytes) with its top-left corner at logical (x, y).
    void BlendMask(int x, int y, const BYTE* coverage, int maskWidth, int maskHeight, COLORREF colour);

private:
    struct State {
        std::shared_ptr<GdiObjectData> pen, brush, font, bitmap, palette;
        COLORREF textColour = RGB(0, 0, 0);
        COLORREF bkColour = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int stretchMode = 1;
        POINT viewportOrg{0, 0};
        POINT position{0, 0};
        std::optional<Region> clip;  // device co-ordinates
    };

    CGdiObject* Wrapper(const std::shared_ptr<GdiObjectData>& data);
    std::shared_ptr<GdiObjectData> Select(std::shared_ptr<GdiObjectData>& slot, const std::shared_ptr<GdiObjectData>& data);
    // The previous object of data's kind, or null when this context takes no object of that kind.
    std::shared_ptr<GdiObjectData> SelectData(const std::shared_ptr<GdiObjectData>& data);
    void UseBitmapTarget();
    void SetHandle(bool live);
    void ClipChanged() { m_clipValid = false; }
    // The clip as rectangles in surface co-ordinates.
    const std::vector<RECT>& ClipRects() const;
    bool Visible(int sx, int sy) const;
    // Co-ordinates far outside any surface are held at a bound, so that no sum overflows.
    static int Saturate(long long v) { return int(v < -kFar ? -kFar : v > kFar ? kFar : v); }
    static constexpr long long kFar = 1 << 29;
    POINT ToSurface(int x, int y) const;
    RECT ToSurface(const RECT& r) const;
    Region DeviceArea() const;
    COLORREF Resolve(COLORREF colour) const;
    FontData& Font() const;

    // Drawing in surface co-ordinates, clipped.
    void FillSurface(const RECT& r, COLORREF colour);
    void InvertSurface(const RECT& r);
    void BlendSurface(int sx, int sy, const BYTE* coverage, int w, int h, COLORREF colour, const RECT* limit);
    void PlotPen(int sx, int sy, const PenData& pen, int step);
    // utf8: the run shows its UTF-8 characters (else code page 1252 bytes).
    void DrawRun(int sx, int sy, const char* text, int count, const int* widths, bool opaque, const RECT* limit, bool utf8);
    int RunWidth(const char* text, int count, bool utf8) const;
    template <typename SourceAt>
    void BlitPixels(const RECT& dest, DWORD rop, SourceAt sourceAt);

    Surface* m_target = nullptr;
    bool m_memory = false;
    POINT m_origin{0, 0};
    std::optional<Region> m_visible;
    State m_state;
    std::vector<State> m_saved;
    std::map<GdiObjectData*, std::unique_ptr<CGdiObject>> m_wrappers;
    mutable std::vector<RECT> m_clipRects;
    mutable bool m_clipValid = false;
};

// The same calls by handle, as code written against the plain API makes them.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags);
