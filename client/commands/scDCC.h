// /dcc: offers a DCC chat or file to a nick.
#pragma once

#include "commands/SlashCommand.h"

class C_scDCC : public CSlashCommand {
public:
    C_scDCC();
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override;

    // Offers the file to the nick: listens for the peer and announces the offer. A file that
    // cannot be offered shows the "DCC error" box, and nothing is announced.
    static void OfferFile(const CString& nick, const CString& path);
    // The "DCC error" box over the main window.
    static void ShowError(const CString& text);
};
