#include "core/GlobalState.h"

GlobalState g_state;

IRCAddress OwnAddress()
{
    IRCAddress own;
    own.nick = g_state.currentNick;
    own.user = g_state.userName;
    own.host = g_state.localAddress;
    return own;
}
