// CWebInfoWindow: the information bulletin, a page from our web server shown as formatted text
// lines in a fixed-size document window. The check that fetches the page is CWebInfoCheck.
#pragma once

#include "base/String.h"
#include "windows/PlumWnd.h"

#include <memory>
#include <vector>

class COutputWnd;

class CWebInfoWindow : public CPlumWnd {
public:
    // page: the text to render (the page from its first "<h1>" on).
    explicit CWebInfoWindow(const CString& page);
    ~CWebInfoWindow() override;

    using CMDIChildWnd::Create;
    // Opens the window in the main frame, titled "Information bulletin via the Net".
    virtual BOOL Create();

    COutputWnd* GetPane() const { return m_pane.get(); }

    // The lines a page shows, with their formatting codes. Text outside tags joins the current
    // line, "</p>" ends it (line breaks become spaces); "<h1>...</h1>" is a bold green heading
    // followed by an empty line; "<b>" and "<i>" (and their ends) toggle bold and underline;
    // other tags are dropped, and so is text after the last tag. A tag or heading that is not
    // closed ends the page: the rest is dropped.
    static std::vector<CString> Render(const CString& page);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    CString m_page;
    std::unique_ptr<COutputWnd> m_pane;
};
