/*
 * Carries the six numbers of a placement to and from edit boxes, value i in box firstId + i.
 */
#include "schemes/SchemePlacementBoxes.h"

#include "ui/Dialog.h"

void ShowPlacement(CDialog& page, int firstId, const CSchemePlacement& placement)
{
    int values[6];
    placement.Get(values);
    // TRUE shows the number as signed, so -5 cast to UINT still appears as -5.
    for (int i = 0; i < 6; ++i)
        page.SetDlgItemInt(firstId + i, UINT(values[i]), TRUE);
}

CSchemePlacement ReadPlacement(const CDialog& page, int firstId)
{
    int values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = int(page.GetDlgItemInt(firstId + i, nullptr, TRUE));
    CSchemePlacement placement;
    placement.Set(values);
    return placement;
}
