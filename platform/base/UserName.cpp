/*
 * Finds the login name in the environment or the user database and copies it into the caller's
 * buffer, or reports the room it needs.
 */
#include "base/UserName.h"

#include "base/LastError.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string LoginName()
{
    for (const char* variable : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    // Started without a login's environment (by a service, say): the account itself.
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when there is no such account, so found decides. The name may lie
    // in buffer, and the return copies it before buffer is gone.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr)
        return found->pw_name;
    return {};
}

}  // namespace

BOOL GetUserName(LPSTR buffer, LPDWORD size)
{
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = LoginName();
    if (name.empty()) {
        SetLastErrorWithDetail(ERROR_GEN_FAILURE, "no login name");
        return FALSE;
    }
    // Counts the closing 0, so a name of 4 characters needs 5.
    const DWORD needed = DWORD(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed;
    return TRUE;
}
