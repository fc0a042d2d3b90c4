#include "commands/scChanInfo.h"

#include "script/Variable.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

C_scChanInfo::C_scChanInfo()
    : CSlashCommand("ChanInfo", {argWord}, "This command is used to get info about a channel. To use: "
                    "\"/ChanInfo #channel\". ")
{
}

int C_scChanInfo::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                          CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString name = parsed[0].GetString();
    // The bar refuses a second window for a channel (its title begins "name:"): the one open
    // comes forward instead.
    if (g_switchBar) {
        for (int i = 0; i < g_switchBar->GetButtonCount(); ++i) {
            CPlumWnd* window = g_switchBar->GetButtonWindow(i);
            if (window->GetClassWord() == "CChanInfoWindow" &&
                window->GetWindowName().CompareNoCase(name + ":") == 0) {
                g_switchBar->RestoreWindow(window);
                return 1;
            }
        }
    }
    // Waits for the channel-information window: make one for the name and Create it. A refused
    // Create has deleted the object: look the window up again as above, never touch the object.
    SayNotAvailableYet(sink);
    return 1;
}
