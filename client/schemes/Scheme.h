// CScheme: the skin a text pane is drawn with: up to 128 named items, the
// order in which drawable items are painted, the 16 text colours, the text
// font, the text box, the usage rules and the background colour.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "core/ReportBug.h"
#include "schemes/SchemeColourMap.h"
#include "schemes/SchemeDrawOrder.h"
#include "schemes/SchemeMargins.h"
#include "schemes/SchemeUsage.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSchemeFont;
class CSchemeHotspot;
class CSchemeItem;
class CSchemeSound;
class GlyphFont;
class RgbImage;
class SchemeFileReader;

class CScheme {
public:
    enum { MaxItems = 128 };

    // The built-in default: no items, white background, "Text" in Arial 15.
    CScheme();
    // Loads a scheme file; throws the reason as a CString.
    explicit CScheme(LPCTSTR path);
    CScheme(const CScheme& other);
    CScheme& operator=(const CScheme&) = delete;
    ~CScheme();

    // Deep copy: items keep their indices, so references stay valid.
    void Assign(const CScheme& other);
    // A number no other scheme of this run has had, new on Assign: what panes draw of a scheme
    // may be shared under it, where an address could be a deleted scheme's.
    std::uint64_t GetSerial() const { return m_serial; }
    // Writes the scheme file (replacing the old one only when complete);
    // throws the reason as a CString.
    void Save(LPCTSTR path) const;

    // Fills target with the background and paints the draw order over it.
    // width and height are the whole pane's; target shows it from
    // (-xOffset, -yOffset). hover is the hot spot under the mouse, or null.
    void Draw(RgbImage& target, const CSchemeHotspot* hover, BOOL mouseDown, int width, int height, int xOffset,
              int yOffset) const;

    // Takes the item; FALSE (and the item is deleted) when the scheme is full.
    BOOL AddItem(CSchemeItem* item);
    // Destroys the item; references to it become none, later ones move down.
    void DeleteItem(CSchemeItem* item);
    int GetItemCount() const { return int(m_items.size()); }
    CSchemeItem* GetItem(int index) const;
    CSchemeSound* GetSound(int index) const;
    // The first item of that name (case-sensitive), or -1.
    int FindItem(const CString& name) const;

    // The first item of that name and kind, or -1.
    template <typename T>
    int FindItemOf(const CString& name) const
    {
        for (int i = 0; i < GetItemCount(); ++i) {
            if (ItemName(i) == name && dynamic_cast<T*>(m_items[i].get()))
                return i;
        }
        return -1;
    }
    // The item at index when it is of that kind; none for -1 or another kind.
    template <typename T>
    T* GetItemOf(int index) const
    {
        if (index == -1)
            return nullptr;
        if (index < 0 || index >= GetItemCount()) {
            ReportBug(__FILE__, __LINE__);
            return nullptr;
        }
        return dynamic_cast<T*>(m_items[index].get());
    }

    // style 0 plain, 1 underline, 2 bold, 3 bold and underline, 4 link.
    GlyphFont* GetFont(int style) const;
    CSchemeFont& GetTextFont() { return *m_textFont; }
    const CSchemeFont& GetTextFont() const { return *m_textFont; }
    CSchemeDrawOrder& GetDrawOrder() { return m_drawOrder; }
    const CSchemeDrawOrder& GetDrawOrder() const { return m_drawOrder; }
    CSchemeColourMap& GetColourMap() { return m_colourMap; }
    const CSchemeColourMap& GetColourMap() const { return m_colourMap; }
    CSchemeMargins& GetMargins() { return m_margins; }
    const CSchemeMargins& GetMargins() const { return m_margins; }
    CSchemeUsage& GetUsage() { return m_usage; }
    const CSchemeUsage& GetUsage() const { return m_usage; }
    COLORREF GetBackgroundColour() const { return m_background; }
    void SetBackgroundColour(COLORREF colour) { m_background = colour; }

private:
    const CString& ItemName(int index) const;
    void Load(const SchemeFileReader& file);
    void LoadItems(const SchemeFileReader& file, int pass);
    void LoadSettings(const SchemeFileReader& file);

    std::vector<std::unique_ptr<CSchemeItem>> m_items;
    CSchemeDrawOrder m_drawOrder{this};
    CSchemeColourMap m_colourMap;
    std::unique_ptr<CSchemeFont> m_textFont;
    CSchemeMargins m_margins;
    CSchemeUsage m_usage;
    COLORREF m_background = 0xFFFFFF;
    std::uint64_t m_serial = NextSerial();

    static std::uint64_t NextSerial();
};
