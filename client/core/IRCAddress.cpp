#include "core/IRCAddress.h"

#include "core/Utilities.h"

void IRCAddress::Parse(const CString& prefix)
{
    const int bang = prefix.Find('!');
    const int at = prefix.Find('@');
    if (bang < 0 || at < 0) {
        nick = prefix;
        user.Empty();
        if (prefix.Find('.') >= 0)
            host = "<server>";
        else
            host.Empty();
        return;
    }
    nick = prefix.Left(bang);
    host = prefix.Mid(at + 1);
    // The text comes from servers and from what users type ("a@b!c",
    // "a!b!c@d"): an "@" before the "!" leaves no user part, and odd shapes
    // are kept as they are rather than reported.
    if (at > bang)
        user = prefix.Mid(bang + 1, at - bang - 1);
    else
        user.Empty();
}

CString IRCAddress::Format() const
{
    CString text;
    text.GetBuffer(nick.GetLength() + user.GetLength() + host.GetLength() + 2);
    text.ReleaseBuffer(0);
    text += nick;
    text += '!';
    text += user;
    text += '@';
    text += host;
    return text;
}

BOOL IRCAddress::MatchesMask(const CString& text) const
{
    // Split at the first "!" and the last "@"; a missing mark leaves its parts empty.
    const int bang = text.Find('!');
    const int at = text.ReverseFind('@');
    const bool hasHost = at >= 0 && at > bang;
    const int nickEnd = bang >= 0 ? bang : (hasHost ? at : text.GetLength());
    const CString textNick = text.Left(nickEnd);
    const CString textUser = bang >= 0 && hasHost ? text.Mid(bang + 1, at - bang - 1) : CString();
    const CString textHost = hasHost ? text.Mid(at + 1) : CString();
    return WildcardMatch(textNick, nick) && WildcardMatch(textHost, host) && WildcardMatch(textUser, user);
}

BOOL IRCAddress::IsNumericHost() const
{
    bool digit = false;
    for (char ch : host.view()) {
        if (ch >= '0' && ch <= '9')
            digit = true;
        else if (ch != '.' && ch != '*')
            return FALSE;
    }
    return digit;
}

IRCAddress IRCAddress::AnyNickMask() const
{
    IRCAddress mask = *this;
    mask.nick = CString('*');
    return mask;
}

IRCAddress IRCAddress::AnyUserMask() const
{
    IRCAddress mask = *this;
    mask.user = CString('*');
    return mask;
}

IRCAddress IRCAddress::MakeHostMask() const
{
    IRCAddress mask = *this;
    const int lastDot = host.ReverseFind('.');
    if (IsNumericHost()) {
        if (lastDot >= 0)
            mask.host = host.Left(lastDot) + ".*";
        return mask;
    }
    if (lastDot < 0)
        return mask;
    const CString head = host.Left(lastDot);
    const int headDot = head.ReverseFind('.');
    if (headDot < 0)
        return mask;
    // *. followed by the last two labels.
    mask.host = "*" + host.Mid(headDot);
    return mask;
}
