// CChanInfoAKICKs: the channel-information window's AKICK page, the masks that ChanServ kicks from the channel.
#pragma once

#include "dialogs/ChanInfoAccessList.h"

class CChanInfoAKICKs : public CChanInfoAccessList {
public:
    CChanInfoAKICKs(const CString& channel, bool mayEdit) : CChanInfoAccessList(Kind::akick, channel, mayEdit) {}
};
