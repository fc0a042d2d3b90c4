// How commands open a private chat window, which belongs to the chat windows: they set the opener
// when they start. While it is null this build has no such window and the command says so.
#pragma once

#include "base/String.h"

class CPlumWnd;

// Makes, shows and activates a private window for the nick (user and host "*"); null on failure.
using PrivateWindowOpener = CPlumWnd* (*)(const CString& nick);
extern PrivateWindowOpener g_openPrivateWindow;
