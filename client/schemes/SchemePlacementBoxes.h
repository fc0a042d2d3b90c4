// The six edit boxes of a placement on a scheme editor page: pixels, 256ths
// of the width, 256ths of the height, for x and then y, on consecutive ids.
#pragma once

#include "schemes/SchemePlacement.h"

class CDialog;

void ShowPlacement(CDialog& page, int firstId, const CSchemePlacement& placement);
// Reads the six boxes; a box that holds no number counts as 0.
CSchemePlacement ReadPlacement(const CDialog& page, int firstId);
