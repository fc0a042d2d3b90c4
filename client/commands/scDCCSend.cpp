#include "commands/scDCCSend.h"

#include "commands/scDCC.h"
#include "script/Variable.h"
#include "ui/FileDialog.h"
#include "ui/WinApp.h"

C_scDCCSend::C_scDCCSend()
    : CSlashCommand("DCCSend", {argNick}, "Use this command to send a file to another on-line user. To use: "
                    "\"/dccsend Nick\". Do not include filename, because you'll get a dialog box to choose it.")
{
}

int C_scDCCSend::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "All files (*.*)|*.*||",
                       AfxGetMainWnd());
    const CString title = "Choose file to send to " + target;
    dialog.m_ofn.lpstrTitle = title;
    // The chosen path goes to the offer as it is, never through the processor's expansion of
    // the line, which would change a path that holds "%".
    if (dialog.DoModal() == IDOK)
        C_scDCC::OfferFile(target, dialog.GetPathName());
    return 1;
}
