/*
 * Takes DCC offers through a series of refusals and ends in a chat connection, a question to the
 * user or a running receive. OnSendOffer checks name, port, policy, size and address, then Decide
 * picks between asking and StartReceive. The file's extension selects a rule through FindRule, and
 * ReceivePath turns that rule into a path, which both the size test and the receive use. Rules and
 * plug-ins are loaded by the constructor and written back by Save only while m_dirty is set, so a
 * change to them has to set it. Rule 0 is the catch-all and must stay first.
 */
#include "dcc/DCCControl.h"

#include "base/File.h"
#include "core/FriendLevel.h"
#include "core/GlobalState.h"
#include "core/IRCClientSocket.h"
#include "core/Idiots.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/CurrentOutput.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dcc/DCCAddress.h"
#include "dcc/DCCChatSocket.h"
#include "dcc/DCCPlugIn.h"
#include "dcc/DCCQueryWnd.h"
#include "dcc/DCCReadToHelper.h"
#include "dcc/DCCReadToPlugIn.h"
#include "dcc/DCCRelease.h"
#include "dcc/DCCWnd.h"
#include "dcc/OfferedName.h"
#include "irc/IRCAddress.h"
#include "irc/MessagePrefs.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "windows/SwitchBarWnd.h"

#include <algorithm>

CDCCControl* g_dccControl = nullptr;

namespace {

const char* const kSection = "DCC Filetypes";
const char* const kPlugInSection = "DCC Plug-ins";
// Rule 0 carries this name and is reached by its index: FindRule looks for upper-cased extensions,
// which this mixed-case text can't equal.
const char* const kDefaultRule = "(All other types)";
const char* const kDefaultFolder = "dcc/";
constexpr int kSystemPorts = 1024;

CWinApp* App()
{
    return AfxGetApp();
}

void Ignore(const IRCAddress& sender, const char* reason)
{
    if (g_state.userPrefs && g_state.userPrefs->GetIdiots())
        g_state.userPrefs->GetIdiots()->AddAddress(sender, reason, FALSE);
}

// Whether address and port are those the server connection talks to: an offer that points there
// would make a DCC socket talk to the IRC server in the user's name.
bool IsServerEndpoint(uint32_t address, int port)
{
    if (!g_networkControl || !g_networkControl->GetNetworkWnd())
        return false;
    CIRCClientSocket* socket = g_networkControl->GetNetworkWnd()->GetSocket();
    CString peer;
    UINT peerPort = 0;
    return socket && socket->m_hSocket != INVALID_SOCKET && socket->GetPeerName(peer, peerPort) &&
           int(peerPort) == port && peer == DottedAddress(address);
}

}  // namespace

CDCCControl::CDCCControl()
{
    g_dccControl = this;
    Load();
}

CDCCControl::~CDCCControl()
{
    // Must come before the plug-ins go: Save writes their count and paths from m_plugIns, and an
    // emptied list would be stored as no plug-ins.
    Save();
    // Each plug-in ends its transfers (Finish 2) and closes its windows before its library goes.
    while (!m_plugIns.empty())
        m_plugIns.pop_back();
    DCCRelease::DeleteAll();
    if (g_dccControl == this)
        g_dccControl = nullptr;
}

