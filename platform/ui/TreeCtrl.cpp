#include "ui/TreeCtrl.h"

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // Item texts are not limited; grow the buffer until the text fits.
    for (int size = 256;; size *= 4) {
        CString text;
        TVITEM tv{TVIF_TEXT, item, 0, 0, text.GetBuffer(size), size, 0, 0, 0, 0};
        if (!GetItem(&tv))
            return CString();
        text.ReleaseBuffer();
        if (text.GetLength() < size - 1 || size > (1 << 24))
            return text;
    }
}
