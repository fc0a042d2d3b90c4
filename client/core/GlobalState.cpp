/*
 * Defines the global record where BitmapSet is a complete type, as creating and deleting its
 * unique_ptr member requires.
 */
#include "core/GlobalState.h"

#include "windows/BitmapSet.h"

GlobalState g_state;

GlobalState::GlobalState() : bitmaps(std::make_unique<BitmapSet>())
{
}

GlobalState::~GlobalState() = default;

IRCAddress OwnAddress()
{
    IRCAddress own;
    own.nick = g_state.currentNick;
    own.user = g_state.userName;
    own.host = g_state.localAddress;
    return own;
}
