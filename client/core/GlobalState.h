// The client's one global state record: connection identity and the handles
// that every part of the client reaches for.
#pragma once

#include "base/String.h"
#include "irc/IRCAddress.h"

#include <memory>

class BitmapSet;
class CUserPrefs;
class COutputWnd;

struct GlobalState {
    // Made before the application starts, with an empty set of bitmaps; gone after it ends.
    GlobalState();
    ~GlobalState();
    GlobalState(const GlobalState&) = delete;
    GlobalState& operator=(const GlobalState&) = delete;

    CString serverName;       // the server last chosen in the connect dialog
    CString currentNick;
    CString userName;         // sent at registration, answered by the ident responder
    CString spare;
    HWND networkWnd = nullptr;          // receives the private UM_ messages
    std::unique_ptr<BitmapSet> bitmaps; // the shared resource bitmaps, each loaded on first use
    CUserPrefs* userPrefs = nullptr;
    DWORD interClientPort = 0;          // the port the inter-client listener bound
    CString localAddress;               // dotted address of our end of the server connection
    COutputWnd* currentOutput = nullptr; // where general output goes
    int connected = 0;                  // set while the server connection is registered
    int servicesUp = 0;                 // set while NickServ is seen online
    int identify = 0;                   // the notify list identifies to NickServ only while set
};

extern GlobalState g_state;

// The user's own address as the connection knows it: the current nickname, the user name and
// the local address.
IRCAddress OwnAddress();
