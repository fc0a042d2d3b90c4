// Reaction: one of the user's stored reactions: when an IRC message of its kind that passes
// its filters arrives, it runs a script function or, when its action begins with "/", a
// command line. Its text form (nine fields separated by the byte 1) is the same in the
// registry and in module files.
#pragma once

#include "base/String.h"
#include "base/Types.h"

class CIRCMessage;
class CWnd;
class IRCNotifyDelivery;

class Reaction {
public:
    static constexpr int Priority = 10000;

    Reaction() = default;
    // Withdraws its subscription.
    ~Reaction();
    Reaction(const Reaction&) = delete;
    Reaction& operator=(const Reaction&) = delete;

    CString Serialise() const;
    // Fields the text lacks become empty strings and zeros.
    void Parse(const CString& text);

    // Replaces its subscription by one for the window. A code that names no message kind is
    // refused with a line to the current output pane and leaves it unsubscribed.
    void Subscribe(HWND window);
    // Withdraws its subscription, if it has one.
    void Unsubscribe();
    // 1 when the delivery was for this reaction and it ran (it then finished the delivery or
    // passed the message on); 0 when it left the message alone.
    int Fire(CIRCMessage* message, IRCNotifyDelivery* cursor);

    int m_requestId = 0;
    int m_active = 0;
    unsigned int m_owner = 0;
    CString m_action;
    DWORD m_eventCode = 0x201;
    int m_flags = 0;
    CString m_channel;
    CString m_text;
    CString m_mask;
    int m_numeric = 0;
};
