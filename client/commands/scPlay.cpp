/*
 * Hands a target, a pause and a file path to g_filePlayer, which does the playing, and prints a
 * message when it can't start.
 */
#include "commands/scPlay.h"

#include "irc/MessagePrefs.h"
#include "script/FilePlayer.h"
#include "script/Variable.h"

C_scPlay::C_scPlay()
    : CSlashCommand("Play", {argWord, argInteger, argText}, "This command plays a text file to a channel or "
                    "nickname. Example (pausing 2 seconds per line): \"/play #channel 2 c:/fullpath/file.txt\".")
{
}

int C_scPlay::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                      CVariable*)
{
    CVariable parsed[3];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    CString line;
    // The order matters: the null test guards m_active, and the m_active test keeps Start from
    // being called while a file is playing.
    if (!g_filePlayer) {
        SayNotAvailableYet(sink);
    } else if (g_filePlayer->m_active) {
        line.Format("%s! A file is already playing.", MessageColour(14));
        Print(sink, line);
    } else if (!g_filePlayer->Start(parsed[0].GetString(), parsed[1].GetInteger(), parsed[2].GetString())) {
        line.Format("%s! Couldn't find that file - ensure you specify the full path.", MessageColour(14));
        Print(sink, line);
    }
    // A refusal still gives 1, since 0 is kept for arguments that don't parse.
    return 1;
}
