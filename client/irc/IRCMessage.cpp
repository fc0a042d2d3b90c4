#include "irc/IRCMessage.h"

#include "irc/ColourCodes.h"
#include "core/CurrentOutput.h"
#include "irc/MessageExport.h"
#include "irc/MessagePrefs.h"
#include "core/RecentSenders.h"
#include "irc/imChannelEvent.h"
#include "irc/imGlobalEvent.h"
#include "irc/imInvite.h"
#include "irc/imKill.h"
#include "irc/imNotice.h"
#include "irc/imPRIVMSG.h"
#include "irc/imServerNotice.h"
#include "irc/imServerNumeric.h"
#include "irc/imSilence.h"
#include "irc/imWallops.h"
#include "windows/CellText.h"

#include <string_view>
#include <utility>

CellText CIRCMessage::UnrecognisedNote(const CString& raw)
{
    return CellText(MessageColour(14) + "- Unrecognised IRC data [") + CellText::Verbatim(raw, MessageColour(13)) +
           CellText(MessageColour(14) + "]");
}

CIRCMessage::CIRCMessage(CIRCMessage&& other) noexcept
    : m_type(other.m_type),
      m_handled(other.m_handled),
      m_raw(std::move(other.m_raw)),
      m_text(std::move(other.m_text)),
      m_sender(std::move(other.m_sender)),
      m_command(std::move(other.m_command))
{
    for (int i = 0; i < MaxParams; ++i) {
        if (!other.m_params[i].IsEmpty())
            m_params[i] = std::move(other.m_params[i]);
    }
}

void CIRCMessage::CopyParams(const CIRCMessage& from)
{
    for (int i = 0; i < MaxParams; ++i)
        m_params[i] = from.m_params[i];
}

BOOL CIRCMessage::Parse()
{
    m_text.Empty();
    m_sender.Empty();
    m_command.Empty();
    for (CString& p : m_params)
        p.Empty();

    // The IRC rules: the prefix runs to the first blank, the command to the
    // next, and the trailing text starts at the first " :" after the command,
    // so colons in the prefix or in middle parameters (IPv6 hosts, times) are
    // just characters.
    const std::string_view line = m_raw.view();
    if (line.empty() || line[0] != ':')
        return FALSE;
    const std::size_t senderEnd = line.find(' ');
    if (senderEnd == std::string_view::npos || senderEnd == 1)
        return FALSE;
    std::size_t commandEnd = line.find(' ', senderEnd + 1);
    if (commandEnd == std::string_view::npos)
        commandEnd = line.size();
    if (commandEnd == senderEnd + 1)
        return FALSE;
    m_sender.SetString(line.data() + 1, int(senderEnd - 1));
    m_command.SetString(line.data() + senderEnd + 1, int(commandEnd - senderEnd - 1));
    m_command.MakeUpper();

    std::size_t middleEnd = line.size();
    if (commandEnd < line.size()) {
        const std::size_t colon = line.find(" :", commandEnd);
        if (colon != std::string_view::npos) {
            middleEnd = colon;
            m_text.SetString(line.data() + colon + 2, int(line.size() - colon - 2));
            if (StripColoursPreference())
                StripColourCodes(m_text);
        }
    }

    // Two blanks in a row give an empty parameter. Past MaxParams - 1 the rest
    // is ignored: the last slot stays the empty end mark.
    int count = 0;
    for (std::size_t start = commandEnd + 1; start <= middleEnd && count < MaxParams - 1;) {
        std::size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos || blank >= middleEnd) {
            if (start < middleEnd)
                m_params[count++].SetString(line.data() + start, int(middleEnd - start));
            break;
        }
        m_params[count++].SetString(line.data() + start, int(blank - start));
        start = blank + 1;
    }
    return TRUE;
}

CIRCMessage* CIRCMessage::Classify()
{
    if (!Parse()) {
        WriteToCurrentOutput(UnrecognisedNote(m_raw));
        return nullptr;
    }
    if (m_sender.Find('!') >= 0)
        g_recentSenders.Add(m_sender);

    using Recogniser = CIRCMessage* (*)(CIRCMessage&);
    static const Recogniser kinds[] = {
        C_imPRIVMSG::Classify, C_imChannelEvent::Classify, C_imNotice::Classify, C_imGlobalEvent::Classify,
        C_imInvite::Classify, C_imServerNumeric::Classify, C_imServerNotice::Classify, C_imKill::Classify,
        C_imSilence::Classify, C_imWallops::Classify,
    };
    // The winner takes the parsed fields, the raw line and the handled flag with it.
    for (Recogniser classify : kinds) {
        if (CIRCMessage* m = classify(*this))
            return m;
    }
    WriteToCurrentOutput(UnrecognisedNote(m_raw));
    return nullptr;
}

void CIRCMessage::SetScriptVariables()
{
    ExportString("sSysRawMessage", m_raw);
    ExportInteger("iSysHandled", m_handled);
}

void CIRCMessage::GetScriptVariables()
{
}
