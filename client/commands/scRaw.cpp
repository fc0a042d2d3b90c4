#include "commands/scRaw.h"

#include "script/Variable.h"

C_scRaw::C_scRaw()
    : C_scRaw("raw", "This command is used to send raw commands to the server, usually ones that Kestrin doesn't "
                     "directly support. To use: \"/raw message that goes to server\" ")
{
}

C_scRaw::C_scRaw(const char* word, const char* help) : CSlashCommand(word, {argText}, help) {}

int C_scRaw::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                     CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString text = parsed[0].GetString();
    // Nothing to send is a mistake worth the usage text, not an empty line for the server.
    if (text.SpanIncluding(" ").GetLength() == text.GetLength())
        return 0;
    Send(text);
    return 1;
}
