// RunSecurity: the guard in front of every program that the client starts for /Run, whether
// the user typed it or a script issued it. A program that the user has not allowed for good is
// started only after a Yes (allow it from now on) or No (this once) in a box that defaults to
// Cancel. The programs allowed for good are kept as typed in the registry section "AllowRun".
// The one instance is g_runSecurity, made, saved and deleted by the preferences.
#pragma once

#include "base/String.h"

#include <vector>

class COutputBuffer;

class RunSecurity {
public:
    // Loads the allowed programs and becomes g_runSecurity.
    RunSecurity();
    // Saves, and stops being g_runSecurity.
    ~RunSecurity();
    RunSecurity(const RunSecurity&) = delete;
    RunSecurity& operator=(const RunSecurity&) = delete;

    // Writes the list when it changed since it was loaded or last saved.
    void Save();

    // Asks when the program is not allowed yet, then starts it without waiting for it.
    // The program is one path, given to the system as typed and compared with the allowed list
    // exactly, letter case included. The parameters become the program's arguments:
    // blanks separate them and double quotes group (inside quotes "" is one quote); no shell
    // sees them. A program too short to be a path, or one that cannot be started, gets the
    // failure line in output; a refused start says nothing.
    void RunProgram(const CString& program, const CString& parameters, COutputBuffer* output);

    // Whether the program, exactly as given, starts without asking.
    bool IsAllowed(const CString& program) const;

private:
    std::vector<CString> m_allowed;
    bool m_changed = false;
};

// The one instance; null before the preferences are loaded and after exit.
extern RunSecurity* g_runSecurity;
