// What the main frame does for the notify list, for tests without the main frame: the ISON
// reply (numeric 303) goes to the notify list and is not shown; a new connection resets the
// list, a lost one polls it (which takes everyone offline). Every ISON reply is taken as the
// poll's: the tests send no ISON of their own.
#pragma once

#include "core/GlobalState.h"
#include "core/Notify.h"
#include "core/PrivateMessages.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyDelivery.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imServerNumeric.h"
#include "ui/Wnd.h"

class NotifyFrameStandIn : public CWnd {
public:
    NotifyFrameStandIn()
    {
        CreateEx(0, nullptr, "notify frame", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        m_ison = IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, 30000, nullptr,
                                       nullptr, nullptr, 303);
        IRCNotifyRequest::Add(C_imConnect::Type, this, 0, 20000, nullptr, nullptr, nullptr, 0);
        IRCNotifyRequest::Add(C_imDisconnect::Type, this, 0, 20000, nullptr, nullptr, nullptr, 0);
    }
    ~NotifyFrameStandIn() override
    {
        if (IsWindow(g_state.networkWnd))
            ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    }

    int isonReplies = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
        if (cursor->CurrentId() == m_ison) {
            ++isonReplies;
            if (g_notify) g_notify->HandleReply(static_cast<C_imServerNumeric*>(m)->m_replyText);
            IRCNotifyList::EndDelivery(cursor, m);
            return 0;
        }
        if (g_notify && m->m_type == C_imConnect::Type) g_notify->Reset();
        if (g_notify && m->m_type == C_imDisconnect::Type) g_notify->Poll();
        return IRCNotifyList::DeliverNext(cursor, m);
    }

private:
    int m_ison = 0;
};
