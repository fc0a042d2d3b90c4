// CDCCQueryWnd: the window in which the user decides about a DCC SEND offer: who offers which
// file, Accept and Decline. When a shorter file of that name is already in the folder it first
// asks the sender to resume ("Trying resume"): the sender's ACCEPT of this very offer makes the
// button "Resume"; a sender that only answers the PING that follows does not resume, and the
// button becomes "Overwrite". A file as long as the offer or longer gives "Overwrite" at once.
#pragma once

#include "base/Int64.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCFileOffer.h"
#include "windows/PlumWnd.h"

#include <memory>

class CDCCQueryDlg;
class CIRCMessage;
class IRCNotifyDelivery;

class CDCCQueryWnd : public CPlumWnd {
public:
    explicit CDCCQueryWnd(const DCCFileOffer& offer);
    ~CDCCQueryWnd() override;

    using CMDIChildWnd::Create;
    // Opens the window, hidden (the controller minimises it to its switch-bar button).
    virtual BOOL Create();

    CString GetClassWord() const override { return "CDCCQueryWnd"; }

    // Starts the receive as the button says, then closes the window.
    void Accept();
    void Decline();

    const DCCFileOffer& GetOffer() const { return m_offer; }
    ULONGLONG GetResumePosition() const { return m_resumePosition; }
    CDCCQueryDlg* GetDialog() const { return m_dialog.get(); }
    // The accept button's text ("Accept (new file)", "Trying resume", "Resume", "Overwrite").
    CString GetAcceptText() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void RemoveRequests();
    void Decided(const char* text);

    DCCFileOffer m_offer;
    ULONGLONG m_resumePosition = 0;
    CDCCControl::Existing m_existing = CDCCControl::Existing::NewFile;
    std::unique_ptr<CDCCQueryDlg> m_dialog;
    bool m_tryingResume = false;
    int m_acceptRequest = 0;
    int m_pingRequest = 0;
};
