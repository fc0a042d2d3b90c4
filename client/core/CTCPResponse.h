// The client's automatic answers to CTCP queries: PING, VERSION, USERINFO,
// CLIENTINFO and TIME, each sent as a NOTICE to the asker. Other queries get
// no answer here.
#pragma once

#include "base/String.h"

// Sends the reply to nick's query (within the budget of automatic replies).
void CTCPReply(const CString& nick, const CString& command, const CString& argument);

// The text of the reply, "!" when the query gets none.
CString CTCPReplyText(const CString& command, const CString& argument);

// The local time as TIME gives it ("Sun, 05 Jan 97 14:03:09 +0100"),
// with the offset from UTC in force at that moment.
CString CTCPTimeText(time_t now);
