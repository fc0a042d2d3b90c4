#include "core/UserPrefs.h"

#include "core/FriendLevel.h"
#include "core/MachineId.h"
#include "core/Notify.h"
#include "core/ReportBug.h"
#include "dcc/DCCControl.h"
#include "dcc/SCControl.h"
#include "dialogs/Favourites.h"
#include "dialogs/Friends.h"
#include "schemes/SoundSystem.h"
#include "script/ModuleControl.h"
#include "script/ReactionList.h"
#include "script/RunSecurity.h"
#include "script/UserMenu.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Names the program and links nowhere: the product has no web address of its own.
const char* const DefaultQuitMessage = "Kestrin IRC client";

// The colour numbers a first start gives the 16 slots: each reads on the default scheme's white
// background, and notes, errors, echoes, nicknames, links and highlights differ from each other.
const int FreshColours[16] = {
    1,   // 0 normal text and echoes: black
    5,   // 1 notices: maroon
    3,   // 2 joins: green
    10,  // 3 parts: teal
    10,  // 4 quits and kicks: teal
    2,   // 5 nicknames: navy
    10,  // 6 nick changes: teal
    3,   // 7 topics: green
    10,  // 8 modes: teal
    14,  // 9 split information: grey
    12,  // 10 links: blue
    14,  // 11 the user's own words: grey
    1,   // 12: black
    3,   // 13 notes and confirmations: green
    4,   // 14 refusals and errors: red
    6,   // 15 highlight words: purple
};

CWinApp& App()
{
    return *AfxGetApp();
}

int ReadInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    return int(App().GetProfileInt(section, entry, defaultValue));
}

// A number from the settings that must lie in [low, high]; anything else
// (a hand-edited or damaged file) gives the default.
int ReadInt(LPCTSTR section, LPCTSTR entry, int defaultValue, int low, int high)
{
    int value = ReadInt(section, entry, defaultValue);
    return value < low || value > high ? defaultValue : value;
}

CString ReadString(LPCTSTR section, LPCTSTR entry)
{
    return App().GetProfileString(section, entry, "");
}

void WriteInt(LPCTSTR section, LPCTSTR entry, int value)
{
    App().WriteProfileInt(section, entry, value);
}

void WriteString(LPCTSTR section, LPCTSTR entry, const CString& value)
{
    App().WriteProfileString(section, entry, value);
}

CString Numbered(const char* format, int n)
{
    CString name;
    name.Format(format, n);
    return name;
}

// Tenths in the registry. Written rounded to the nearest tenth: truncating
// would lose a tenth on every save for values such as 51.3.
float ReadTenths(LPCTSTR section, LPCTSTR entry)
{
    return float(ReadInt(section, entry, 0)) * 0.1f;
}

void WriteTenths(LPCTSTR section, LPCTSTR entry, float value)
{
    double tenths = double(value) * 10.0;
    if (!std::isfinite(tenths)) tenths = 0;
    tenths = std::clamp(tenths, -2147483647.0, 2147483647.0);
    WriteInt(section, entry, int(std::lround(tenths)));
}

// The user name when none is set: a stable number of this machine in
// hexadecimal. Without a machine id a random number stands in; it is saved
// with the settings, so it stays the same from then on.
CString DefaultUsername()
{
    CString id = MachineId();
    if (!id.IsEmpty()) return id;
    id.Format("%x", unsigned(std::rand()));
    return id;
}

// The friends that answer the core's friend-level lookup.
CFriends* g_friends = nullptr;

int LookUpFriend(const CString& address)
{
    return g_friends ? g_friends->FindLevel(address) : 0;
}

}  // namespace

CUserPrefs::CUserPrefs()
{
    Load();

    // The owned lists, in this order, join here as their classes land: the
    // four user menus,
    m_menus[UserMenu::Background] = std::make_unique<UserMenu>("Background Menu", 0x5000);
    m_menus[UserMenu::Channel] = std::make_unique<UserMenu>("Channel Menu", 0x50C8);
    m_menus[UserMenu::User] = std::make_unique<UserMenu>("User Menu", 0x5064);
    m_menus[UserMenu::Both] = std::make_unique<UserMenu>("Both Menu", 0x512C);
    // the module list (installing a module puts its items into the menus),
    m_modules = std::make_unique<ModuleControl>();
    // the reactions,
    m_reactions = std::make_unique<ReactionList>();
    g_notify = new Notify;
    m_dcc = std::make_unique<CDCCControl>();
    m_idiots = std::make_unique<Idiots>();
    // the friends, the favourites,
    m_friends = std::make_unique<CFriends>();
    g_friends = m_friends.get();
    SetFriendLevelLookup(&LookUpFriend);
    m_favourites = std::make_unique<CFavourites>();
    m_channels = std::make_unique<ChannelSettings>();
    // the run-security list,
    m_runSecurity = std::make_unique<RunSecurity>();
    g_soundSystem = new CSoundSystem;
    // and the SC plug-in list.
    m_sc = std::make_unique<CSCControl>();
}

