// CChanInfoSOPs: the channel-information window's SOP page, the nicks that ChanServ gives super-operator status in the channel.
#pragma once

#include "dialogs/ChanInfoAccessList.h"

class CChanInfoSOPs : public CChanInfoAccessList {
public:
    CChanInfoSOPs(const CString& channel, bool mayEdit) : CChanInfoAccessList(Kind::sop, channel, mayEdit) {}
};
