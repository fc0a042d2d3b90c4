// Where the network's services bots live. The registry section "Services" holds the host; an
// empty host addresses the services by nick alone, as networks that refuse nick@host need.
#pragma once

#include "base/String.h"

// The host setting: "services.dal.net" unless the user set another (or none).
CString ServicesHost();
// The address of one service ("NickServ", "ChanServ", "MemoServ"): nick@host, or the nick alone.
CString ServicesAddress(const CString& service);

// The host the bots' notices come from ("Services" "SenderHost"): their replies are taken only
// from nick!*@that host, so that a user who calls himself ChanServ reaches no services window.
CString ServicesSenderHost();
// The mask of one bot's replies, nick!*@sender host.
CString ServicesSenderMask(const CString& service);
// The end of the server names whose network has these services ("Services" "IdentifyDomain"):
// only there the notify list watches for them and identifies to NickServ.
CString ServicesIdentifyDomain();
