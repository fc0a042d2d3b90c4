/*
 * Cuts script source into tokens, one for each successful NextToken() call, with m_position
 * carrying the place in the text from call to call. Blanks and // comments go first, then strings
 * and whole IRC command lines are taken, since their content must not be split into words. What is
 * left is one word or operator, looked up as punctuation, keyword, operator and number in turn.
 * ReadName() settles the rest against the command words and the script context, or reports an
 * error.
 */
#include "script/Tokeniser.h"

#include "base/Cp1252.h"
#include "script/ScriptContext.h"

#include <cstdint>
#include <cstring>

bool (*g_isCommandWord)(const CString& word) = nullptr;

namespace {

// In the order of TokenKind, since TokenName() indexes it by kind. A kind added in the middle of
// the enum needs its name at the same place here.
const char* const kNames[tokKindCount] = {
    "C_tokComma", "C_tokSemicolon", "C_tokLeftBracket", "C_tokRightBracket", "C_tokLeftBrace",
    "C_tokRightBrace", "C_tokLeftAngle", "C_tokRightAngle", "C_tokLeftSquare", "C_tokRightSquare",
    "C_tokWhile", "C_tokDo", "C_tokFor", "C_tokIf", "C_tokElse", "C_tokReturn", "C_tokClear",
    "C_tokSetEquals", "C_tokPlusEquals", "C_tokMinusEquals", "C_tokTimesEquals", "C_tokDivideEquals",
    "C_tokPlusPlus", "C_tokMinusMinus", "C_tokEquals", "C_tokNotEquals", "C_tokLessEquals",
    "C_tokGreaterEquals", "C_tokPlus", "C_tokMinus", "C_tokTimes", "C_tokDivide", "C_tokAnd", "C_tokOr",
    "C_tokNot", "C_tokAddress", "C_tokHash", "C_tokNumber", "C_tokVariable", "C_tokString",
    "C_tokIRCCommand", "C_tokFunction",
};

struct Fixed {
    const char* text;
    int kind;
};

const Fixed kPunctuation[] = {
    {",", tokComma}, {";", tokSemicolon}, {"(", tokLeftBracket}, {")", tokRightBracket}, {"{", tokLeftBrace},
    {"}", tokRightBrace}, {"<", tokLeftAngle}, {">", tokRightAngle}, {"[", tokLeftSquare}, {"]", tokRightSquare},
};

const Fixed kKeywords[] = {
    {"while", tokWhile}, {"do", tokDo}, {"for", tokFor}, {"if", tokIf}, {"else", tokElse}, {"return", tokReturn},
    {"clear", tokClear},
};

const Fixed kOperators[] = {
    {"=", tokSetEquals}, {"+=", tokPlusEquals}, {"-=", tokMinusEquals}, {"*=", tokTimesEquals},
    {"/=", tokDivideEquals}, {"++", tokPlusPlus}, {"--", tokMinusMinus}, {"==", tokEquals}, {"!=", tokNotEquals},
    {"<=", tokLessEquals}, {">=", tokGreaterEquals}, {"+", tokPlus}, {"-", tokMinus}, {"*", tokTimes},
    {"/", tokDivide}, {"&&", tokAnd}, {"||", tokOr}, {"!", tokNot}, {"&", tokAddress}, {"#", tokHash},
};

// Folds just the ASCII capitals of a, so b must be lower case, as the keywords are: "While"
// matches "while".
bool EqualsNoCase(const CString& a, const char* b)
{
    size_t n = strlen(b);
    if (size_t(a.GetLength()) != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[int(i)];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

}  // namespace

const char* TokenName(int kind)
{
    return kind >= 0 && kind < tokKindCount ? kNames[kind] : "";
}

CTokeniser::CTokeniser(const CString& text, const ScriptContext* context) : m_text(text), m_context(context) {}

int CTokeniser::NextToken(CToken& token, int& errorPosition, CString& message)
{
    message.Empty();
    const int length = m_text.GetLength();
    const char* s = m_text.c_str();
    bool lineStart = false;
    for (;;) {
        while (m_position < length &&
               (s[m_position] == '\t' || s[m_position] == '\n' || s[m_position] == '\r' || s[m_position] == ' ')) {
            if (s[m_position] == '\n')
                lineStart = true;
            ++m_position;
        }
        if (m_position >= length)
            return 0;
        // Tested before the IRC command below, so a line starting with // is a comment and not a
        // command.
        if (s[m_position] == '/' && m_position + 1 < length && s[m_position + 1] == '/') {
            while (m_position < length && s[m_position] != '\n')
                ++m_position;
            lineStart = true;
            continue;
        }
        break;
    }

    const int start = m_position;
    token = CToken();
    token.position = start;

    if (s[start] == '"') {
        std::string text;
        int p = start + 1;
        while (p < length && s[p] != '"') {
            // A backslash is dropped and the character after it kept as it is: \" gives a quote
            // that does not end the string, \n gives the letter n. The check below covers a
            // backslash that ends the text.
            if (s[p] == '\\')
                ++p;
            if (p < length)
                text += s[p++];
        }
        if (p >= length) {
            errorPosition = start;
            message = "You started to define a constant string, but failed to include the \" that would finish "
                      "the string.";
            return 0;
        }
        m_position = p + 1;
        token.kind = tokString;
        token.text = CString(std::move(text));
        return 1;
    }

    // A slash starts a command when a newline or comment was passed in this same call; elsewhere
    // it is an operator. So a division broken just before its slash is read as a command line.
    if (lineStart && s[start] == '/') {
        int p = start;
        while (p < length && s[p] != '\n')
            ++p;
        if (p >= length) {
            errorPosition = start;
            message = "You must finish IRC commands with a newline character (return). ";
            return 0;
        }
        int stop = p;
        if (stop > start && s[stop - 1] == '\r')
            --stop;
        // Left on the newline, not after it, so that the next call sees a line start and a command
        // on the following line is recognised too.
        m_position = p;
        token.kind = tokIRCCommand;
        token.text = m_text.Mid(start, stop - start);
        return 1;
    }

    int p = start;
    if (IsCharAlphaNumeric(s[p])) {
        while (p < length && IsCharAlphaNumeric(s[p]))
            ++p;
    } else {
        // At most two characters are joined: an operator with a following =, or a doubled + - | or
        // &. "a+++b" gives a, ++, + and b.
        char c = s[p++];
        if (p < length && s[p] == '=' && strchr("+-*/|&!=<>", c))
            ++p;
        else if (p < length && s[p] == c && strchr("+-|&", c))
            ++p;
    }
    m_position = p;
    const CString word = m_text.Mid(start, p - start);

    for (const Fixed& f : kPunctuation)
        if (word == f.text) {
            token.kind = f.kind;
            return 1;
        }
    for (const Fixed& f : kKeywords)
        if (EqualsNoCase(word, f.text)) {
            token.kind = f.kind;
            return 1;
        }
    for (const Fixed& f : kOperators)
        if (word == f.text) {
            token.kind = f.kind;
            return 1;
        }

    // Letters and digits form one word, so "12ab" arrives whole and is refused here, and no name
    // can begin with a digit.
    if (word[0] >= '0' && word[0] <= '9') {
        // Unsigned, so that a constant too big for 32 bits wraps as it always
        // has instead of being undefined.
        uint32_t value = 0;
        for (int i = 0; i < word.GetLength(); ++i) {
            if (word[i] < '0' || word[i] > '9') {
                errorPosition = start;
                message = "Invalid numeric constant. Numbers can only include the ten digits 0-9, and not any other "
                          "characters.";
                return 0;
            }
            value = value * 10u + uint32_t(word[i] - '0');
        }
        token.kind = tokNumber;
        // 4294967295 becomes -1 here. A minus sign in the source is a token of its own and is not
        // part of the number.
        token.number = int32_t(value);
        return 1;
    }

    if (!ReadName(token, word, errorPosition, message))
        return 0;
    return 1;
}

bool CTokeniser::ReadName(CToken& token, const CString& word, int& errorPosition, CString& message)
{
    // Functions are tried before variables, so a variable with the same name as a command word is
    // not reached.
    if ((g_isCommandWord && g_isCommandWord(word)) || (m_context && m_context->IsFunction(word))) {
        token.kind = tokFunction;
        token.text = word;
        return true;
    }
    if (m_context) {
        m_context->FindVariable(word, token.place, token.index);
        if (token.index != -1) {
            token.kind = tokVariable;
            return true;
        }
    }
    errorPosition = token.position;
    CString upper = word;
    upper.MakeUpper();
    // Upper-casing leaves punctuation as it is, so "|=", which no table holds, gets the first
    // message, and "ab" the second.
    if (word.GetLength() <= 2 && upper == word)
        message.Format("Invalid symbol %s. If this symbol is intended to be two separate symbols, add a space "
                       "between them.",
                       word);
    else
        message.Format("Undefined variable or function %s. You can only use variables that you have defined. "
                       "(Make sure the case of the letters matches.)",
                       word);
    return false;
}
