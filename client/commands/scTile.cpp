/*
 * Arranges the MDI child windows of the main frame by a one-letter argument. Disabled windows are
 * left out in each arrangement.
 */
#include "commands/scTile.h"

#include "core/MainFrm.h"
#include "script/Variable.h"

C_scTile::C_scTile()
    : CSlashCommand("Tile", {argText}, "This command tiles the windows on the Kestrin screen. To use: \"/Tile\" "
                    "- add h or v for a horizontal or vertical tile, or c for a cascade.")
{
}

int C_scTile::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // Without a frame or its MDI client there is nothing to arrange, and the command ends quietly.
    if (!g_mainFrame || !g_mainFrame->m_hWndMDIClient)
        return 1;
    const CString how = parsed[0].GetString();
    // Only c and h are tested for; v and anything else get the vertical tile.
    if (how == "c")
        g_mainFrame->MDICascade(MDITILE_SKIPDISABLED);
    else if (how == "h")
        g_mainFrame->MDITile(MDITILE_HORIZONTAL | MDITILE_SKIPDISABLED);
    else
        g_mainFrame->MDITile(MDITILE_VERTICAL | MDITILE_SKIPDISABLED);
    return 1;
}
