// CChanInfoWindow: "#chan: Information", a small document window with the channel's ChanServ
// registration (CChanInfoMain, while services are up when it opens) and its bans
// (CChanInfoBans), and once the user's access level is known to be 1 or more the ChanServ
// lists (CChanInfoAOPs, CChanInfoSOPs, CChanInfoAKICKs). /ChanInfo opens it; the switch bar
// keeps one per channel.
#pragma once

#include "base/String.h"
#include "ui/PropertySheet.h"
#include "windows/PlumWnd.h"

#include <array>
#include <memory>

class CChanInfoMain;
class CChanInfoBans;
class CChanInfoAccessList;

class CChanInfoWindow : public CPlumWnd {
public:
    explicit CChanInfoWindow(const CString& channel);
    ~CChanInfoWindow() override;

    // Opens the window for a channel, or brings forward the one open for it.
    static void Open(const CString& channel);
    // The open window of a channel, or null.
    static CChanInfoWindow* Find(const CString& channel);

    using CMDIChildWnd::Create;
    BOOL Create();
    CString GetClassWord() const override;

    // The main page learnt the user's access level: the list pages come the first time it is
    // 1 or more, editable when it is 2 or more then.
    void SetAccessLevel(int level);
    int AccessLevel() const { return m_accessLevel; }
    const CString& Channel() const { return m_channel; }
    CChanInfoMain* MainPage() const { return m_main.get(); }
    CChanInfoBans* BanPage() const { return m_bans.get(); }
    // The AOP, SOP and AKICK pages (0, 1, 2), or null before they come.
    CChanInfoAccessList* ListPage(int which) const { return m_lists[std::size_t(which)].get(); }
    CPropertySheet& Sheet() { return m_sheet; }

protected:
    int OnCreate(LPCREATESTRUCT cs);

    DECLARE_MESSAGE_MAP()

private:
    CPropertySheet m_sheet;
    std::unique_ptr<CChanInfoMain> m_main;
    std::unique_ptr<CChanInfoBans> m_bans;
    std::array<std::unique_ptr<CChanInfoAccessList>, 3> m_lists;
    int m_accessLevel = -99;
    CString m_channel;
};
