// CNickInfoWindow: "nick: Information", a small document window for one nickname with the
// server's WHOIS answer (CNickInfoWhois), its NickServ registration (CNickInfoNickserv) and the personal details another Kestrin client sends
// about its user (CNickInfoUserinfo). /NickInfo opens it on the WHOIS page.
#pragma once

#include "base/String.h"
#include "ui/PropertySheet.h"
#include "windows/PlumWnd.h"

#include <memory>

class CNickInfoWhois;
class CNickInfoNickserv;
class CNickInfoUserinfo;

class CNickInfoWindow : public CPlumWnd {
public:
    enum : int { kWhoisPage = 0, kNickServPage = 1, kMorePage = 2 };

    CNickInfoWindow(const CString& nick, int firstPage);
    ~CNickInfoWindow() override;

    // Opens a window for the nick on its first page; a refused window is gone on return.
    static CNickInfoWindow* Open(const CString& nick, int firstPage = kWhoisPage);

    using CMDIChildWnd::Create;
    BOOL Create();
    CString GetClassWord() const override;

    const CString& Nick() const { return m_nick; }
    CNickInfoWhois* WhoisPage() const { return m_whois.get(); }
    CNickInfoNickserv* NickServPage() const { return m_nickserv.get(); }
    CNickInfoUserinfo* MorePage() const { return m_more.get(); }
    CPropertySheet& Sheet() { return m_sheet; }

protected:
    int OnCreate(LPCREATESTRUCT cs);

    DECLARE_MESSAGE_MAP()

private:
    CPropertySheet m_sheet;
    std::unique_ptr<CNickInfoWhois> m_whois;
    std::unique_ptr<CNickInfoNickserv> m_nickserv;
    std::unique_ptr<CNickInfoUserinfo> m_more;
    CString m_nick;
    int m_firstPage;
};
