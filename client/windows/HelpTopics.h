// The help: plain HTML pages in the program folder's "help" folder, opened in the browser at
// the topic that was asked for. Help requests carry a context id: 1000 to 1010 for the
// "Show Me" topics, 0x20000 plus a dialog's template id for that dialog's help.
#pragma once

#include "base/String.h"
#include "ui/WinApp.h"

// The page of the help folder that a request opens, with "#anchor" when the topic is a part
// of the page ("showme.html#lag"). The contents page ("index.html") for HELP_FINDER and the
// other whole-file commands, and for a context id without a topic of its own.
CString HelpTopicPage(DWORD_PTR data, UINT command);

// Opens the request's page in the browser. When that fails a "URL Error" box over the main
// window says so and where the pages are, and the result is FALSE. HELP_QUIT does nothing.
BOOL ShowHelp(DWORD_PTR data, UINT command);

// The program's own page, which the help chooser's "View Kestrin web page" opens.
CString ProductPage();
