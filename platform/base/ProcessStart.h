// For the platform's own code: starting a program with exact arguments, without the
// command-line splitting and path mapping that CreateProcess does.
#pragma once

#include "base/Handle.h"

#include <string>
#include <vector>

// Starts the program of that name found in a folder of PATH (never the current folder),
// giving it exactly these arguments. Returns a handle to wait on and read the exit code of
// (GetExitCodeProcess), or null with the last error set (ERROR_FILE_NOT_FOUND when PATH
// holds no such program).
HANDLE StartFromPath(const char* name, const std::vector<std::string>& arguments);

// Starts a program named as CreateProcess finds it (a client path through MapPath, a bare name
// in the current folder, then along PATH), giving it exactly these arguments: no command line is
// split or mapped, so an argument with blanks, quotes or a leading "-" stays one argument.
// Returns a handle as above, or null with the last error set as CreateProcess sets it.
HANDLE StartProgram(const char* program, const std::vector<std::string>& arguments);
