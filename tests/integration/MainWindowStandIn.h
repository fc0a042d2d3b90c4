// What these tests need of the main window, which is not part of the client yet: it becomes the
// network window's main window (so the ignore list's subscriptions come with it), hands the
// ignore list's deliveries to the ignore list, passes CTCP queries to the automatic replies, and
// answers a nick in use during registration with the nick and a "_".
#pragma once

#include "core/CTCPResponse.h"
#include "core/GlobalState.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "core/Idiots.h"
#include "core/PrivateMessages.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/imCTCPMessage.h"
#include "irc/imServerNumeric.h"
#include "ui/Wnd.h"

class MainWindowStandIn : public CWnd {
public:
    MainWindowStandIn()
    {
        CreateEx(0, nullptr, "Kestrin", WS_POPUP, 0, 0, 100, 100, nullptr, 0);
        ::SendMessage(g_state.networkWnd, UM_SetMainWindow, reinterpret_cast<WPARAM>(this), 0);
        m_ctcp = IRCNotifyRequest::Add(C_imCTCPMessage::Type, this, 0, 30000, nullptr, nullptr, nullptr, 0);
        m_numerics = IRCNotifyRequest::Add(C_imServerNumeric::Type, this, 0, -10000, nullptr, nullptr, nullptr, 0);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
        const int id = cursor->CurrentId();
        Idiots* idiots = g_state.userPrefs ? g_state.userPrefs->GetIdiots() : nullptr;
        if (idiots && idiots->IsFilterRequest(id)) return idiots->FilterMessage(m, cursor);
        if (id == m_ctcp) {
            auto* ctcp = static_cast<C_imCTCPMessage*>(m);
            CTCPReply(ctcp->m_address.nick, ctcp->m_ctcpType, ctcp->m_ctcpArgs);
        } else if (id == m_numerics && static_cast<C_imServerNumeric*>(m)->m_numeric == 433 && !g_state.connected) {
            g_state.currentNick += "_";
            SendIRCLine("NICK " + g_state.currentNick);
        }
        return IRCNotifyList::DeliverNext(cursor, m);
    }

private:
    int m_ctcp = 0;
    int m_numerics = 0;
};
