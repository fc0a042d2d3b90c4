// CSlashCommand: one built-in command: its word, the kinds of its arguments, its help text and
// what it does. ParseArguments turns the words of a typed line, or the typed values of a script
// call, into one value per argument or refuses them, so that the processor can try the next
// command of the same word.
#pragma once

#include "base/String.h"

#include <initializer_list>
#include <vector>

class COutputBuffer;
class CVariable;

class CSlashCommand {
public:
    enum ArgumentKind {
        argChannel = 0,  // "#", "&" or "+" first; "#" alone or nothing: the caller's channel
        argInteger = 1,
        argWord = 2,
        argText = 3,     // last: the rest of the line; missing or blanks alone: empty
        argNick = 4,     // anything but a channel; "$" alone: the caller's nick
    };
    static constexpr int MaxArguments = 15;

    virtual ~CSlashCommand() = default;
    CSlashCommand(const CSlashCommand&) = delete;
    CSlashCommand& operator=(const CSlashCommand&) = delete;

    // words: the argument values, ended by the raw text "". 1 when the command took its
    // arguments and ran; 0 when it refused them, having changed and printed nothing.
    virtual int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable* result) = 0;

    // Fills parsed[0] to parsed[count - 1] with one string or integer each; 1, or 0 when the
    // words do not fit the kinds. A text argument that runs out of words ends the parsing with
    // success and leaves the arguments after it unfilled.
    int ParseArguments(CVariable* words, const CString& channel, const CString& nick, CVariable* parsed) const;

    const CString& GetWord() const { return m_word; }
    int GetArgumentCount() const { return m_count; }
    int GetArgumentKind(int k) const { return k >= 0 && k < m_count ? m_kinds[k] : -1; }
    const CString& GetHelp() const { return m_help; }

protected:
    CSlashCommand(const char* word, std::initializer_list<int> kinds, const char* help);

    // The two arguments of a command that sends text to a target; 0 when the words do not fit.
    int ParseTargetAndText(CVariable* words, const CString& channel, const CString& nick, CString& target,
                           CString& text) const;
    // ParseArguments that also refuses when the words ran out at a text argument before the
    // last, so that no argument is left unfilled.
    int ParseEveryArgument(CVariable* words, const CString& channel, const CString& nick, CVariable* parsed) const;
    // A script function's value: the result becomes one string, integer or string array.
    static void ReturnString(CVariable* result, const CString& value);
    static void ReturnInteger(CVariable* result, int value);
    static void ReturnStrings(CVariable* result, const std::vector<CString>& values);
    // Hands one line to the network window for the server.
    static void Send(const CString& line);
    // The usual command of one text argument: the prefix followed by the text goes to the server.
    int SendWithText(CVariable* words, const CString& channel, const CString& nick, const CString& prefix) const;
    // Writes one line of IRC-coded text to the sink.
    static void Print(COutputBuffer* sink, const CString& text);
    // The line of a sound that cannot be played (missing, or sounds switched off).
    static void SayNoSound(COutputBuffer* sink, const CString& name);
    // What a command whose part of the client has not come yet does: the usage text for
    // arguments that do not fit, else a line saying that it cannot run yet.
    int NotAvailableYet(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink) const;
    // That line alone.
    void SayNotAvailableYet(COutputBuffer* sink) const;

private:
    CString m_word;
    int m_count = 0;
    int m_kinds[MaxArguments] = {};
    CString m_help;
};

// The message capture. A window that shows the user's own message itself sets it to "!"
// before it runs a /msg or /CTCP line; the command then stores the text it sent here instead
// of echoing it.
extern CString g_sentMessageText;
