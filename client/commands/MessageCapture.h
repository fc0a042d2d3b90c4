// What /msg and /CTCP do after sending: a window that shows the user's own lines itself set
// g_sentMessageText to "!" and gets the text as it was really sent; otherwise the echo goes to
// the caller's sink.
#pragma once

#include "base/String.h"

#include <functional>

class COutputBuffer;

// msg: sends text to target as the PRIVMSG lines that carry it whole (core/MessageLines). A
// waiting window gets the text as sent and no echo; otherwise each line's echo, made by echo from
// the part of the text it carries, goes to the sink. A target that leaves no room for text is
// told on the sink and nothing is sent.
void SendMessageText(COutputBuffer* sink, const CString& target, const CString& text,
                     const std::function<CString(const CString&)>& echo);
// A window that shows the user's own message itself runs its /msg line between these two: the
// capture starts (g_sentMessageText is "!"), and ends with the text a msg command sent, or false
// when none sent one (a script's msg took the line and sent nothing).
void StartMessageCapture();
bool EndMessageCapture(CString& sent);

// CTCP: the echo unless a window waits; the text is stored in either case.
void CaptureCTCP(COutputBuffer* sink, const CString& text, const CString& echo);

// The line of a CTCP query. PING without a text carries the time in seconds since 1970.
CString CTCPQueryLine(const CString& target, const CString& word, const CString& text);