void CDCCControl::Load()
{
    CWinApp* app = App();
    if (!app)
        return;
    m_allow = app->GetProfileInt(kSection, "Allow", AllowEverybody);
    m_automatic = app->GetProfileInt(kSection, "Automatic", AskAlways);
    // Values no page can set fall back to the first choice, which the next save repairs.
    if (m_allow < AllowEverybody || m_allow > AllowFriends) {
        m_allow = AllowEverybody;
        m_dirty = 1;
    }
    if (m_automatic < AskAlways || m_automatic > AskNever) {
        m_automatic = AskAlways;
        m_dirty = 1;
    }
    // The callback puts each plug-in into m_plugIns, which owns it, and hands back a plain
    // pointer. Load itself doesn't call Startup; StartPlugIns does that for the whole list.
    if (CPlugIn::LoadList(kPlugInSection, [this](const CString& path) {
            m_plugIns.push_back(std::make_unique<CDCCPlugIn>(path));
            return m_plugIns.back().get();
        }))
        m_dirty = 1;
    const int count = app->GetProfileInt(kSection, "Count", 0);
    if (count <= 0) {
        DCCRule rule;
        rule.name = kDefaultRule;
        rule.folder = kDefaultFolder;
        m_rules.push_back(rule);
        return;
    }
    for (int i = 0; i < count; ++i) {
        DCCRule rule;
        rule.name = app->GetProfileString(kSection, ListEntryName(i));
        // An empty name ends the list at the first gap. With a count of 5 and entry 3 missing,
        // rules 0 to 2 are kept, entry 4 isn't read, and m_dirty lets the next save store a count
        // of 3.
        if (rule.name.IsEmpty()) {
            AfxMessageBox("There was a problem loading filetype settings from the registry - some of the filetypes that "
                          "were  in use appear to have been lost.",
                          MB_OK | MB_ICONEXCLAMATION);
            m_dirty = 1;
            break;
        }
        rule.action = app->GetProfileInt(kSection, ListEntryName(i, "Action"), DCCRule::SaveToFolder);
        rule.folder = app->GetProfileString(kSection, ListEntryName(i, "Folder"));
        rule.helper = app->GetProfileString(kSection, ListEntryName(i, "Helper"));
        rule.plugIn = app->GetProfileString(kSection, ListEntryName(i, "Plug-in"));
        if (rule.action < DCCRule::SaveToFolder || rule.action > DCCRule::HandToPlugIn) {
            rule.action = DCCRule::SaveToFolder;
            m_dirty = 1;
        }
        // A rule for a plug-in keeps its action while no plug-ins are loaded: its files are
        // saved to the folder meanwhile (StartReceive).
        m_rules.push_back(rule);
    }
    if (m_rules.empty()) {
        DCCRule rule;
        rule.name = kDefaultRule;
        rule.folder = kDefaultFolder;
        m_rules.push_back(rule);
    }
}

void CDCCControl::Save()
{
    CWinApp* app = App();
    if (!m_dirty || !app)
        return;
    app->WriteProfileInt(kSection, "Allow", m_allow);
    app->WriteProfileInt(kSection, "Automatic", m_automatic);
    app->WriteProfileInt(kPlugInSection, "Count", GetPlugInCount());
    for (int p = 0; p < GetPlugInCount(); ++p)
        app->WriteProfileString(kPlugInSection, ListEntryName(p), m_plugIns[std::size_t(p)]->GetPath());
    // Only entries below Count are written. After a removal, older entries with higher numbers
    // stay in the settings, and Load doesn't read them because it stops at Count.
    app->WriteProfileInt(kSection, "Count", int(m_rules.size()));
    for (int i = 0; i < int(m_rules.size()); ++i) {
        const DCCRule& rule = m_rules[std::size_t(i)];
        app->WriteProfileString(kSection, ListEntryName(i), rule.name);
        app->WriteProfileInt(kSection, ListEntryName(i, "Action"), rule.action);
        app->WriteProfileString(kSection, ListEntryName(i, "Folder"), rule.folder);
        app->WriteProfileString(kSection, ListEntryName(i, "Helper"), rule.helper);
        app->WriteProfileString(kSection, ListEntryName(i, "Plug-in"), rule.plugIn);
    }
    m_dirty = 0;
}

// A bad index yields a shared empty rule, so the getters still have something to read. A reference
// into m_rules holds only until a rule is added or removed.
const DCCRule& CDCCControl::Rule(int i) const
{
    static const DCCRule none;
    if (i < 0 || i >= int(m_rules.size())) {
        ReportBug("DCCControl", 200);
        return none;
    }
    return m_rules[std::size_t(i)];
}

// Sets m_dirty when it hands out the rule, before the caller writes to it, so the setters needn't
// do it. The pointer goes stale as soon as m_rules grows or shrinks.
DCCRule* CDCCControl::EditRule(int i)
{
    if (i < 0 || i >= int(m_rules.size())) {
        ReportBug("DCCControl", 210);
        return nullptr;
    }
    m_dirty = 1;
    return &m_rules[std::size_t(i)];
}

// Doesn't look for a rule of the same name. FindRule takes the first match, so a duplicate added
// behind it would not be chosen; InstallPlugIn searches before it calls this.
void CDCCControl::AddType(const CString& name)
{
    DCCRule rule;
    rule.name = name;
    rule.folder = m_rules.empty() ? CString(kDefaultFolder) : m_rules[0].folder;
    m_rules.push_back(rule);
    m_dirty = 1;
}

void CDCCControl::RemoveType(int i)
{
    if (i == 0) {
        ReportBug("DCCControl.cpp", 387);
        return;
    }
    if (EditRule(i))
        m_rules.erase(m_rules.begin() + i);
}

void CDCCControl::SetTypeAction(int i, int action)
{
    if (DCCRule* rule = EditRule(i))
        rule->action = action;
}

