// A subscriber to every kind of message that opens a message box while it handles the line
// whose text is `boxAt`, and notes each message it gets ("Disconnect" for the end of the
// connection), marked " (box open)" when the box's loop brought it. A box runs a nested loop
// as the main frame's handlers, DCC offers and script reactions will: what it takes in, and in
// which order, is what these notes show.
#pragma once

#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imDisconnect.h"
#include "core/PrivateMessages.h"
#include "ui/MessageBox.h"
#include "ui/Wnd.h"

#include <functional>
#include <string>
#include <vector>

class BoxingSubscriber : public CWnd {
public:
    explicit BoxingSubscriber(std::string boxAt) : m_boxAt(std::move(boxAt))
    {
        CreateEx(0, nullptr, "boxing subscriber", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        IRCNotifyRequest::Add(0, this, 0, 25000, nullptr, nullptr, nullptr, 0);
    }

    std::vector<std::string> notes;
    // Runs just before the box opens.
    std::function<void()> beforeBox;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        const std::string what = m->m_type == C_imDisconnect::Type ? "Disconnect" : m->m_text.str();
        notes.push_back(m_boxOpen ? what + " (box open)" : what);
        if (what == m_boxAt && !m_boxOpen) {
            if (beforeBox) beforeBox();
            m_boxOpen = true;
            ::MessageBox(m_hWnd, "A box in the middle of the lines", "Order", MB_OK);
            m_boxOpen = false;
        }
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }

private:
    std::string m_boxAt;
    bool m_boxOpen = false;
};
