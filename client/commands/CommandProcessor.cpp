/*
 * Takes an input line to the first handler that accepts its command word. ProcessLine publishes
 * the channel and nick as system variables, expands references, splits the line and hands the
 * pieces to Dispatch. Dispatch tries modules, then plug-ins, then the command groups in their list
 * order, and IsCommand asks the same three in the same order without running anything. Both read
 * the same group list, so the position given to InsertGroup decides which group answers first.
 */
#include "commands/CommandProcessor.h"

#include "commands/CommandGroup.h"
#include "core/ReportBug.h"
#include "dcc/SCControl.h"
#include "irc/MessagePrefs.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"

CommandProcessor* g_commandProcessor = nullptr;

namespace {

// The value of the script variable a reference names, read by the reference's type letter;
// false when there is no such variable or it holds no value of that kind. Names resolve as in a
// script without module or locals: the system variables, then the installed modules' globals.
bool LookUpReference(const CString& name, CString& value)
{
    const ScriptContext context(0, nullptr, CString(), nullptr);
    int place = 0;
    int index = -1;
    context.FindVariable(name, place, index);
    if (index < 0)
        return false;
    CVariable* variable = nullptr;
    int access = 0;
    // A failed read arrives as a thrown CString; it is turned into false here, so the reference
    // stays in the line as typed.
    try {
        variable = context.GetVariable(place, index, &access);
    } catch (const CString&) {
        return false;
    }
    if (!variable || variable->GetCount() == 0)
        return false;
    const VariableComponent& component = variable->GetComponent(0);
    // The letter must agree with the kind of value held: a name starting with 's' whose variable
    // holds an integer gives false, with no conversion.
    switch (name[0]) {
    case 's':
        if (component.kind != kindString)
            return false;
        value = component.str;
        return true;
    case 'i':
        if (component.kind != kindInteger)
            return false;
        value.Format("%i", component.num);
        return true;
    case 'f':
        if (component.kind != kindFunction)
            return false;
        value = component.func;
        return true;
    default:
        ReportBug(__FILE__, __LINE__);
        return false;
    }
}

bool IsTypeLetter(char ch)
{
    return ch == 's' || ch == 'i' || ch == 'f';
}

}  // namespace

CommandProcessor::CommandProcessor() = default;
CommandProcessor::~CommandProcessor() = default;

void CommandProcessor::ProcessLine(CString line, CString channel, CString nick, COutputBuffer* sink)
{
    // Set before the expansion below, so that %sC% in this very line gives the channel of this
    // call.
    if (g_systemVariables) {
        g_systemVariables->SetStringByName("sC", channel);
        g_systemVariables->SetStringByName("sN", nick);
    }
    // This nick marks a line that must not be expanded; its percent signs stay as they are,
    // doubled ones included.
    if (nick == "!script")
        nick.Empty();
    else
        ExpandVariableReferences(line);

    // SplitWords returns at least its empty end piece, so words[0] exists even for an empty line.
    // "/join #a" gives "/join ", "#a" and ""; dropping the first character and the closing space
    // leaves "join".
    std::vector<CVariable> words = SplitWords(line);
    CString word = words[0].GetText().Mid(1);
    if (!word.IsEmpty() && word[word.GetLength() - 1] == ' ')
        word = word.Left(word.GetLength() - 1);
    COutputBuffer nowhere;
    CVariable result;
    // The arguments start at the second piece, or at the end piece itself when the line was empty.
    // They point into words, which lives until Dispatch returns.
    Dispatch(word, words.data() + (words.size() > 1 ? 1 : 0), channel, nick, sink ? sink : &nowhere, &result);
}