CUserPrefs::~CUserPrefs()
{
    Save();
    // The plug-ins go first, while everything their windows and exports may reach is still there
    // (the main frame has normally unloaded them already).
    m_sc.reset();
    // Deleted in this order: the three run-time objects, the four user menus,
    for (auto& menu : m_menus)
        menu.reset();
    // the reactions,
    m_reactions.reset();
    delete g_notify;
    g_notify = nullptr;
    m_dcc.reset();
    m_idiots.reset();
    // the friends, the favourites,
    SetFriendLevelLookup(nullptr);
    g_friends = nullptr;
    m_friends.reset();
    m_favourites.reset();
    m_channels.reset();
    delete g_soundSystem;
    g_soundSystem = nullptr;
    // the run-security list
    m_runSecurity.reset();
    // and last the module list, which saves the changed modules.
    m_modules.reset();
}

void CUserPrefs::Load()
{
    for (int i = 0; i < 3; ++i) {
        m_Nickname[i] = ReadString("Nicknames", Numbered("Name%i", i + 1));
        m_NickPassword[i] = ReadString("Nicknames", Numbered("Password%i", i + 1));
    }
    for (int i = 0; i < 3; ++i) {
        m_Server[i] = ReadString("Servers", Numbered("Server%i", i + 1));
        m_Port[i] = UINT(ReadInt("Servers", Numbered("Port%i", i + 1), 0, 0, 65535));
    }
    m_Latitude = ReadTenths("Servers", "Latitude");
    m_Longitude = ReadTenths("Servers", "Longitude");

    m_Tagline = ReadString("Your info", "Tagline");
    m_RealName = ReadString("Your info", "Real name");
    m_Email = ReadString("Your info", "Email");
    m_Age = ReadString("Your info", "Age");
    m_Sex = ReadString("Your info", "Sex");
    m_Location = ReadString("Your info", "Location");
    m_Description = ReadString("Your info", "Description");
    m_Pic1XRated = ReadInt("Your info", "Pic 1 X rating", 0) != 0;
    m_Pic2XRated = ReadInt("Your info", "Pic 2 X rating", 0) != 0;
    m_Username = ReadString("Your info", "Username");
    if (m_Username.IsEmpty()) m_Username = DefaultUsername();
    m_QuitMessage = ReadString("Your info", "Quit message");
    if (m_QuitMessage.IsEmpty()) m_QuitMessage = DefaultQuitMessage;

    for (int i = 0; i < 16; ++i) m_Colour[i] = ReadInt("Colours", Numbered("Colour%i", i + 1), FreshColours[i], 0, 15);
    m_Highlight = ReadString("Colours", "Highlight");
    m_FontName = App().GetProfileString("Colours", "Font name", "Fixedsys");
    m_FontSize = ReadInt("Colours", "Font size", 12, 1, 400);

    m_ShowXRatedPics = ReadInt("Censorship", "Show X-rated pics", 0);
    m_SkipXRatedChannels = ReadInt("Censorship", "Skip X-rated channels", 1);

    m_DoubleClickCommand = ReadString("Misc", "Double-click command");
    if (m_DoubleClickCommand.IsEmpty()) m_DoubleClickCommand = "/query %";
    m_SynthItalics = ReadInt("Misc", "Synth italics", 0);
    m_StopBorderFlicker = ReadInt("Misc", "Stop border flicker", 0);
    m_NonMinimisedRed = ReadInt("Misc", "Non-minimised red", 0);
    m_SmoothScroll = ReadInt("Misc", "Smooth scroll", 0);
    m_StripColours = ReadInt("Misc", "Strip colours", 0);
    m_ShowNotifyPeople = ReadInt("Misc", "Show notify people", 0);
    m_HideMOTDs = ReadInt("Misc", "Hide MOTDs", 0);
    m_TessarineFudge = ReadInt("Misc", "tessarine fudge", 255);
    m_MUCKSupport = ReadInt("Misc", "MUCK support", 0);
}

