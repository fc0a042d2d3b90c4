// The first-run wizard: five pages that fill the nickname, the servers and the registered
// nicknames and channels of a fresh configuration. It runs modally and cannot be cancelled.
#pragma once

class CWnd;

// Runs the wizard over the user preferences; what its pages took is kept (the caller saves).
void RunFirstRunWizard(CWnd* parent);
