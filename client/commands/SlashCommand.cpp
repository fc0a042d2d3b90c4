/*
 * Turns the words of a call into checked values and gives the commands their shared ways to send,
 * print and return results. A command's Execute first calls ParseArguments, directly or through a
 * helper such as SendWithText, and returns 0 if it fails, before any output. Raw text words follow
 * the rules of typed lines, with defaults for channel and nick; typed values from scripts are
 * matched strictly by component kind.
 */
#include "commands/SlashCommand.h"

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "irc/IRCMessage.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"
#include "windows/OutputBuffer.h"

#include <vector>

CString g_sentMessageText;

namespace {

// Split words keep the blank that ended them: "bob " must become "bob" before it is compared or
// put into a server line.
void CutTrailingBlank(CString& w)
{
    if (!w.IsEmpty() && w[w.GetLength() - 1] == ' ')
        w = w.Left(w.GetLength() - 1);
}

// A word of nothing but blanks (the end of a line with two or more of them) is no argument.
bool IsBlank(const CString& w)
{
    // An empty string counts as blank too; the word and nick cases rely on this after cutting " "
    // down to nothing.
    for (int i = 0; i < w.GetLength(); ++i) {
        if (w[i] != ' ')
            return false;
    }
    return true;
}

// Channel names, nicks and single words never hold control bytes; a line break in one would end
// the line to the server early and send something the user did not mean.
bool HasControlByte(const CString& w)
{
    for (int i = 0; i < w.GetLength(); ++i) {
        if (static_cast<unsigned char>(w[i]) < 0x20)
            return true;
    }
    return false;
}

// Even an empty text adds a component, which is how ParseEveryArgument tells an empty argument
// from an unfilled one.
CVariable StringValue(const CString& text)
{
    CVariable value;
    value.AddString(text);
    return value;
}

CVariable IntegerValue(int number)
{
    CVariable value;
    value.AddInteger(number);
    return value;
}

}  // namespace

CSlashCommand::CSlashCommand(const char* word, std::initializer_list<int> kinds, const char* help)
    : m_word(word), m_help(help)
{
    // Too many kinds leave m_count at 0, so that nothing is written past the end of m_kinds.
    if (kinds.size() > std::size_t(MaxArguments)) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    for (int kind : kinds)
        m_kinds[m_count++] = kind;
}

// Walks the kinds with k and the words with j. parsed needs room for m_count values, and words
// must end with the raw text "", since that is what stops the reading. On 0 some of parsed may
// already be filled.
int CSlashCommand::ParseArguments(CVariable* words, const CString& channel, const CString& nick,
                                  CVariable* parsed) const
{
    int j = 0;  // the value
    int c = 0;  // the component inside a typed value
    for (int k = 0; k < m_count; ++k) {
        const int kind = m_kinds[k];
        // Decided anew for each argument, so raw words and typed values may follow each other in
        // one list.
        if (!words[j].IsText()) {
            // A script's arguments: the components of typed values, taken one by one.
            while (!words[j].IsText() && c >= words[j].GetCount()) {
                // One value can serve several arguments: a value with a string and an integer
                // fills two kinds, then j moves on. Values without components are skipped.
                ++j;
                c = 0;
            }
            // Once typed values have run out there are no defaults: even a text argument is
            // refused, unlike in a typed line.
            if (words[j].IsText())
                return 0;
            const VariableComponent& component = words[j].GetComponent(c);
            if (kind == argInteger) {
                if (component.kind != kindInteger)
                    return 0;
                parsed[k] = IntegerValue(component.num);
            } else {
                if (component.kind != kindString)
                    return 0;
                const CString& s = component.str;
                if (kind != argText && HasControlByte(s))
                    return 0;
                // "#" is passed on as it stands here; only the raw words below replace it by the
                // caller's channel.
                if (kind == argChannel && !IsChannelChar(s[0]))
                    return 0;
                if (kind == argNick && (s.IsEmpty() || s[0] == '#'))
                    return 0;
                parsed[k] = StringValue(s);
            }
            ++c;
            continue;
        }

        CString w = words[j].GetText();
        // Text is exempt because IRC colour and bold codes are themselves control bytes.
        if (kind != argText && HasControlByte(w))
            return 0;
        if (w.IsEmpty()) {
            // No words left.
            if (kind == argChannel) {
                if (channel.IsEmpty())
                    return 0;
                // j stays on the end mark, so the next argument finds no words either: "/ban"
                // typed in a channel gets its channel here and is then refused for the missing
                // mask.
                parsed[k] = StringValue(channel);
                continue;
            }
            if (kind == argText) {
                parsed[k] = StringValue(CString());
                // Ends the parsing at once; values after this one stay unfilled, which
                // ParseEveryArgument checks for.
                return 1;
            }
            return 0;
        }
        switch (kind) {
        case argChannel:
            CutTrailingBlank(w);
            // A word that is no channel is refused rather than replaced by the default, so "/CTCP
            // bob VERSION" can fall to the command that takes a nick.
            if (!IsChannelChar(w[0]))
                return 0;
            if (w == "#") {
                // Outside a channel "#" stands for nothing: no empty channel goes to the server.
                if (channel.IsEmpty())
                    return 0;
                w = channel;
            }
            parsed[k] = StringValue(w);
            break;
        case argInteger: {
            if (IsBlank(w))
                return 0;
            // -1 stands for failure, so a typed line can never yield the number -1, while a
            // script's integer -1 passes above.
            const int number = ParseInt(w);
            if (number == -1)
                return 0;
            parsed[k] = IntegerValue(number);
            break;
        }
        case argWord:
            CutTrailingBlank(w);
            // Blanks alone are a missing word, not an empty one.
            if (IsBlank(w))
                return 0;
            parsed[k] = StringValue(w);
            break;
        case argText:
            // Only the last argument gathers the rest: "gone ", "to ", "lunch" become "gone to
            // lunch", blanks kept. A text argument before the last takes a single word.
            if (k == m_count - 1) {
                while (words[j + 1].IsText() && !words[j + 1].GetText().IsEmpty())
                    w += words[++j].GetText();
            }
            // Blanks alone are no text: "/away" followed by blanks comes back, not away with a blank reason.
            parsed[k] = StringValue(IsBlank(w) ? CString() : w);
            break;
        case argNick:
            // The counterpart of the channel case: commands sharing a word are told apart by this
            // refusal.
            if (IsChannelChar(w[0]))
                return 0;
            CutTrailingBlank(w);
            if (IsBlank(w))
                return 0;
            if (w == "$") {
                if (nick.IsEmpty())
                    return 0;
                w = nick;
            }
            parsed[k] = StringValue(w);
            break;
        default:
            ReportBug(__FILE__, __LINE__);
            return 0;
        }
        ++j;
        c = 0;
    }
    return 1;
}