void CUserPrefs::Save()
{
    for (int i = 0; i < 3; ++i) {
        WriteString("Nicknames", Numbered("Name%i", i + 1), m_Nickname[i]);
        WriteString("Nicknames", Numbered("Password%i", i + 1), m_NickPassword[i]);
    }
    for (int i = 0; i < 3; ++i) {
        WriteString("Servers", Numbered("Server%i", i + 1), m_Server[i]);
        WriteInt("Servers", Numbered("Port%i", i + 1), int(m_Port[i]));
    }
    WriteTenths("Servers", "Latitude", m_Latitude);
    WriteTenths("Servers", "Longitude", m_Longitude);

    WriteString("Your info", "Tagline", m_Tagline);
    WriteString("Your info", "Real name", m_RealName);
    WriteString("Your info", "Email", m_Email);
    WriteString("Your info", "Age", m_Age);
    WriteString("Your info", "Sex", m_Sex);
    WriteString("Your info", "Location", m_Location);
    WriteString("Your info", "Description", m_Description);
    WriteInt("Your info", "Pic 1 X rating", m_Pic1XRated);
    WriteInt("Your info", "Pic 2 X rating", m_Pic2XRated);
    WriteString("Your info", "Username", m_Username);
    WriteString("Your info", "Quit message", m_QuitMessage);

    for (int i = 0; i < 16; ++i) WriteInt("Colours", Numbered("Colour%i", i + 1), m_Colour[i]);
    WriteString("Colours", "Highlight", m_Highlight);
    WriteString("Colours", "Font name", m_FontName);
    WriteInt("Colours", "Font size", m_FontSize);

    WriteInt("Censorship", "Show X-rated pics", m_ShowXRatedPics);
    WriteInt("Censorship", "Skip X-rated channels", m_SkipXRatedChannels);

    WriteString("Misc", "Double-click command", m_DoubleClickCommand);
    WriteInt("Misc", "Synth italics", m_SynthItalics);
    WriteInt("Misc", "Stop border flicker", m_StopBorderFlicker);
    WriteInt("Misc", "Non-minimised red", m_NonMinimisedRed);
    WriteInt("Misc", "Smooth scroll", m_SmoothScroll);
    WriteInt("Misc", "Strip colours", m_StripColours);
    WriteInt("Misc", "Show notify people", m_ShowNotifyPeople);
    WriteInt("Misc", "Hide MOTDs", m_HideMOTDs);
    WriteInt("Misc", "MUCK support", m_MUCKSupport);

    // Each owned list saves once, in this order, as its class lands: the four
    // user menus,
    for (const auto& menu : m_menus)
        menu->Save();
    // the reactions,
    m_reactions->Save();
    // the module list (its list only; changed modules are
    // written when it is destroyed),
    g_notify->Save();
    m_idiots->Save();
    // the friends, the favourites,
    m_friends->Save();
    m_favourites->Save();
    m_channels->Save();
    g_soundSystem->Save();
    m_runSecurity->Save();
    m_dcc->Save();
    // and the SC plug-in list (when it exists). Lists with a
    // changed flag write only when it is set.
    if (m_sc)
        m_sc->Save();
}

void CUserPrefs::ResetModules()
{
    if (m_modules)
        m_modules->RunShutdownFunctions();
    m_modules.reset();
    Save();
    m_modules = std::make_unique<ModuleControl>();
    m_modules->RunInitFunctions();
}

UserMenu* CUserPrefs::GetUserMenu(int number)
{
    return number >= 0 && number < 4 ? m_menus[number].get() : nullptr;
}

CString CUserPrefs::ColourCode(int n) const
{
    if (n < 0 || n > 15) {
        ReportBug(__FILE__, __LINE__);
        return CString();
    }
    // Asked for on every line shown, so the usual two digits are written without formatting.
    const int colour = m_Colour[n];
    if (colour >= 0 && colour < 100) {
        const char code[] = {'\x03', char('0' + colour / 10), char('0' + colour % 10), '\0'};
        return CString(code);
    }
    CString code;
    code.Format("\x03%02i", colour);
    return code;
}
