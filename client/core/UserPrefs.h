// CUserPrefs: every user setting of the client, loaded from the registry when
// it is made and written back by Save and when it is destroyed. It owns the
// persisted lists of several parts of the client and makes the notify list
// (g_notify), the sound system (g_soundSystem) and the run-security list
// (g_runSecurity), which it saves and deletes with them; the preference pages
// edit its fields directly. The one instance is g_state.userPrefs.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "core/ChannelSettings.h"
#include "core/Idiots.h"

#include <memory>

class CDCCControl;
class CSCControl;
class CFavourites;
class CFriends;
class ModuleControl;
class RunSecurity;
class ReactionList;
class UserMenu;

class CUserPrefs {
public:
    CUserPrefs();
    ~CUserPrefs();
    CUserPrefs(const CUserPrefs&) = delete;
    CUserPrefs& operator=(const CUserPrefs&) = delete;

    void Save();

    // The inline colour code ("\x03" and the number) that the user chose for
    // colour slot n, 0 to 15.
    CString ColourCode(int n) const;

    // The channel store; windows that are not channels use pseudo-names such
    // as "~Scripting".
    CString GetChannelPassword(const CString& channel) { return m_channels->GetPassword(channel); }
    RECT GetChannelPosition(const CString& channel) { return m_channels->GetPosition(channel); }
    int GetChannelLogging(const CString& channel) { return m_channels->GetLogging(channel); }
    void SetChannelPassword(const CString& channel, const CString& password) { m_channels->SetPassword(channel, password); }
    void SetChannelPosition(const CString& channel, const RECT& rect) { m_channels->SetPosition(channel, rect); }
    void SetChannelLogging(const CString& channel, int logging) { m_channels->SetLogging(channel, logging); }
    BOOL HasChannelSettings(const CString& channel) const { return m_channels->Has(channel); }

    // The user popup menus by number (UserMenu::Background, Channel, User,
    // Both); null for any other number.
    UserMenu* GetUserMenu(int number);

    // The installed script modules.
    ModuleControl* GetModules() { return m_modules.get(); }
    // Runs the modules' shut-down functions, replaces the module manager (the
    // old one saves the changed modules), saves the settings and runs the new
    // modules' start-up functions. Only while no script runs.
    void ResetModules();
    // The stored reactions ("Reactions").
    ReactionList* GetReactions() { return m_reactions.get(); }

    // The ignore list ("Idiots").
    Idiots* GetIdiots() { return m_idiots.get(); }
    // The favourite channels ("Favourites") and the friends ("Friends"); the friends answer the
    // core's friend-level lookup while the preferences live.
    CFavourites* GetFavourites() { return m_favourites.get(); }
    CFriends* GetFriends() { return m_friends.get(); }
    // The DCC file-type rules and policies (g_dccControl).
    CDCCControl* GetDCCControl() { return m_dcc.get(); }
    // The SC plug-ins (g_scControl; the main frame unloads them as it goes).
    CSCControl* GetSCControl() { return m_sc.get(); }

    // "Nicknames": nickname 1 is the user's own (empty on a first run), 2 and 3
    // the alternatives, each with its NickServ password.
    CString m_Nickname[3];
    CString m_NickPassword[3];
    // "Servers"
    CString m_Server[3];
    UINT m_Port[3];
    float m_Latitude;    // kept in the registry in tenths
    float m_Longitude;
    // "Your info"
    CString m_Tagline;
    CString m_RealName;
    CString m_Email;
    CString m_Age;
    CString m_Sex;
    CString m_Location;
    CString m_Description;
    int m_Pic1XRated;    // 0 or 1
    int m_Pic2XRated;
    CString m_Username;
    CString m_QuitMessage;
    // "Colours": the IRC colour number of each of the client's 16 colour slots.
    int m_Colour[16];
    CString m_Highlight;   // comma-separated words
    CString m_FontName;
    int m_FontSize;
    // "Censorship"
    int m_ShowXRatedPics;
    int m_SkipXRatedChannels;
    // "Misc"
    CString m_DoubleClickCommand;
    int m_SynthItalics;
    int m_StopBorderFlicker;
    int m_NonMinimisedRed;
    int m_SmoothScroll;
    int m_StripColours;
    int m_ShowNotifyPeople;
    int m_HideMOTDs;
    int m_TessarineFudge;   // read only: never written back
    int m_MUCKSupport;

private:
    void Load();

    std::unique_ptr<UserMenu> m_menus[4];  // by menu number
    std::unique_ptr<ModuleControl> m_modules;
    std::unique_ptr<ReactionList> m_reactions;
    std::unique_ptr<CDCCControl> m_dcc;
    std::unique_ptr<Idiots> m_idiots;
    std::unique_ptr<CFriends> m_friends;
    std::unique_ptr<CFavourites> m_favourites;
    std::unique_ptr<ChannelSettings> m_channels;
    std::unique_ptr<RunSecurity> m_runSecurity;
    std::unique_ptr<CSCControl> m_sc;
};
