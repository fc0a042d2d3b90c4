/*
 * Runs commands by word: Execute walks the matches that Find returns, and the first command to
 * take the arguments ends the walk. The order of the Add calls therefore decides which of two
 * commands sharing a word is asked first.
 */
#include "commands/CommandGroup.h"

#include "commands/SlashCommand.h"
#include "core/ReportBug.h"
#include "irc/MessagePrefs.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"

CommandGroup::CommandGroup() = default;
CommandGroup::~CommandGroup() = default;

void CommandGroup::Add(CSlashCommand* command)
{
    m_commands.emplace_back(command);
}

int CommandGroup::Find(const CString& word, int start) const
{
    for (int i = start < 0 ? 0 : start; i < GetCount(); ++i) {
        if (m_commands[std::size_t(i)]->GetWord().CompareNoCase(word) == 0)
            return i;
    }
    return -1;
}

CSlashCommand* CommandGroup::GetAt(int index) const
{
    if (index < 0 || index >= GetCount()) {
        ReportBug(__FILE__, __LINE__);
        return nullptr;
    }
    return m_commands[std::size_t(index)].get();
}

int CommandGroup::Execute(const CString& word, CVariable* args, const CString& channel, const CString& nick,
                          COutputBuffer* sink, CVariable* result)
{
    int last = -1;
    for (int i = Find(word, 0); i != -1; i = Find(word, i + 1)) {
        // Remembers the latest match tried. If it is still -1 after the loop, the word is unknown
        // and the 0 returned lets the caller ask elsewhere; otherwise this command's help ends the
        // error text.
        last = i;
        if (m_commands[std::size_t(i)]->Execute(args, channel, nick, sink, result))
            return 1;
    }
    if (last == -1)
        return 0;
    CString text;
    text.Format("%s! Command \x1f%s\x1f received incorrect parameters %s- ", MessageColour(14), word,
                MessageColour(13));
    text += m_commands[std::size_t(last)]->GetHelp();
    if (sink)
        sink->Write(CellText(text));
    return 1;
}