void CommandProcessor::Dispatch(const CString& word, CVariable* args, const CString& channel, const CString& nick,
                                COutputBuffer* sink, CVariable* result)
{
    // Each installed module, the last installed first, may run a function of this name
    // (without regard to case); the first that does ends the search.
    if (ModuleControl* modules = ModuleControl::Current()) {
        if (modules->CallFunction(word, args, channel, nick, sink, result))
            return;
    }
    // When the plug-in list exists, a plug-in that owns the word runs it and ends the search.
    if (g_scControl && g_scControl->CallCommand(word, args, result))
        return;
    // A group that holds the word returns 1 even when its commands refused the arguments, so later
    // groups with the same word are not asked.
    for (const auto& group : m_groups) {
        if (group->Execute(word, args, channel, nick, sink, result))
            return;
    }
    // Said once, after every table has declined.
    CString text;
    text.Format("%s! Couldn't find a \x1f%s\x1f command.", MessageColour(14), word);
    if (sink)
        sink->Write(CellText(text));
}

BOOL CommandProcessor::IsCommand(const CString& word) const
{
    ModuleControl* modules = ModuleControl::Current();
    if (modules && modules->HasFunction(word))
        return TRUE;
    // A plug-in command of this name, asked before the tables.
    if (g_scControl && g_scControl->HasCommand(word))
        return TRUE;
    for (const auto& group : m_groups) {
        if (group->Has(word))
            return TRUE;
    }
    return FALSE;
}

void CommandProcessor::InsertGroup(CommandGroup* group, int index)
{
    // An index equal to the count is valid and appends. A bad index is reported, but the group is
    // still added, at the end.
    if (index < 0 || index > GetGroupCount()) {
        ReportBug(__FILE__, __LINE__);
        index = GetGroupCount();
    }
    m_groups.emplace(m_groups.begin() + index, group);
}

CommandGroup* CommandProcessor::GetGroup(int index) const
{
    if (index < 0 || index >= GetGroupCount()) {
        ReportBug(__FILE__, __LINE__);
        return nullptr;
    }
    return m_groups[std::size_t(index)].get();
}

void CommandProcessor::ExpandVariableReferences(CString& line)
{
    int i = 0;
    while (i < line.GetLength() - 1) {
        if (line[i] != '%') {
            ++i;
            continue;
        }
        // The shortest reference has four characters, such as %iX%, hence the limit of length - 3.
        // Without a closing percent sign or a readable value, the text is kept and the scan moves
        // on by one.
        if (i < line.GetLength() - 3 && IsTypeLetter(line[i + 1]) && line[i + 2] >= 'A' && line[i + 2] <= 'Z') {
            const int close = line.Find('%', i + 1);
            CString value;
            if (close >= 0 && LookUpReference(line.Mid(i + 1, close - i - 1), value)) {
                line = line.Left(i) + value + line.Mid(close + 1);
                // Steps over the inserted value, so percent signs inside it are not expanded in
                // turn. With iX at 12, "a%iX%b" becomes "a12b" and the scan goes on at index 3,
                // the 'b'.
                i += value.GetLength();
                continue;
            }
        } else if (line[i + 1] == '%') {
            // A doubled percent sign becomes one, and the step below passes it, so it can't open a
            // reference: "%%sN%%" ends as "%sN%".
            line.Delete(i + 1);
        }
        ++i;
    }
}

std::vector<CVariable> CommandProcessor::SplitWords(const CString& line)
{
    std::vector<CVariable> words;
    CString rest = line;
    while (!rest.IsEmpty()) {
        const int length = rest.GetLength();
        int p = rest.Find(' ');
        if (p < 0)
            p = length - 1;
        // Extra spaces go to the front of the next word: "  b c" splits into "  b " and "c". No
        // character is dropped, so the pieces joined together give the line back.
        if (p == 0) {
            int q = 1;
            while (q < length && rest[q] == ' ')
                ++q;
            while (q < length && rest[q] != ' ')
                ++q;
            p = q < length ? q : length - 1;
        }
        CVariable word;
        word.SetText(rest.Left(p + 1));
        words.push_back(word);
        rest = rest.Mid(p + 1);
    }
    // The empty piece marks the end, as handlers get a bare pointer without a count.
    CVariable end;
    end.SetText(CString());
    words.push_back(end);
    return words;
}

// Doubles each percent sign so that ExpandVariableReferences turns the text back into what it was
// instead of reading references in it.
CString ProtectPercents(const CString& text)
{
    CString protectedText = text;
    protectedText.Replace("%", "%%");
    return protectedText;
}
