// The nickname, user name and host of an IRC prefix ("nick!user@host"). The
// same type holds masks, whose fields may contain "*".
#pragma once

#include "base/String.h"

class IRCAddress {
public:
    // Fills the fields from a prefix. A server name (no "!" or "@", but a ".")
    // is kept in nick with the host "<server>". Never fails.
    void Parse(const CString& prefix);
    CString Format() const;

    // This address is the mask; text a concrete "nick!user@host".
    BOOL MatchesMask(const CString& text) const;

    // Only "0123456789.*" and at least one digit.
    BOOL IsNumericHost() const;

    IRCAddress AnyNickMask() const;
    IRCAddress AnyUserMask() const;
    // The host widened: W.X.Y.Z to W.X.Y.*, a.b.c.d to *.c.d.
    IRCAddress MakeHostMask() const;

    CString nick;
    CString user;
    CString host;
};
