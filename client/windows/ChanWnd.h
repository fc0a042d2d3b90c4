// CChanWnd: the document window of one IRC channel. It holds the channel's text pane, input
// line, nick list and button bar; shows every message that concerns the channel as a line of
// its pane (and of the channel log while logging); sends what the user types to the channel;
// joins the channel again on every connect; keeps the topic in its title; folds the quits of a
// network split into two summary lines.
#pragma once

#include "base/File.h"
#include "base/String.h"
#include "windows/PlumWnd.h"

#include <memory>

class CChannelButtons;
class CellText;
class CIRCMessage;
class CInputWnd;
class CNamesList;
class COutputWnd;
class IRCNotifyDelivery;

class CChanWnd : public CPlumWnd {
public:
    // Posted to itself when the user was kicked: the box that says so comes up after the
    // delivery of the kick, once, and the window closes when it is answered.
    static constexpr UINT UM_KickedOut = 0x9240;
    // Child ids of the parts.
    static constexpr UINT InputId = 0x4000;
    static constexpr UINT PaneId = 0x4001;
    static constexpr UINT NamesId = 0x4002;
    static constexpr UINT ButtonsId = 0x4003;

    explicit CChanWnd(const CString& channel);
    ~CChanWnd() override;

    using CMDIChildWnd::Create;
    // Opens the window on the channel's saved rectangle (kept inside the main frame), starts
    // the log when the channel was being logged, and makes the window the active one. On failure
    // (no main frame, or a window of the channel is open already) the object is gone.
    virtual BOOL Create();

    CString GetClassWord() const override { return "CChanWnd"; }
    BOOL CompleteNick(CString& prefix) const override;

    const CString& GetChannel() const { return m_channel; }
    COutputWnd* GetPane() const { return m_pane.get(); }
    CInputWnd* GetInput() const { return m_input.get(); }
    CNamesList* GetNamesList() const { return m_names.get(); }
    CChannelButtons* GetButtons() const { return m_buttons.get(); }
    const CString& GetTopic() const { return m_topic; }

    // A line the user typed: a message to the channel, "/me" an action, "/sound" a sound,
    // any other "/" line a command.
    void RunLine(CString text);

    void OpenLog();
    void CloseLog();
    void ToggleLog();
    BOOL IsLogging() const { return m_logging; }
    void WriteLogLine(const CString& text);
    void WriteLogCells(const CellText& cells);
    // Asks for a file and writes the pane's whole history to it.
    void SaveContents();
    // The same without asking; FALSE (after the note) when the file could not be written.
    BOOL SaveContentsTo(const CString& path);

    void SetTopic();
    void SetKey();
    void SetLimit();
    void SetMode(const CString& letters, BOOL on, const CString& argument);
    void ShowChanInfo();
    // The nick list's operator state of nick; without one, of the user.
    BOOL IsOp(const CString& nick = CString()) const;

    // "logs\" and the channel name without the characters no file name may hold, and ".log".
    static CString LogFileName(const CString& channel);
    // A quit text naming two servers of a split: "hub.eu.net node.us.net".
    static BOOL IsSplitQuit(const CString& text);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* oldWnd);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnTimer(UINT_PTR id);
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnKickedOut(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsOperator(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsLogging(WPARAM wParam, LPARAM lParam);
    LRESULT OnChannelButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnSchemeChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The display line of a message; empty when it shows none.
    CString LineFor(CIRCMessage* message);
    void Show(const CString& line, bool log = true);
    void UpdateTopic(const CString& topic);
    CString SplitQuit(const CString& nick, const CString& text);
    // Typed text goes to the channel through the command processor's /msg, so that a script's msg
    // sees it; every subscriber then sees each line sent as the user's own.
    void SayToChannel(const CString& text);
    // Sends text to the channel as the CTCP word's requests, each seen as the user's own.
    void SendToChannel(const CString& text, const char* ctcpWord);
    // The user's own line as the others see it, through the subscribers.
    void DispatchOwn(const CString& sender, const CString& text, const char* ctcpWord);
    // A command line for the command processor, output into this window, with this channel as
    // the context of a typed line.
    void RunCommand(const CString& line);
    // A line made by the channel's buttons and dialogs: its parts are protected from expansion by
    // the caller, and it runs without a channel or nick, as those commands do.
    void RunChannelCommand(const CString& line);
    CString Colour(int slot) const;

    CString m_channel;
    std::unique_ptr<COutputWnd> m_pane;
    std::unique_ptr<CInputWnd> m_input;
    std::unique_ptr<CNamesList> m_names;
    std::unique_ptr<CChannelButtons> m_buttons;
    int m_parted = 0;
    int m_logging = 0;
    CFile m_log;
    int m_split = 0;
    CString m_splitNicks;
    CString m_splitServers;
    CString m_topic;
    bool m_kickPending = false;
    CString m_kickedBy;
    CString m_kickReason;
};
