/*
 * Hands the words to SendWithText behind the LIST prefix, whose closing blank keeps the verb apart
 * from the pattern.
 */
#include "commands/scList.h"

C_scList::C_scList()
    : CSlashCommand("list", {argText}, "This command is used to list channels whose names include a certain "
                    "word. Leave out the word to list all channels. To use: \"/list *word*\" ")
{
}

int C_scList::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    return SendWithText(words, channel, nick, "LIST ");
}
