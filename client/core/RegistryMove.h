// Moves settings from one registry key to another below HKEY_CURRENT_USER:
// the earlier product kept its settings under another name.
#pragma once

#include "base/Types.h"

// Moves every value and subkey (at every level) of oldParent\oldName into
// newKey, creating newKey as needed, then deletes oldName. TRUE when there was
// nothing to move or everything moved; FALSE when a registry call failed (what
// was copied so far stays in both places).
BOOL MoveRegistryKey(LPCTSTR oldParent, LPCTSTR oldName, LPCTSTR newKey);

// The earlier product's settings to "Software\Orvanne\Kestrin".
BOOL MoveOldSettings();
