/*
 * Turns the user's command template into a line for one nick and passes it to the command
 * processor. Nothing runs until both the preferences and the processor exist.
 */
#include "windows/DoubleClickCommand.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "windows/OutputBuffer.h"

CString DoubleClickLine(const CString& command, const CString& nick)
{
    // The processor reads "%" as the start of a reference, so the nick goes in protected.
    const CString standIn = ProtectPercents(nick);
    const std::string_view text = command.view();
    CString line;
    std::size_t at = 0;
    // The test is <= so that an empty last word is visited too and trailing spaces survive.
    // "/query %" with Bob gives the words "/query" and "%", hence "/query Bob"; then at becomes
    // size + 1 and the loop ends.
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(at, end - at);
        line += word == "%" ? standIn : CString(word);
        if (end < text.size())
            line += ' ';
        at = end + 1;
    }
    return line;
}

void RunDoubleClickCommand(const CString& channel, const CString& nick)
{
    if (!g_state.userPrefs || !g_commandProcessor)
        return;
    ob<COutputWnd> sink(g_state.currentOutput);
    g_commandProcessor->ProcessLine(DoubleClickLine(g_state.userPrefs->m_DoubleClickCommand, nick), channel, nick, &sink);
}
