/*
 * Forwards level queries to the installed lookup, answering 0 without one.
 */
#include "core/FriendLevel.h"

namespace {

FriendLevelLookup g_lookup = nullptr;

}  // namespace

void SetFriendLevelLookup(FriendLevelLookup lookup)
{
    g_lookup = lookup;
}

int FriendLevel(const CString& address)
{
    return g_lookup ? g_lookup(address) : 0;
}
