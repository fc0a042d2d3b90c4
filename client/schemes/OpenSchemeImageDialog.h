// COpenSchemeImageDialog: loads a picture with transparency into one image
// item of the scheme being edited: a solid 24-bit bitmap, then a greyscale
// transparency bitmap of the same size, or a raw RGBA file of a size typed in.
// Each Open button has an id of its own, so Esc and the close box only close
// the dialog; what was loaded already stays.
#pragma once

#include "ui/Dialog.h"

class CSchemesWindow;

class COpenSchemeImageDialog : public CDialog {
public:
    enum { IDD = 215, OpenSolid = 1331, OpenMask = 1332, OpenRaw = 1333, WidthBox = 1322, HeightBox = 1323 };

    // item: the index of the image item in the editor's working copy.
    COpenSchemeImageDialog(CSchemesWindow* window, int item, CWnd* parent);

protected:
    BOOL OnInitDialog() override;
    void OnOpenSolid();
    void OnOpenMask();
    void OnOpenRaw();

    DECLARE_MESSAGE_MAP()

private:
    // The path chosen in an open-file dialog, or empty on Cancel.
    CString ChooseFile(const char* title, const char* extension, const char* filter);
    // Puts the picture into the item; false (after telling the user) when it does not fit.
    bool Store(const class AlphaImage& picture);
    void Tell(const CString& title, const CString& text);

    CSchemesWindow* m_window;
    int m_item;
};
