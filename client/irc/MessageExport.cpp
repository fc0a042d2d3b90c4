/*
 * Passes message fields to and from the script system variables by name. Each function checks for
 * the table itself, so message kinds can call them without a test of their own.
 */
#include "irc/MessageExport.h"

#include "irc/IRCAddress.h"
#include "script/SystemVariables.h"

void ExportString(const char* name, const CString& value)
{
    if (g_systemVariables)
        g_systemVariables->SetStringByName(name, value);
}

void ExportInteger(const char* name, int value)
{
    if (g_systemVariables)
        g_systemVariables->SetIntegerByName(name, value);
}

void ExportSender(const IRCAddress& address)
{
    ExportString("sSysSenderNick", address.nick);
    ExportString("sSysSenderUsername", address.user);
    ExportString("sSysSenderHostname", address.host);
}

void ExportParams(const CString* params)
{
    if (!g_systemVariables)
        return;
    // An index of 0 becomes -1 here and ends the export. From there the 14 variables are written
    // by position, so they must stand in a row in the table.
    const int first = g_systemVariables->FindIndex("sSysParam1") - 1;
    if (first < 0)
        return;
    for (int k = 0; k < 14; ++k)
        g_systemVariables->SetString(first + k, params[k]);
}

BOOL ImportText(CString& text)
{
    if (!g_systemVariables)
        return FALSE;
    text = g_systemVariables->GetStringByName("sSysText");
    return TRUE;
}
