/*
 * Passes sent text from the msg and CTCP commands to a window that draws its own line.
 * StartMessageCapture sets the "!" mark, the sending command replaces it by its text, and
 * EndMessageCapture fetches the text and clears the state. That state is global, so captures
 * cannot be nested.
 */
#include "commands/MessageCapture.h"

#include "base/Clock.h"
#include "commands/SlashCommand.h"
#include "core/MessageLines.h"
#include "core/Utilities.h"
#include "irc/ColourCodes.h"
#include "irc/MessagePrefs.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"

#include <vector>

namespace {

// Whether a msg command stored its text since the capture started: the text itself may be "!".
bool s_captured = false;

}  // namespace

void StartMessageCapture()
{
    g_sentMessageText = "!";
    s_captured = false;
}

bool EndMessageCapture(CString& sent)
{
    const bool captured = s_captured;
    sent = captured ? g_sentMessageText : CString();
    g_sentMessageText.Empty();
    s_captured = false;
    return captured;
}

void SendMessageText(COutputBuffer* sink, const CString& target, const CString& text,
                     const std::function<CString(const CString&)>& echo)
{
    // Cut before anything is sent, so that a refusal leaves the capture as it was.
    const std::vector<MessageLine> lines = MessageLines("PRIVMSG", target, text);
    if (lines.empty()) {
        CString note;
        note.Format("%s! Nothing was sent: %s leaves no room for text in a line to the server.", MessageColour(14),
                    AfterColourCode(target));
        if (sink)
            sink->Write(CellText(note));
        return;
    }
    // Read before the store below replaces the mark. A second msg in the same capture finds the
    // first text, such as "hi", and is echoed.
    const bool waiting = g_sentMessageText == "!";
    for (const MessageLine& line : lines) {
        SendIRCLine(line.line);
        if (!waiting && sink)
            sink->Write(CellText(echo(line.text)));
    }
    if (waiting) {
        g_sentMessageText = text;
        s_captured = true;
    }
}

void CaptureCTCP(COutputBuffer* sink, const CString& text, const CString& echo)
{
    if (g_sentMessageText != "!" && sink)
        sink->Write(CellText(echo));
    // Stored after the test above, which needs the old mark. s_captured stays as it is, so a CTCP
    // alone makes EndMessageCapture return false.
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
