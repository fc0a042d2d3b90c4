/*
 * Plays a sound here, then sends the target a CTCP SOUND and echoes it to the sink. Playing comes
 * first and decides the rest: if it fails, nothing is sent.
 */
#include "commands/scSound.h"

#include "irc/MessagePrefs.h"
#include "schemes/SoundSystem.h"
#include "script/Variable.h"

C_scSound::C_scSound()
    : CSlashCommand("Sound", {argWord, argWord, argText}, "(Script command, see help)")
{
}

int C_scSound::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                       CVariable*)
{
    CVariable parsed[3];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString target = parsed[0].GetString();
    const CString name = parsed[1].GetString();
    const CString text = parsed[2].GetString();
    if (!g_soundSystem || !g_soundSystem->Play(name)) {
        SayNoSound(sink, name);
        return 1;
    }
    // The \x01 bytes frame the CTCP inside the PRIVMSG. The case without text is separate so that
    // no stray space follows the name.
    if (text.IsEmpty())
        Send("PRIVMSG " + target + " :\x01SOUND " + name + "\x01");
    else
        Send("PRIVMSG " + target + " :\x01SOUND " + name + " " + text + "\x01");
    CString echo;
    echo.Format("%s-> \x02%s\x02: [%s] %s", MessageColour(0), target, name, text);
    Print(sink, echo);
    return 1;
}