// parsed must arrive fresh, since a value left from earlier use would hide an argument that was
// not filled.
int CSlashCommand::ParseEveryArgument(CVariable* words, const CString& channel, const CString& nick,
                                      CVariable* parsed) const
{
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    for (int k = 0; k < m_count; ++k) {
        if (parsed[k].GetCount() == 0)
            return 0;
    }
    return 1;
}

void CSlashCommand::ReturnString(CVariable* result, const CString& value)
{
    if (!result)
        return;
    // The type comes first, so that component 0 exists when it is written.
    result->SetType("s");
    result->GetComponent(0).str = value;
}

void CSlashCommand::ReturnInteger(CVariable* result, int value)
{
    if (!result)
        return;
    result->SetType("i");
    result->GetComponent(0).num = value;
}

void CSlashCommand::ReturnStrings(CVariable* result, const std::vector<CString>& values)
{
    if (!result)
        return;
    result->SetType("as");
    vec<CString>& strings = result->GetComponent(0).strs;
    for (const CString& value : values)
        strings.Add(value);
}

void CSlashCommand::Send(const CString& line)
{
    SendIRCLine(line);
}

int CSlashCommand::ParseTargetAndText(CVariable* words, const CString& channel, const CString& nick,
                                      CString& target, CString& text) const
{
    CVariable parsed[2];
    // The count is checked before parsing because ParseArguments writes m_count values and parsed
    // holds two.
    if (m_count != 2 || !ParseArguments(words, channel, nick, parsed))
        return 0;
    target = parsed[0].GetString();
    text = parsed[1].GetString();
    return 1;
}

int CSlashCommand::SendWithText(CVariable* words, const CString& channel, const CString& nick,
                                const CString& prefix) const
{
    CVariable parsed[1];
    // The same guard for an array of one value.
    if (m_count != 1 || !ParseArguments(words, channel, nick, parsed))
        return 0;
    Send(prefix + parsed[0].GetString());
    return 1;
}

void CSlashCommand::Print(COutputBuffer* sink, const CString& text)
{
    if (sink)
        sink->Write(CellText(text));
}

void CSlashCommand::SayNoSound(COutputBuffer* sink, const CString& name)
{
    CString text;
    text.Format("\x03%s- You don't have \x02%s\x02 [or sound is off].", MessageColour(13), name);
    Print(sink, text);
}

int CSlashCommand::NotAvailableYet(CVariable* words, const CString& channel, const CString& nick,
                                   COutputBuffer* sink) const
{
    // One element more than needed, so that a command without arguments still passes a real array.
    std::vector<CVariable> parsed(std::size_t(m_count) + 1);
    if (!ParseArguments(words, channel, nick, parsed.data()))
        return 0;
    // Said only after the arguments fit; the 1 that follows marks the call as handled.
    SayNotAvailableYet(sink);
    return 1;
}

void CSlashCommand::SayNotAvailableYet(COutputBuffer* sink) const
{
    CString text;
    text.Format("%s! The \x1f%s\x1f command is not available in this version yet.", MessageColour(14), m_word);
    Print(sink, text);
}
