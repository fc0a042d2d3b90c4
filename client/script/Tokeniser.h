// CTokeniser: turns the source of one script function into tokens, resolving
// each name on the way (command word, the function itself, or a variable), so
// that an undefined name is reported before any parsing.
#pragma once

#include "base/String.h"
#include "script/Token.h"

class ScriptContext;

// Whether a word is a command word: start-up points this at the command
// processor; while it is null no word is a command.
extern bool (*g_isCommandWord)(const CString& word);

class CTokeniser {
public:
    CTokeniser(const CString& text, const ScriptContext* context);

    // 1 and the next token; 0 at the end (message empty) or on a lexical error
    // (message set, errorPosition at the offending token's start).
    int NextToken(CToken& token, int& errorPosition, CString& message);

private:
    bool ReadName(CToken& token, const CString& word, int& errorPosition, CString& message);

    CString m_text;
    int m_position = 0;
    const ScriptContext* m_context;
};
