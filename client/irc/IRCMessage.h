// CIRCMessage: one IRC line taken apart (sender, command, middle parameters,
// trailing text) with the hierarchical type code of its kind. Parsing makes a
// base object; the kinds (C_im...) refine it into the most specific one.
#pragma once

#include "base/String.h"

class CellText;

class CIRCMessage {
public:
    // The middle parameters fill at most MaxParams - 1 slots: the slot after
    // the last one is always the empty end mark the kinds scan up to.
    static constexpr int MaxParams = 15;

    CIRCMessage() = default;
    CIRCMessage(const CIRCMessage&) = default;
    // Every kind is made by moving the parsed base into it: the empty parameter
    // slots, most of them, are left as they are instead of being moved one by one.
    // (A new field needs its line here.)
    CIRCMessage(CIRCMessage&& other) noexcept;
    CIRCMessage& operator=(const CIRCMessage&) = default;
    CIRCMessage& operator=(CIRCMessage&&) = default;

    // On a base object holding a raw line: parses it and returns a new heap
    // object of the most specific kind, or null (a note goes to the current
    // output pane). The parsed fields are handed over to the result.
    virtual CIRCMessage* Classify();
    // The note for a line that no kind claims: its bytes as they came, formatting codes shown
    // rather than applied, so that what a broken or hostile server sent can be read.
    static CellText UnrecognisedNote(const CString& raw);
    // Writes the message into the system variables before a script reaction runs.
    virtual void SetScriptVariables();
    // Reads what a script may have changed back into the message.
    virtual void GetScriptVariables();
    virtual ~CIRCMessage() = default;

    // The field that requests with a text filter compare with; null when the
    // kind has none (such requests never match it).
    virtual const CString* FilterText() const { return nullptr; }

    void CopyParams(const CIRCMessage& from);

    // Splits m_raw into sender, command, parameters and text. FALSE when the
    // line is not an IRC message with a sender.
    BOOL Parse();

    int m_type = 0;
    int m_handled = 0;
    CString m_raw;
    CString m_text;
    CString m_sender;
    CString m_command;
    CString m_params[MaxParams];
};

// True for the characters that start a channel name.
inline bool IsChannelChar(char ch)
{
    return ch == '#' || ch == '&' || ch == '+';
}

// A channel target of a normal message or notice: a channel mark first, or
// "@" and then one (a message to a channel's operators), two characters at least.
inline bool IsChannelTarget(const CString& target)
{
    return target.GetLength() >= 2 && (IsChannelChar(target.c_str()[0]) || (target.c_str()[0] == '@' && IsChannelChar(target.c_str()[1])));
}
