#include "commands/MessageCapture.h"

#include "base/Clock.h"
#include "commands/SlashCommand.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"

void CaptureMessage(COutputBuffer* sink, const CString& text, const CString& echo)
{
    if (g_sentMessageText == "!") {
        g_sentMessageText = text;
        return;
    }
    if (sink)
        sink->Write(CellText(echo));
}

void CaptureCTCP(COutputBuffer* sink, const CString& text, const CString& echo)
{
    if (g_sentMessageText != "!" && sink)
        sink->Write(CellText(echo));
    g_sentMessageText = text;
}

CString CTCPQueryLine(const CString& target, const CString& word, const CString& text)
{
    CString line;
    if (text.IsEmpty() && word.CompareNoCase("ping") == 0)
        line.Format("PRIVMSG %s :\x01PING %u\x01", target, unsigned(GetWallTime()));
    else if (text.IsEmpty())
        line = "PRIVMSG " + target + " :\x01" + word + "\x01";
    else
        line = "PRIVMSG " + target + " :\x01" + word + " " + text + "\x01";
    return line;
}
