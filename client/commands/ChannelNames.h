// The nick list of a channel's window, for the commands that answer questions about a channel.
#pragma once

#include "base/String.h"

class CNamesList;

// The nick list of the channel window of that name, or null when there is no such window.
CNamesList* ChannelNamesList(const CString& channel);