void CDCCControl::SetTypeFolder(int i, const CString& folder)
{
    if (DCCRule* rule = EditRule(i))
        rule->folder = folder;
}

void CDCCControl::SetTypeHelper(int i, const CString& helper)
{
    if (DCCRule* rule = EditRule(i))
        rule->helper = helper;
}

CDCCPlugIn* CDCCControl::GetPlugIn(int p) const
{
    if (p < 0 || p >= GetPlugInCount()) {
        ReportBug("vec", 139);
        return nullptr;
    }
    return m_plugIns[std::size_t(p)].get();
}

// Looks the plug-in up by name each time, because positions in m_plugIns shift when one is
// removed. StartReceive takes -1 as the sign to save the file instead.
int CDCCControl::FindTypePlugIn(int i) const
{
    const CString& name = Rule(i).plugIn;
    for (int p = 0; p < GetPlugInCount(); ++p) {
        if (m_plugIns[std::size_t(p)]->GetName() == name)
            return p;
    }
    return -1;
}

void CDCCControl::SetTypePlugIn(int i, int p)
{
    CDCCPlugIn* plugIn = GetPlugIn(p);
    DCCRule* rule = plugIn ? EditRule(i) : nullptr;
    if (rule)
        rule->plugIn = plugIn->GetName();
}

