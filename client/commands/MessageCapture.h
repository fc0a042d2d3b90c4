// What /msg and /CTCP do after sending: a window that shows the user's own lines itself set
// g_sentMessageText to "!" and gets the text as it was really sent; otherwise the echo goes to
// the caller's sink.
#pragma once

#include "base/String.h"

class COutputBuffer;

// msg: the text is stored only for a waiting window, which then gets no echo.
void CaptureMessage(COutputBuffer* sink, const CString& text, const CString& echo);
// CTCP: the echo unless a window waits; the text is stored in either case.
void CaptureCTCP(COutputBuffer* sink, const CString& text, const CString& echo);

// The line of a CTCP query. PING without a text carries the time in seconds since 1970.
CString CTCPQueryLine(const CString& target, const CString& word, const CString& text);
