// How the IRC message kinds write themselves into the script system variables.
// Without a system-variables table (before start-up made it) nothing happens.
#pragma once

#include "base/String.h"

class IRCAddress;

void ExportString(const char* name, const CString& value);
void ExportInteger(const char* name, int value);
// "sSysSenderNick", "sSysSenderUsername" and "sSysSenderHostname".
void ExportSender(const IRCAddress& address);
// params[0..13] into "sSysParam1" to "sSysParam14".
void ExportParams(const CString* params);
// What a script left in "sSysText"; FALSE (text unchanged) without a table.
BOOL ImportText(CString& text);
