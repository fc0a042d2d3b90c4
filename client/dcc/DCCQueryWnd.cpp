/*
 * Asks the user about one offer and, if a shorter copy of the file exists, first finds out whether
 * the sender can resume. OnCreate settles on a new file, an overwrite or a resume attempt. An
 * attempt sends DCC RESUME and a PING, then waits with the accept button off until OnIrcNotify
 * sees one of the answers. The outcome sits in m_existing and m_resumePosition, which Accept
 * passes to the DCC control.
 */
#include "dcc/DCCQueryWnd.h"

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "dcc/DCCQueryDlg.h"
#include "gfx/Rect.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imCTCPReply.h"
#include "irc/imDCCAccept.h"
#include "ui/Cursor.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"

namespace {

constexpr int kPriority = 20000;

}  // namespace

BEGIN_MESSAGE_MAP(CDCCQueryWnd, CPlumWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CDCCQueryWnd::CDCCQueryWnd(const DCCFileOffer& offer) : m_offer(offer) {}

CDCCQueryWnd::~CDCCQueryWnd() = default;

BOOL CDCCQueryWnd::Create()
{
    return CMDIChildWnd::Create(nullptr, m_offer.fileName + " - " + m_offer.nick, PLUMWND_FIXED_HIDDEN, rectDefault,
                                nullptr);
}

int CDCCQueryWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CPlumWnd::OnCreate(cs) == -1)
        return -1;
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(166)), FALSE);
    SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(167)), TRUE);
    m_dialog = std::make_unique<CDCCQueryDlg>();
    m_dialog->m_fileName = m_offer.fileName;
    m_dialog->m_nick = m_offer.nick;
    if (!m_dialog->Create(CDCCQueryDlg::TemplateId, this))
        return -1;
    // For an offer of 1000 bytes, no existing data leaves the plain accept button, 400 bytes lead
    // to a resume attempt at 400, and 1000 or more can only be overwritten.
    const ULONGLONG existing = g_dccControl ? g_dccControl->GetExistingSize(m_offer.fileName) : 0;
    if (existing > 0 && existing < m_offer.size) {
        m_dialog->EnableAccept(FALSE);
        m_dialog->SetAcceptText("Trying resume");
        m_resumePosition = existing;
        m_tryingResume = true;
        IRCAddress mask;
        mask.Parse(m_offer.nick + "!*@*");
        const CString ping = "PING";
        // Both requests are in place before the lines go out, so that no answer is missed; the
        // mask limits them to the offering nick.
        m_acceptRequest = IRCNotifyRequest::Add(C_imDCCAccept::Type, this, IRCNotifyRequest::matchSender, kPriority,
                                                &mask, nullptr, nullptr, 0);
        m_pingRequest = IRCNotifyRequest::Add(C_imCTCPReply::Type, this,
                                              IRCNotifyRequest::matchSender | IRCNotifyRequest::matchText, kPriority,
                                              &mask, nullptr, &ping, 0);
        CString line;
        // The literal is split after \x01 because D and C are hex digits and would be read as part
        // of the escape.
        line.Format("PRIVMSG %s :\x01" "DCC RESUME %s %i %llu\x01", m_offer.nick, m_offer.fileName, int(m_offer.port),
                    (unsigned long long)existing);
        // RESUME goes before the PING, so a sender that supports it can answer with ACCEPT first,
        // and that answer removes the PING request.
        SendIRCLine(line);
        // A sender that does not resume answers only this.
        SendIRCLine("PRIVMSG " + m_offer.nick + " :\x01" "PING dcc-resume-test\x01");
    } else if (existing > 0) {
        m_dialog->SetAcceptText("Overwrite");
        m_existing = CDCCControl::Existing::Overwrite;
    }
    // The pixel size is known only from the finished dialog, as its template counts in dialog
    // units.
    CRect dialog;
    m_dialog->GetWindowRect(&dialog);
    SizeClientTo(dialog.Width(), dialog.Height());
    return 0;
}

CString CDCCQueryWnd::GetAcceptText() const
{
    CString text;
    if (m_dialog && m_dialog->m_hWnd)
        if (CWnd* button = m_dialog->GetDlgItem(CDCCQueryDlg::AcceptId))
            button->GetWindowText(text);
    return text;
}

void CDCCQueryWnd::RemoveRequests()
{
    // Sent, not posted, so the requests have been dealt with on return. The ids then become 0,
    // which OnIrcNotify never matches.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    m_acceptRequest = 0;
    m_pingRequest = 0;
}

// Ends the wait: with both requests removed, the slower of the two answers cannot change the
// decision again.
void CDCCQueryWnd::Decided(const char* text)
{
    RemoveRequests();
    m_tryingResume = false;
    m_dialog->EnableAccept(TRUE);
    m_dialog->SetAcceptText(text);
    FlashActivity();
}

LRESULT CDCCQueryWnd::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    const int id = cursor->CurrentId();
    if (id == m_acceptRequest && id != 0 && message->m_type == C_imDCCAccept::Type) {
        // The sign is tested before the cast, because a negative position would become a huge
        // unsigned one. After a request at 400 on port 5000, only an ACCEPT with exactly these two
        // values counts.
        const auto* accept = static_cast<const C_imDCCAccept*>(message);
        // Only an ACCEPT of this offer, at the position asked for: another offer's must not
        // make this one append where its sender starts from the beginning.
        if (accept->m_port == m_offer.port && accept->m_position >= 0 &&
            ULONGLONG(accept->m_position) == m_resumePosition) {
            Decided("Resume");
            m_existing = CDCCControl::Existing::Resume;
            message->m_handled = 1;
        }
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (id == m_pingRequest && id != 0 && message->m_type == C_imCTCPReply::Type) {
        const auto* reply = static_cast<const C_imCTCPReply*>(message);
        if (reply->m_ctcpType.CompareNoCase("PING") != 0) {
            ReportBug("DCCQueryWnd.cpp", 180);
            return IRCNotifyList::DeliverNext(cursor, message);
        }
        Decided("Overwrite");
        // Back to 0, since Accept hands this position on together with the Overwrite choice.
        m_resumePosition = 0;
        m_existing = CDCCControl::Existing::Overwrite;
        // The reply to this window's own test stops here, whereas a matching ACCEPT is marked
        // handled and still passed on.
        IRCNotifyList::EndDelivery(cursor, message);
        return 0;
    }
    return IRCNotifyList::DeliverNext(cursor, message);
}

BOOL CDCCQueryWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case CDCCQueryDlg::AcceptId:
        Accept();
        return TRUE;
    case CDCCQueryDlg::DeclineId:
        Decline();
        return TRUE;
    default:
        return CPlumWnd::OnCommand(wParam, lParam);
    }
}

void CDCCQueryWnd::Accept()
{
    // Still waiting for the sender's answer: the button is off, and so is this.
    if (m_tryingResume || !m_hWnd)
        return;
    CString error;
    // The offer is used up either way: a failure is shown first, then the window closes as it does
    // after a success.
    if (g_dccControl && !g_dccControl->StartReceive(m_offer, m_resumePosition, m_existing, FALSE, error)) {
        CWnd* main = AfxGetMainWnd();
        ::MessageBox(main ? main->m_hWnd : nullptr, error, "DCC error", MB_OK | MB_ICONEXCLAMATION);
    }
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

void CDCCQueryWnd::Decline()
{
    DestroyWindow();
}

void CDCCQueryWnd::OnDestroy()
{
    // Done while the window still exists, so that no request is left pointing at it afterwards.
    RemoveRequests();
    CPlumWnd::OnDestroy();
}
