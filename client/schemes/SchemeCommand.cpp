/*
 * Loads, stores, copies and runs the command line behind a hot spot. The text goes from a file
 * entry into m_command and back through Write with the same closing NUL. Run works out a channel
 * or nick from the pane's parent window and hands both, with the text, to the global command
 * processor.
 */
#include "schemes/SchemeCommand.h"

#include "commands/CommandProcessor.h"
#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "windows/ChanWnd.h"
#include "windows/NamesList.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"

CSchemeCommand::CSchemeCommand(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeAction(name, scheme)
{
    // The length test comes first because data[length - 1] would wrap round on an empty entry.
    // String stops at the first NUL, so text after an earlier one is dropped.
    if (length == 0 || data[length - 1] != 0)
        SchemeEntryReader::Corrupt();
    m_command = SchemeEntryReader(data, length).String();
}

CSchemeCommand::CSchemeCommand(const CSchemeCommand& item, CScheme* scheme)
    : CSchemeAction(item.m_name, scheme), m_command(item.m_command)
{
}

CSchemeCommand::CSchemeCommand(const CString& name, CScheme* scheme) : CSchemeAction(name, scheme) {}

void CSchemeCommand::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.String(m_command);
    out.WriteTo(file, m_name, "COMMAND");
}

CSchemeItem* CSchemeCommand::Copy(CScheme* scheme) const
{
    return new CSchemeCommand(*this, scheme);
}

void CSchemeCommand::Run(COutputWnd* pane) const
{
    if (!g_commandProcessor || !pane)
        return;
    // As if typed in the window that owns the pane.
    CString channel;
    CString nick;
    if (auto* window = dynamic_cast<CPlumWnd*>(pane->GetParent())) {
        const CString word = window->GetClassWord();
        if (word == "CChanWnd") {
            channel = window->GetWindowName();
            if (auto* chan = dynamic_cast<CChanWnd*>(window); chan && chan->GetNamesList()) {
                const CNamesList& names = *chan->GetNamesList();
                // With no name selected the nick stays empty and the command still runs.
                if (const int selected = names.GetCurSel(); selected >= 0)
                    nick = names.GetNickAt(selected);
            }
        } else if (word == "CMessageWnd") {
            nick = window->GetWindowName();
        }
        // Waits for the DCC chat window: its partner's nick.
    }
    ob<COutputWnd> sink(pane);
    g_commandProcessor->ProcessLine(m_command, channel, nick, &sink);
}
