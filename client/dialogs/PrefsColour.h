// CPrefsColour: the preferences window's "Colours" page: the sixteen message colours, each chosen
// from a drop-down list of the sixteen IRC colours drawn as swatches, the highlight words and
// colour stripping. A choice counts as soon as its swatch is drawn.
#pragma once

#include "ui/ComboBox.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsColour : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 142;
    enum : int { kHighlight = 1326, kStripColours = 1243 };
    // The list of each colour setting, in setting order (colour 1 first).
    static constexpr int kLists[16] = {1032, 1033, 1034, 1035, 1036, 1039, 1040, 1041,
                                       1042, 1043, 1044, 1045, 1046, 1047, 1048, 1037};

    CPrefsColour();

    // The swatch of IRC colour n (0 to 15).
    static COLORREF Swatch(int n);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    void OnChange();
    void OnChooseColour(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    CHelpButton m_help;
    CComboBox m_lists[16];
    bool m_filled = false;
};
