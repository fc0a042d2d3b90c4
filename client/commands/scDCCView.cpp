/*
 * Offers the user a copy of one of their own files by imitating an offer from another client. The
 * file is copied to a temporary folder, a listener is opened on the copy, and a PRIVMSG line from
 * "DCCView" is posted to the network window as if a server had sent it. Nothing is sent to the IRC
 * server for the offer.
 */
#include "commands/scDCCView.h"

#include "base/File.h"
#include "base/FileSystem.h"
#include "commands/scDCC.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "dcc/DCCAddress.h"
#include "dcc/DCCListenSocket.h"
#include "script/Variable.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

C_scDCCView::C_scDCCView()
    : CSlashCommand("DCCView", {argWord}, "The DCCView command is used when you want to DCC a file to "
                    "yourself... ;) This is mostly useful for viewing files with graphics plugins. Example: "
                    "\"/dccview pics\\Filename.jpg\" ")
{
}

int C_scDCCView::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString path = parsed[0].GetString();
    {
        // Tests the source before a temporary folder is made, so an unreadable path leaves nothing
        // behind.
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
            C_scDCC::ShowError("Error opening requested file");
            return 1;
        }
    }
    const CString name = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    // The copy goes into a folder of its own, where nobody else can have put a file or a link
    // of that name first.
    CString folder;
    // The || order matters: the copy is tried only once the folder exists and its path is filled
    // in.
    if (!CreatePrivateTempFolder(folder) || !CopyFile(path, folder + "\\" + name, FALSE)) {
        C_scDCC::ShowError("Error copying the file to the temporary folder");
        return 1;
    }
    CDCCListenSocket* listener = nullptr;
    try {
        // The listener gets the copy, not the original, and must exist before the line is built,
        // which needs its port and length.
        listener = new CDCCListenSocket("DCCView", folder + "\\" + name);
    } catch (const CString& text) {
        C_scDCC::ShowError(text);
        return 1;
    }
    const CString receiver = g_state.currentNick.IsEmpty() ? CString("You") : g_state.currentNick;
    // The name keeps its blanks: quoted, the offer reads it whole.
    const CString offered = name.Find(' ') >= 0 ? "\"" + name + "\"" : name;
    // For "my cat.jpg" the offered name is "my cat.jpg" inside double quotes; a name without
    // blanks goes in bare.
    CString line;
    line.Format(":DCCView!your@PC PRIVMSG %s :\x01" "DCC SEND %s %u %i %llu\x01", receiver, offered,
                unsigned(OwnAddressNumber()), listener->GetPort(), (unsigned long long)listener->GetLength());
    // PostMessage returns before the line is handled, so the text must live on the heap. Once
    // posted, it belongs to the receiving window; if there is no window or posting fails, it is
    // freed here.
    auto* received = new CString(line);
    if (!IsWindow(g_state.networkWnd) ||
        !::PostMessage(g_state.networkWnd, UM_ReceivedLine, reinterpret_cast<WPARAM>(received), 0))
        delete received;
    return 1;
}
