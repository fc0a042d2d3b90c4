// Where the network's services bots live. The registry section "Services" holds the host; an
// empty host addresses the services by nick alone, as networks that refuse nick@host need.
#pragma once

#include "base/String.h"

// The host setting: "services.dal.net" unless the user set another (or none).
CString ServicesHost();
// The address of one service ("NickServ", "ChanServ", "MemoServ"): nick@host, or the nick alone.
CString ServicesAddress(const CString& service);
