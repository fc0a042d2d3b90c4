/*
 * Without an empty parameter, the copy ends at MaxParams or after 14 slots.
 */
#include "irc/ModeParams.h"

#include "irc/IRCMessage.h"

void CopyModeParams(const CString* params, CString* modeParams)
{
    for (int i = 2, k = 0; i < CIRCMessage::MaxParams && k < 14; ++i, ++k) {
        modeParams[k] = params[i];
        if (params[i].IsEmpty())
            break;
    }
}
