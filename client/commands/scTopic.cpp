#include "commands/scTopic.h"

#include "script/Variable.h"

C_scTopic::C_scTopic()
    : CSlashCommand("Topic", {argChannel, argText}, "This command is used to change the topic on a channel. To "
                    "use: \"/topic #channelname New topic\" ")
{
}

int C_scTopic::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                       CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    const CString text = parsed[1].GetString();
    // Blanks alone after the channel ask for the topic: they never set a blank one.
    if (text.SpanIncluding(" ").GetLength() == text.GetLength())
        Send("TOPIC " + target);
    else
        Send("TOPIC " + target + " :" + text);
    return 1;
}
