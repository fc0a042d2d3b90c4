/*
 * Turns script texts into tokens and compares the whole run, with payloads, positions and any
 * final error, as one string per text. Tokens() drains the tokeniser until it stops and does the
 * formatting, so a case is just a text and its expected string. Names are resolved through the
 * context the fixture builds from local and module variables, and command words through the global
 * hook g_isCommandWord. The fixture sets that hook and clears it again, as it would otherwise
 * outlive the test.
 */
#include "script/Tokeniser.h"

#include "script/ScriptContext.h"
#include "script/VariableDefinitions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool TestCommands(const CString& word)
{
    return word == "Echo" || word == "StrLen";
}

class TokeniserTest : public ::testing::Test {
protected:
    TokeniserTest()
    {
        m_locals.Add("iA", 11);
        m_locals.Add("iB", 12);
        m_module.Add("sText", 3);
        g_isCommandWord = TestCommands;
    }
    ~TokeniserTest() override { g_isCommandWord = nullptr; }

    // Each token as "Name" or "Name:payload", joined by blanks; an error as
    // "error@position: message".
    std::string Tokens(const char* text)
    {
        // The context's function name "Hello" is what makes both "Hello" and "iHello" come out as
        // functions in the table, while "ihello" stays unknown.
        ScriptContext context(77, &m_module, "Hello", &m_locals);
        CTokeniser tokeniser(text, &context);
        std::string out;
        CToken token;
        int errorPosition = -1;
        // Starts non-empty so that a tokeniser which forgot to clear it at a clean end would show
        // up as an error in the result.
        CString message = "unset";
        // NextToken returns false both at the end of the text and on an error; only the message
        // tells them apart.
        while (tokeniser.NextToken(token, errorPosition, message)) {
            if (!out.empty())
                out += ' ';
            out += std::string(TokenName(token.kind)).substr(5);
            switch (token.kind) {
            case tokString:
            case tokIRCCommand:
            case tokFunction: out += ":" + std::string(token.text.c_str()); break;
            case tokNumber: out += ":" + std::to_string(token.number); break;
            // The place is 0 for a local and 1 for a module variable. The index is the number
            // given to Add, not the order of adding: iA gives 0/11.
            case tokVariable: out += ":" + std::to_string(token.place) + "/" + std::to_string(token.index); break;
            default: break;
            }
            out += "@" + std::to_string(token.GetPosition());
        }
        if (!message.IsEmpty())
            out += std::string(out.empty() ? "" : " ") + "error@" + std::to_string(errorPosition) + ": " + message.c_str();
        return out;
    }

    VariableDefinitions m_locals;
    VariableDefinitions m_module;
};

// Positions count characters from 0, and an error points at the start of the word or symbol it
// rejects: in "007 12x" that is 4. The longest symbol is taken first, so "+++" is PlusPlus and
// then Plus, while a blank splits "< =" into two tokens. Keywords match in any case, names only in
// their own.
TEST_F(TokeniserTest, Table)
{
    // A slash starts an IRC command only after a newline, so "/join" at the very start of the text
    // is a division; a newline that ends a comment counts too. In strings a backslash is dropped
    // and the next character kept, so \n gives a plain n and a backslash before the last quote
    // leaves the string open.
    const struct { const char* text; const char* tokens; } cases[] = {
        {"", ""},
        {"  // only a comment\n\t\r\n", ""},
        {"iA/iB\n/join #kestrin\r\n", "Variable:0/11@0 Divide@2 Variable:0/12@3 IRCCommand:/join #kestrin@6"},
        {"/join #x\n", "Divide@0 error@1: Undefined variable or function join. You can only use "
                       "variables that you have defined. (Make sure the case of the letters matches.)"},
        {"iA// comment\n/quit\n", "Variable:0/11@0 IRCCommand:/quit@13"},
        {"iA\n/quit", "Variable:0/11@0 error@3: You must finish IRC commands with a newline character (return). "},
        {"iA<=5", "Variable:0/11@0 LessEquals@2 Number:5@4"},
        {"iA< =5", "Variable:0/11@0 LeftAngle@2 SetEquals@4 Number:5@5"},
        {"iA|=1", "Variable:0/11@0 error@2: Invalid symbol |=. If this symbol is intended to be two separate "
                  "symbols, add a space between them."},
        {"&=", "error@0: Invalid symbol &=. If this symbol is intended to be two separate symbols, add a space "
               "between them."},
        {"_", "error@0: Invalid symbol _. If this symbol is intended to be two separate symbols, add a space "
              "between them."},
        {" ?", "error@1: Invalid symbol ?. If this symbol is intended to be two separate symbols, add a space "
               "between them."},
        {"ab", "error@0: Undefined variable or function ab. You can only use variables that you have defined. "
               "(Make sure the case of the letters matches.)"},
        {"\"say \\\"hi\\\" \\n\"", "String:say \"hi\" n@0"},
        {"iA \"open", "Variable:0/11@0 error@3: You started to define a constant string, but failed to include "
                      "the \" that would finish the string."},
        {"\"ends in a backslash\\\"", "error@0: You started to define a constant string, but failed to include "
                                       "the \" that would finish the string."},
        {"007 12x", "Number:7@0 error@4: Invalid numeric constant. Numbers can only include the ten digits 0-9, "
                    "and not any other characters."},
        // Too big for 32 bits: wraps as it always has.
        {"4294967297 2147483648", "Number:1@0 Number:-2147483648@11"},
        {"ELSE While iF dO For RETURN Clear else2", "Else@0 While@5 If@11 Do@14 For@17 Return@21 Clear@28 "
                                                    "error@34: Undefined variable or function else2. You can only "
                                                    "use variables that you have defined. (Make sure the case of "
                                                    "the letters matches.)"},
        {"++ -- += -= *= /= == != >= && || ! & # + - * , ; ( ) { } [ ] < >",
         "PlusPlus@0 MinusMinus@3 PlusEquals@6 MinusEquals@9 TimesEquals@12 DivideEquals@15 Equals@18 "
         "NotEquals@21 GreaterEquals@24 And@27 Or@30 Not@33 Address@35 Hash@37 Plus@39 Minus@41 Times@43 "
         "Comma@45 Semicolon@47 LeftBracket@49 RightBracket@51 LeftBrace@53 RightBrace@55 LeftSquare@57 "
         "RightSquare@59 LeftAngle@61 RightAngle@63"},
        {"+++", "PlusPlus@0 Plus@2"},
        {"Echo StrLen iHello Hello ihello", "Function:Echo@0 Function:StrLen@5 Function:iHello@12 "
                                            "Function:Hello@19 error@25: Undefined variable or function ihello. "
                                            "You can only use variables that you have defined. (Make sure the case "
                                            "of the letters matches.)"},
        {"sText", "Variable:1/3@0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST_F(TokeniserTest, ACommandWordHidesAVariableOfTheSameName)
{
    m_locals.Add("iEchoCount", 13);
    m_locals.Add("sEcho", 14);
    // The hook is asked about whole words, so "Echo" inside a longer name does not turn the
    // variable into a function.
    EXPECT_EQ(Tokens("iEchoCount"), "Variable:0/13@0");
    // Replaces the fixture's hook for the rest of this test, making sEcho a command word and a
    // local at once.
    g_isCommandWord = [](const CString& word) { return word == "sEcho"; };
    EXPECT_EQ(Tokens("sEcho"), "Function:sEcho@0");
}

}  // namespace
