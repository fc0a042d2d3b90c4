// CScriptEventWnd: the hidden window through which scripts react to IRC messages and to time.
// It is the subscriber of every script reaction (/On) and of the user's stored reactions, and
// the owner of the script timers (/OnTimer); each runs a command word (a script function or a
// command) through the command processor, its output going to the current output pane with a
// prefix that names where it came from. Made once at start-up, never shown, in no window list.
#pragma once

#include "base/String.h"
#include "ui/MDIChildWnd.h"

#include <vector>

class CIRCMessage;
class IRCNotifyDelivery;

class CScriptEventWnd : public CMDIChildWnd {
public:
    // Script reactions may not be served ahead of the preference pages and services windows.
    static constexpr int MaxPriority = 16000;
    // How deeply deliveries to reactions may nest (a reaction whose own output comes back as
    // a message it reacts to) before the next one is not run.
    static constexpr int MaxNesting = 16;

    CScriptEventWnd();
    ~CScriptEventWnd() override;

    using CMDIChildWnd::Create;
    // Makes the window as a hidden child of the main frame.
    BOOL Create();

    // A function name is a command word: the four below drop blanks around it.
    // 1 when the reaction was registered; 0, with nothing changed, for an unknown event name
    // (any capitals), a filter of fewer than four "/" or a priority above MaxPriority.
    int AddReaction(const CString& eventName, const CString& filter, int priority, const CString& function);
    // Removes every script reaction of that function name, in any capitals.
    void RemoveReaction(const CString& function);
    // 1 when a timer that runs the function every so many seconds was added; 0 for fewer
    // than one second. A run that has not returned yet (it waits for an answer) is not
    // started again meanwhile.
    int AddTimer(int seconds, const CString& function);
    // Removes every script timer of that function name, in any capitals.
    void RemoveTimer(const CString& function);

    int GetReactionCount() const { return int(m_reactionIds.size()); }
    int GetTimerCount() const { return int(m_timerIds.size()); }
    const std::vector<int>& GetTimerIds() const { return m_timerIds; }

    // The type code of an event name of /On (any capitals); 0 when it has none.
    static DWORD EventCode(const CString& name);

    // Runs a reaction's command word for a delivered message: exports the message to the
    // script variables, dispatches the word with its output prefixed "[tag]", reads the
    // variables back and finishes the delivery as the word's result asks: the two integers
    // <continue, handled>, anything else passes the message on. Takes over message and cursor.
    static void RunReaction(const CString& function, const char* tag, CIRCMessage* message, IRCNotifyDelivery* cursor);
    // The same for a stored reaction's command line, which always passes the message on.
    static void RunReactionLine(const CString& line, const char* tag, CIRCMessage* message, IRCNotifyDelivery* cursor);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_reactionHandlers;
    std::vector<int> m_reactionIds;
    std::vector<CString> m_timerHandlers;
    std::vector<int> m_timerIds;
    int m_nextTimerId = 1;
};

// The one script event window, from start-up until it is destroyed; else null.
extern CScriptEventWnd* ScriptEventWindow;
