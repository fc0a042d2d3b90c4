/*
 * Turns a typed kind, nick and text into a DCC offer, sent as a PRIVMSG with the DCC request
 * between \x01 bytes. A listening socket is made first, because the offer must carry its port and,
 * for a file, its length. OfferFile and ShowError are static, so other commands can use them
 * without going through Execute.
 */
#include "commands/scDCC.h"

#include "base/File.h"
#include "dcc/DCCAddress.h"
#include "dcc/DCCChatListenSocket.h"
#include "dcc/DCCListenSocket.h"
#include "script/Variable.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <memory>

C_scDCC::C_scDCC()
    : CSlashCommand("dcc", {argWord, argNick, argText}, "The DCC command is used for chatting or transferring "
                    "files directly between two users, without going through the IRC servers.An example: \"/dcc "
                    "send Nick Filename\" ")
{
}

void C_scDCC::ShowError(const CString& text)
{
    CWnd* main = AfxGetMainWnd();
    ::MessageBox(main ? main->m_hWnd : nullptr, text, "DCC error", MB_OK | MB_ICONEXCLAMATION);
}

void C_scDCC::OfferFile(const CString& nick, const CString& path)
{
    {
        // Only a test that the file can be read; the inner scope closes it again before the
        // listener is given the path.
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
            ShowError("Error opening requested file");
            return;
        }
    }
    CDCCListenSocket* listener = nullptr;
    // The constructor reports failure by throwing a CString; returning here keeps an offer without
    // a listener from being sent.
    try {
        listener = new CDCCListenSocket(nick, path);
    } catch (const CString& text) {
        ShowError(text);
        return;
    }
    // The name without its folders; blanks would end it early on the other side.
    CString name = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    // For "C:\pics\my cat.jpg" the last separator is at 7, so the name starts at 8 and becomes
    // "my_cat.jpg". Without a separator, -1 + 1 keeps the whole path.
    name.Replace(' ', '_');
    CString line;
    // The literal is split after \x01 because the D and C of "DCC" are hex digits and would be
    // read as part of the escape.
    line.Format("PRIVMSG %s :\x01" "DCC SEND %s %u %i %llu\x01", nick, name, unsigned(OwnAddressNumber()),
                listener->GetPort(), (unsigned long long)listener->GetLength());
    Send(line);
}

int C_scDCC::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[3];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString kind = parsed[0].GetString();
    const CString target = parsed[1].GetString();
    if (kind.CompareNoCase("SEND") == 0) {
        OfferFile(target, parsed[2].GetString());
        return 1;
    }
    if (kind.CompareNoCase("CHAT") == 0) {
        CDCCChatListenSocket* listener = nullptr;
        try {
            listener = new CDCCChatListenSocket(target);
        } catch (const CString& text) {
            ShowError(text);
            return 1;
        }
        CString line;
        line.Format("PRIVMSG %s :\x01" "DCC CHAT chat %u %i\x01", target, unsigned(OwnAddressNumber()),
                    listener->GetPort());
        Send(line);
        return 1;
    }
    // An unknown kind is refused with 0, while a failed offer returns 1 because the error box has
    // already told the user.
    return 0;
}
