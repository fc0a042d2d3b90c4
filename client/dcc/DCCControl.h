// CDCCControl: decides what happens to incoming DCC offers. It keeps the file-type rules (which
// folder or helper program takes a file, chosen by its extension) and the Allow and Automatic
// policies, in the settings section "DCC Filetypes". The main frame hands it every DCC SEND and
// CHAT offer and every RESUME request; it refuses what is unsafe, asks the user through an offer
// window or starts the receive at once. The preferences make, save and delete the one instance,
// g_dccControl.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Types.h"
#include "dcc/DCCFileOffer.h"
#include "dcc/DCCRule.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDCCPlugIn;
class IRCAddress;

class CDCCControl {
public:
    // Allow: who may offer files.
    enum { AllowEverybody = 0, AllowNobody = 1, AllowFriends = 2 };
    // Automatic: whose offers start without asking.
    enum { AskAlways = 0, AskUnlessFriend = 1, AskNever = 2 };
    // What a receive does with a file of its name that is already in the folder. Only the user
    // chooses to overwrite or resume; otherwise nothing that is there is ever opened, except an
    // empty file.
    enum class Existing { NewFile, Overwrite, Resume };
    // What to do with a send offer that passed the checks.
    enum class Decision { Drop, Ask, Start };

    // Loads the plug-ins, the rules and the policies; sets g_dccControl.
    CDCCControl();
    // Saves, unloads the plug-ins, deletes the DCC sockets that wait for their release; clears
    // g_dccControl.
    ~CDCCControl();
    CDCCControl(const CDCCControl&) = delete;
    CDCCControl& operator=(const CDCCControl&) = delete;

    // Writes the rules and policies when they changed since the last save.
    void Save();

    int GetTypeCount() const { return int(m_rules.size()); }
    CString GetTypeName(int i) const { return Rule(i).name; }
    CString GetTypeFolder(int i) const { return Rule(i).folder; }
    CString GetTypeHelper(int i) const { return Rule(i).helper; }
    int GetTypeAction(int i) const { return Rule(i).action; }
    // Appends a rule for the extension: saved to rule 0's folder.
    void AddType(const CString& name);
    // Rule 0 stays; removing it is a bug report.
    void RemoveType(int i);
    void SetTypeAction(int i, int action);
    void SetTypeFolder(int i, const CString& folder);
    void SetTypeHelper(int i, const CString& helper);

    // The installed DCC plug-ins (settings section "DCC Plug-ins"), in the order they came.
    int GetPlugInCount() const { return int(m_plugIns.size()); }
    // A bad index is a bug report and null.
    CDCCPlugIn* GetPlugIn(int p) const;
    // The installed plug-in that rule i names, or -1.
    int FindTypePlugIn(int i) const;
    CString GetTypePlugIn(int i) const { return Rule(i).plugIn; }
    void SetTypePlugIn(int i, int p);
    // Loads the plug-in and starts it, and hands it the rules of its file types (made when
    // missing). FALSE, after a box saying why, when it cannot be loaded or one of its name is
    // installed.
    BOOL InstallPlugIn(const CString& path);
    // Its rules go back to saving files; its transfers end and its windows close before it goes.
    void RemovePlugIn(int p);
    // Calls Startup of every plug-in that has one, first to last.
    void StartPlugIns();

    int GetAllow() const { return m_allow; }
    int GetAutomatic() const { return m_automatic; }
    void SetAllow(int allow);
    void SetAutomatic(int automatic);

    // A DCC CHAT offer: connects to the offered address and opens the chat window.
    void OnChatOffer(const IRCAddress& sender, const CString& address, int port);
    // A DCC SEND offer; size is -1 when the offer gave none or one that is no number. TRUE when
    // an offer window now waits for the user, who should hear of it.
    BOOL OnSendOffer(const IRCAddress& sender, const CString& fileName, LONGLONG size, const CString& address, int port,
                     int preAccepted);
    // A peer asks to start our send of a file at a position.
    void OnResumeRequest(const IRCAddress& sender, const CString& fileName, int port, LONGLONG position);
    // The /telnet command: a plain connection, shown in a chat window.
    void OpenTelnet(uint32_t address, int port);

    // The rule that takes a file of this name and the path a receive of it writes: the rule's
    // folder (a relative one inside the program folder) and the name. The one place where that
    // path is made, for the size test and for the receive alike.
    int ReceivePath(const CString& fileName, BOOL useDefaultRule, CString& path) const;
    // The size of the file a receive of this name would write to; 0 when there is none.
    ULONGLONG GetExistingSize(const CString& fileName) const;
    // Starts receiving the offered file by its rule, from the resume position. FALSE with the
    // reason when it cannot start.
    BOOL StartReceive(const DCCFileOffer& offer, ULONGLONG resumePosition, Existing existing, BOOL useDefaultRule,
                      CString& error);

    // Whether a send offer is dropped, asked about or started, by the policies, the sender's
    // friend level, the offer's handled flag and the size of a file of its name already there.
    static Decision Decide(int allow, int automatic, int friendLevel, bool preAccepted, ULONGLONG existingSize);
    // A rule's folder joined with a file name as ReceivePath joins them.
    static CString JoinPath(const CString& folder, const CString& fileName);

    // The latest moment (tick count) by which every released DCC socket is gone.
    void NoteSocketRelease(ULONGLONG tick);
    ULONGLONG GetLatestRelease() const { return m_latestRelease; }

private:
    void Load();
    const DCCRule& Rule(int i) const;
    DCCRule* EditRule(int i);
    // The first rule named as the name's upper-cased extension; 0 when none is.
    int FindRule(const CString& fileName) const;
    // A line about an offer that was not taken, in the current output pane.
    static void Note(const CString& nick, const CString& reason);

    std::vector<std::unique_ptr<CDCCPlugIn>> m_plugIns;
    std::vector<DCCRule> m_rules;
    int m_allow = AllowEverybody;
    int m_automatic = AskAlways;
    int m_dirty = 0;
    ULONGLONG m_latestRelease = 0;
};

extern CDCCControl* g_dccControl;
