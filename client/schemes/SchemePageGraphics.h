// CSchemePageGraphics: the scheme editor's page for what is drawn: images,
// fade boxes and hot spots in their draw order, their corners, a fade box's
// colour and opacity, a hot spot's pictures, sounds and click action. Lines
// stand for draw-order positions (and a hot spot's state images); the page
// keeps positions, never item pointers, since every apply replaces the copy.
#pragma once

#include "base/String.h"
#include "ui/PropertyPage.h"

#include <vector>

class CDC;
class CScheme;
class CSchemesWindow;

class CSchemePageGraphics : public CPropertyPage {
public:
    enum {
        ItemList = 1305, AddButton = 1080, DeleteButton = 1081, UpButton = 1082, DownButton = 1083,
        TopLeftBoxes = 1271, BottomRightBoxes = 1277, Restrict = 1283, Preview = 1284, OpenImage = 1321,
        ColourLabel = 1293, ColourSwatch = 1294, Opacity = 1295, ActionLabel = 1289, UrlAction = 1290,
        CommandAction = 1291, ActionText = 1292, SoundsLabel = 1285, SoundButton0 = 1286,
        AddFadebox = 6000, AddImage = 6001, AddHotspot = 6002
    };

    CSchemePageGraphics();

protected:
    BOOL OnInitDialog() override;
    void OnSelChange();
    void OnAdd();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnPlacementChange(UINT id);
    void OnRestrict();
    void OnOpenImage();
    void OnActionKind(UINT id);
    void OnActionText();
    void OnSound(UINT id);
    void OnHScroll(UINT code, UINT position, class CScrollBar* bar);

    DECLARE_MESSAGE_MAP()

private:
    // A list line: a draw-order position, and for a hot spot's picture line its state.
    struct Line {
        int position;
        int state;  // -1: the entry itself
    };

    CScheme* Scheme() const;
    void Changed();
    void Rebuild(int selectPosition);
    void ShowSelection();
    const Line* Selected() const;
    // The item the placement boxes edit: the hot spot's state image for a picture line.
    class CSchemeDrawable* SelectedDrawable() const;
    class CSchemeImage* SelectedImage() const;
    class CSchemeFadebox* SelectedFadebox() const;
    class CSchemeHotspot* SelectedHotspot() const;
    bool RestrictHolds() const;
    void ApplyRestrict();
    void PaintPreview(CDC& dc, const RECT& client) const;
    void PaintSwatch(CDC& dc, const RECT& client) const;
    void ColourClicked();
    void Move(int by);

    std::vector<Line> m_lines;
    bool m_filling = false;
};
