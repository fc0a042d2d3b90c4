// The client's globals that a server connection fills, put back as a test found them: the
// listeners and the preferences deleted, no connection (nor services, nor the identify switch),
// no names, an empty silence list, the usual server features.
#pragma once

#include "core/GlobalState.h"
#include "core/IdentListener.h"
#include "core/InterClientListener.h"
#include "core/SilenceList.h"
#include "core/UserPrefs.h"
#include "irc/ServerFeatures.h"

inline void ResetConnectionGlobals()
{
    delete g_interClientListener;
    delete g_identListener;
    delete g_state.userPrefs;
    g_state.userPrefs = nullptr;
    g_state.connected = 0;
    g_state.servicesUp = 0;
    g_state.identify = 0;
    g_state.currentNick.Empty();
    g_state.userName.Empty();
    g_state.serverName.Empty();
    g_state.localAddress.Empty();
    g_state.interClientPort = 0;
    g_silenceList.Clear();
    g_serverFeatures.Reset();
}
