/*
 * Picks the nickname to register with: the first one in the settings if set, otherwise one
 * filtered from the system's login name. Missing settings count the same as an empty nickname.
 */
#include "core/RegistrationNick.h"

#include "base/UserName.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"

namespace {

constexpr int kLongest = 9;

bool IsLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool Kept(char ch)
{
    return IsLetter(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
}

}  // namespace

CString LoginNickname(const CString& loginName)
{
    CString nick;
    for (const char ch : loginName.view()) {
        if (nick.GetLength() == kLongest)
            break;
        // A nickname starts with a letter.
        if (Kept(ch) && (!nick.IsEmpty() || IsLetter(ch)))
            nick += ch;
    }
    return nick.IsEmpty() ? CString("newcomer") : nick;
}

bool NicknameMissing()
{
    return g_state.userPrefs == nullptr || g_state.userPrefs->m_Nickname[0].IsEmpty();
}

CString RegistrationNick()
{
    if (!NicknameMissing())
        return g_state.userPrefs->m_Nickname[0];
    char name[256] = "";
    DWORD size = sizeof name;
    // A failed lookup passes an empty name on, which becomes "newcomer".
    return LoginNickname(GetUserName(name, &size) ? CString(name) : CString());
}
