// CChanInfoAOPs: the channel-information window's AOP page, the nicks that ChanServ gives operator status in the channel.
#pragma once

#include "dialogs/ChanInfoAccessList.h"

class CChanInfoAOPs : public CChanInfoAccessList {
public:
    CChanInfoAOPs(const CString& channel, bool mayEdit) : CChanInfoAccessList(Kind::aop, channel, mayEdit) {}
};
