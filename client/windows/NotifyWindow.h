// CNotifyWindow: the document window "Notify people", which lists the people on the notify
// list who are online now (CNotifyList). At most one exists; its place is kept with the
// window positions as "~Notify". Closing it by hand means the user no longer wants it at
// start-up; closing the program keeps that wish.
#pragma once

#include "windows/NotifyList.h"
#include "windows/PlumWnd.h"

class CNotifyWindow : public CPlumWnd {
public:
    // The name of its place among the window positions.
    static constexpr const char* PositionName = "~Notify";
    // How far in from the right and bottom of the main frame's client the first place ends.
    static constexpr int DefaultInset = 100;
    static constexpr int DefaultWidth = 160;
    static constexpr int DefaultHeight = 200;

    // Sets g_notifyWindow; the window clears it when it goes.
    CNotifyWindow();
    ~CNotifyWindow() override;

    using CMDIChildWnd::Create;
    // Opens the window, visible, at its kept place (or the first place), listing who is online.
    virtual BOOL Create();

    CString GetClassWord() const override { return "CNotifyList"; }
    CNotifyList& GetList() { return m_list; }

    // The notify list's changes: a nick came online (listed once), went offline, everyone did.
    void AddNick(const CString& nick);
    void RemoveNick(const CString& nick);
    void RemoveAll();

    // The place of a first opening, in the main frame's client.
    static RECT DefaultPosition();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CNotifyList m_list;
};

// The notify window while it exists, else null.
extern CNotifyWindow* g_notifyWindow;
