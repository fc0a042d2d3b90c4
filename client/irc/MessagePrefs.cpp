#include "irc/MessagePrefs.h"

#include "core/GlobalState.h"
#include "core/UserPrefs.h"

// Before the preferences exist (early start-up, tests) the settings' defaults
// apply: no stripping, every colour slot 0.
bool StripColoursPreference()
{
    return g_state.userPrefs && g_state.userPrefs->m_StripColours;
}

CString MessageColour(int n)
{
    return g_state.userPrefs ? g_state.userPrefs->ColourCode(n) : CString("\x03" "00");
}