// The name to compare comes from the constructed plug-in, so the new one is made first and dropped
// again when its name is taken. A failed load arrives as a thrown CString and leaves the list
// unchanged.
BOOL CDCCControl::InstallPlugIn(const CString& path)
{
    std::unique_ptr<CDCCPlugIn> plugIn;
    try {
        plugIn = std::make_unique<CDCCPlugIn>(StripPrefix(path));
    } catch (const CString& why) {
        AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (const auto& installed : m_plugIns) {
        if (installed->GetName() == plugIn->GetName()) {
            plugIn.reset();
            AfxMessageBox("A plug-in with that name already exists. You can't install two copies of the same plug-in.",
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    m_plugIns.push_back(std::move(plugIn));
    // A plug-in without file types changes no rule, and must still be saved.
    m_dirty = 1;
    CDCCPlugIn* added = m_plugIns.back().get();
    const int p = GetPlugInCount() - 1;
    added->Startup();
    for (int t = 0; t < CDCCPlugIn::kTypes; ++t) {
        const CString& type = added->GetType(t);
        if (type.IsEmpty())
            continue;
        int rule = -1;
        for (int i = 0; i < GetTypeCount() && rule < 0; ++i) {
            if (m_rules[std::size_t(i)].name.CompareNoCase(type) == 0)
                rule = i;
        }
        // An existing rule is taken over, whatever its action was, but keeps its folder and
        // helper. A type without a rule gets one at the end: with 3 rules there, AddType makes
        // index 3, which is GetTypeCount() - 1.
        if (rule < 0) {
            AddType(type);
            rule = GetTypeCount() - 1;
        }
        SetTypeAction(rule, DCCRule::HandToPlugIn);
        SetTypePlugIn(rule, p);
    }
    return TRUE;
}

void CDCCControl::RemovePlugIn(int p)
{
    if (!GetPlugIn(p))
        return;
    // Done while the plug-in is still in the list, because its name is read from there. Only the
    // action changes; the rule keeps the plug-in's name.
    for (DCCRule& rule : m_rules) {
        if (rule.action == DCCRule::HandToPlugIn && rule.plugIn == m_plugIns[std::size_t(p)]->GetName())
            rule.action = DCCRule::SaveToFolder;
    }
    // Out of the list first: nothing its transfers or windows do as they end finds it.
    std::unique_ptr<CDCCPlugIn> plugIn = std::move(m_plugIns[std::size_t(p)]);
    m_plugIns.erase(m_plugIns.begin() + p);
    // The shorter list and the rules it changed must reach the settings.
    m_dirty = 1;
    plugIn.reset();
}

void CDCCControl::StartPlugIns()
{
    for (std::size_t p = 0; p < m_plugIns.size(); ++p)
        m_plugIns[p]->Startup();
}

void CDCCControl::SetAllow(int allow)
{
    m_allow = std::clamp(allow, int(AllowEverybody), int(AllowFriends));
    m_dirty = 1;
}

void CDCCControl::SetAutomatic(int automatic)
{
    m_automatic = std::clamp(automatic, int(AskAlways), int(AskNever));
    m_dirty = 1;
}

void CDCCControl::NoteSocketRelease(ULONGLONG tick)
{
    m_latestRelease = std::max(m_latestRelease, tick);
}

void CDCCControl::Note(const CString& nick, const CString& reason)
{
    CString line;
    line.Format("%s! DCC offer from %s\x08%s\x08%s refused: %s.", MessageColour(14), MessageColour(5), nick,
                MessageColour(14), reason);
    WriteToCurrentOutput(line);
}

void CDCCControl::OnChatOffer(const IRCAddress& sender, const CString& address, int port)
{
    // Port 0 is tested before the system ports: it is below 1024 too, and the next check would put
    // the sender on the idiots list instead of just refusing.
    if (port == 0) {
        Note(sender.nick, "passive DCC (port 0) is not supported");
        return;
    }
    if (port < kSystemPorts && sender.nick != g_state.currentNick) {
        Ignore(sender, "Sending DCC with system port (<1024)");
        return;
    }
    uint32_t number = 0;
    if (!ParseDCCAddress(address, number)) {
        Note(sender.nick, "its address is no IPv4 address");
        return;
    }
    if (IsServerEndpoint(number, port)) {
        Note(sender.nick, "it names the IRC server's own address and port");
        return;
    }
    CDCCChatSocket::Open(number, port, sender.nick, 0);
}

void CDCCControl::OpenTelnet(uint32_t address, int port)
{
    CDCCChatSocket::Open(address, port, DottedAddress(address), port);
}

// Drop depends on the policies, the friend level and pre-acceptance, not on existingSize. Without
// pre-acceptance, AllowFriends with level 0 gives Drop; AllowEverybody, AskUnlessFriend and level
// 1 give Start for a new file but Ask when 500 bytes are already there. Pre-acceptance skips both
// policies, yet an existing file with content still leads to Ask.
CDCCControl::Decision CDCCControl::Decide(int allow, int automatic, int friendLevel, bool preAccepted,
                                          ULONGLONG existingSize)
{
    if (!preAccepted) {
        if (allow == AllowNobody || (allow == AllowFriends && friendLevel == 0))
            return Decision::Drop;
    }
    bool ask = false;
    if (!preAccepted)
        ask = automatic == AskAlways || (automatic == AskUnlessFriend && friendLevel == 0);
    // A file of that name is there: only the user may choose between resuming and overwriting.
    if (existingSize > 0)
        ask = true;
    return ask ? Decision::Ask : Decision::Start;
}

BOOL CDCCControl::OnSendOffer(const IRCAddress& sender, const CString& fileName, LONGLONG size, const CString& address,
                              int port, int preAccepted)
{
    const CString name = OfferedName::Cut(fileName);
    if (OfferedName::IsDeviceName(name)) {
        Ignore(sender, "Sending DCC with DOS-device name");
        return FALSE;
    }
    if (port == 0) {
        Note(sender.nick, "passive DCC (port 0) is not supported");
        return FALSE;
    }
    if (port < kSystemPorts) {
        Ignore(sender, "Sending DCC with system port (<1024)");
        return FALSE;
    }
    const int level = FriendLevel(sender.Format());
    // A first pass with size 0, only to learn whether the offer is dropped. A dropped offer ends
    // here silently, without the notes below and without a look at the disk.
    if (Decide(m_allow, m_automatic, level, preAccepted != 0, 0) == Decision::Drop)
        return FALSE;
    const CString problem = OfferedName::Problem(name);
    if (!problem.IsEmpty()) {
        Note(sender.nick, problem);
        return FALSE;
    }
    if (size < 0) {
        Note(sender.nick, "its size is missing or no number");
        return FALSE;
    }
    DCCFileOffer offer;
    offer.nick = sender.nick;
    offer.fileName = name;
    offer.size = ULONGLONG(size);
    offer.port = WORD(port);
    if (!ParseDCCAddress(address, offer.address)) {
        Note(sender.nick, "its address is no IPv4 address");
        return FALSE;
    }
    if (IsServerEndpoint(offer.address, port)) {
        Note(sender.nick, "it names the IRC server's own address and port");
        return FALSE;
    }
    // The second pass adds the size on disk. It can't yield Drop, because the policy inputs are
    // the same as in the first.
    const Decision decision = Decide(m_allow, m_automatic, level, preAccepted != 0, GetExistingSize(name));
    if (decision == Decision::Ask) {
        // Creating and showing the window can take the keyboard focus; it goes back to where the
        // user was typing, provided that window still exists.
        const HWND focus = ::GetFocus();
        auto* query = new CDCCQueryWnd(offer);
        if (!query->Create())
            return FALSE;
        if (g_switchBar)
            g_switchBar->MinimizeWindow(query);
        query->FlashActivity();
        if (::IsWindow(focus))
            ::SetFocus(focus);
        return TRUE;
    }
    CString error;
    if (!StartReceive(offer, 0, Existing::NewFile, FALSE, error)) {
        // Nobody asked the user: the reason goes to the pane, not into a box.
        CString line;
        line.Format("%s! The file %s from %s\x08%s\x08%s could not be received: %s", MessageColour(14), name,
                    MessageColour(5), sender.nick, MessageColour(14), error);
        WriteToCurrentOutput(line);
    }
    // FALSE even after a successful start: the result only tells whether a window waits for the
    // user.
    return FALSE;
}

void CDCCControl::OnResumeRequest(const IRCAddress& sender, const CString& fileName, int port, LONGLONG position)
{
    if (!g_switchBar || position < 0)
        return;
    auto* window = dynamic_cast<CDCCWnd*>(g_switchBar->FindDCCWindow(port));
    if (!window || !window->AcceptResume(sender.nick, ULONGLONG(position)))
        return;
    CString line;
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // and D and C are hex digits. The reply repeats the name, port and position from the request.
    line.Format("PRIVMSG %s :\x01" "DCC ACCEPT %s %i %lld\x01", sender.nick, fileName, port, (long long)position);
    SendIRCLine(line);
}

// Only the part after the last dot counts: "song.tar.gz" is looked up as "GZ". The comparison is
// exact, so a rule has to be named in upper case to match. With no match the result is 0, the
// catch-all.
int CDCCControl::FindRule(const CString& fileName) const
{
    const int dot = fileName.ReverseFind('.');
    CString extension = dot < 0 ? CString() : fileName.Mid(dot + 1);
    extension.MakeUpper();
    for (int i = 0; i < int(m_rules.size()); ++i)
        if (m_rules[std::size_t(i)].name == extension)
            return i;
    return 0;
}

// A colon anywhere or a leading slash makes the folder absolute. "D:\in" and "a.txt" give
// "D:\in\a.txt"; "dcc/" is put behind g_programFolder and already ends in a slash, so no separator
// is added. An empty folder means the program folder itself.
CString CDCCControl::JoinPath(const CString& folder, const CString& fileName)
{
    CString path = folder;
    const bool absolute = path.Find(':') >= 0 || (!path.IsEmpty() && (path[0] == '\\' || path[0] == '/'));
    if (!absolute)
        path = g_programFolder + path;
    if (!path.IsEmpty() && path.Right(1) != "\\" && path.Right(1) != "/")
        path += "\\";
    return path + fileName;
}

int CDCCControl::ReceivePath(const CString& fileName, BOOL useDefaultRule, CString& path) const
{
    const int rule = useDefaultRule || m_rules.empty() ? 0 : FindRule(fileName);
    path = JoinPath(m_rules.empty() ? CString(kDefaultFolder) : m_rules[std::size_t(rule)].folder, fileName);
    return rule;
}

ULONGLONG CDCCControl::GetExistingSize(const CString& fileName) const
{
    CString path;
    ReceivePath(fileName, FALSE, path);
    CFileStatus status;
    // Directories and system files count as no file, and an empty file gives 0 as well, so none of
    // them makes Decide ask.
    if (!CFile::GetStatus(path, status) || (status.m_attribute & (CFile::directory | CFile::system)))
        return 0;
    return status.m_size;
}

BOOL CDCCControl::StartReceive(const DCCFileOffer& offer, ULONGLONG resumePosition, Existing existing,
                               BOOL useDefaultRule, CString& error)
{
    CString path;
    const int rule = ReceivePath(offer.fileName, useDefaultRule, path);
    const DCCRule& chosen = Rule(rule);
    // Files for a plug-in are saved to the folder while no plug-in of the rule's name is installed.
    if (chosen.action == DCCRule::HandToPlugIn) {
        const int p = FindTypePlugIn(rule);
        if (p >= 0)
            return CDCCReadToPlugIn::Start(offer, path, resumePosition, existing, GetPlugIn(p), error) != nullptr;
    }
    const bool helper = chosen.action == DCCRule::SaveAndRunHelper;
    if (helper)
        return CDCCReadToHelper::Start(offer, path, resumePosition, existing, chosen.helper, error) != nullptr;
    return CDCCReadToFile::Start(offer, path, resumePosition, existing, error) != nullptr;
}
