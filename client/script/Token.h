// CToken: one token of a script function's source. The kind's name is the
// terminal symbol the grammar uses for it.
#pragma once

#include "base/String.h"

enum TokenKind {
    tokComma, tokSemicolon, tokLeftBracket, tokRightBracket, tokLeftBrace, tokRightBrace, tokLeftAngle,
    tokRightAngle, tokLeftSquare, tokRightSquare, tokWhile, tokDo, tokFor, tokIf, tokElse, tokReturn, tokClear,
    tokSetEquals, tokPlusEquals, tokMinusEquals, tokTimesEquals, tokDivideEquals, tokPlusPlus, tokMinusMinus,
    tokEquals, tokNotEquals, tokLessEquals, tokGreaterEquals, tokPlus, tokMinus, tokTimes, tokDivide, tokAnd,
    tokOr, tokNot, tokAddress, tokHash, tokNumber, tokVariable, tokString, tokIRCCommand, tokFunction,
    tokKindCount
};

// "C_tokComma" and so on.
const char* TokenName(int kind);

struct CToken {
    int GetPosition() const { return position; }

    int kind = tokComma;
    int position = 0;
    // String constant (escapes removed), IRC command line or function word.
    CString text;
    int number = 0;
    int place = 0;
    int index = -1;
};
