// IRCNotifyRequest: one subscription of a window to IRC messages of a type
// code (and everything below it in the tree), with optional filters and a
// priority.
#pragma once

#include "base/String.h"
#include "irc/IRCAddress.h"

class CWnd;
class CIRCMessage;

class IRCNotifyRequest {
public:
    // Match flags: every filter set must pass.
    enum : int {
        matchSender = 1,   // the sender's "nick!user@host" against m_mask
        matchChannel = 2,  // the message's channel, without regard to case
        matchText = 4,     // the kind's filter text, without regard to case
        matchNumeric = 8,  // the numeric reply number
    };

    IRCNotifyRequest() = default;
    IRCNotifyRequest(DWORD type, HWND target, int flags, int priority);

    // Registration through the network window (UM_AddNotifyRequest), which
    // owns the record it is sent. Each returns the new request's id, 0 when
    // there is no network window.
    static int AddByChannel(DWORD type, CWnd* target, int priority, const CString& channel);
    static int AddByNumeric(CWnd* target, int priority, const CString& channel, int numeric);
    static int Add(DWORD type, CWnd* target, int flags, int priority, const IRCAddress* mask, const CString* channel,
                   const CString* text, int numeric);

    bool Matches(const CIRCMessage& message) const { return Matches(message, MessageChannel(message)); }
    // channel: MessageChannel of the message, found once for all the requests
    // that one message is matched against.
    bool Matches(const CIRCMessage& message, const CString* channel) const;

    // The channel a message concerns, null when it names none: the first of
    // its first three parameters that is a channel ("@" before the mark
    // allowed), or its trailing text when it has no parameters (JOIN lines
    // carry the channel there).
    static const CString* MessageChannel(const CIRCMessage& message);

    // The window is held by its handle, so a request (or a delivery) never
    // reaches a window object that has gone.
    HWND m_target = nullptr;
    DWORD m_type = 0;
    int m_flags = 0;
    IRCAddress m_mask;
    CString m_channel;
    CString m_text;
    int m_numeric = 0;
    int m_priority = 0;
    int m_id = 0;
};
