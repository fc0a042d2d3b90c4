/*
 * Plays a named sound through g_soundSystem and reports when that can't be done.
 */
#include "commands/scPlaySound.h"

#include "schemes/SoundSystem.h"
#include "script/Variable.h"

C_scPlaySound::C_scPlaySound()
    : CSlashCommand("PlaySound", {argWord}, "This command plays a sound file on your computer; it doesn't send "
                    "anything over the IRC network. To use: \"/PlaySound file.wav\"")
{
}

int C_scPlaySound::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                           CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString name = parsed[0].GetString();
    // The null test comes first, so a missing sound system and a sound that Play refuses both end
    // in SayNoSound.
    if (!g_soundSystem || !g_soundSystem->Play(name))
        SayNoSound(sink, name);
    return 1;
}
