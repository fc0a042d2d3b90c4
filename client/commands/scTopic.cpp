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
    CString target, text;
    if (!ParseTargetAndText(words, channel, nick, target, text))
        return 0;
    // Blanks alone after the channel ask for the topic: they never set a blank one.
    if (text.SpanIncluding(" ").GetLength() == text.GetLength())
        Send("TOPIC " + target);
    else
        Send("TOPIC " + target + " :" + text);
    return 1;
}
