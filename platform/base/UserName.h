// The name the user logged in with.
#pragma once

#include "base/Types.h"

// Copies the login name, zero-terminated, into buffer; size gives the buffer's room and comes
// back as the characters copied with the zero. The name is $USER, else $LOGNAME, else the
// account's name in the system's user database. FALSE with ERROR_INSUFFICIENT_BUFFER (size then
// holds the room needed) when it does not fit, with ERROR_GEN_FAILURE when there is no name.
BOOL GetUserName(LPSTR buffer, LPDWORD size);
