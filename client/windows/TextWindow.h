// CTextWindow: a document window that a script or plug-in opens, writes to and closes, known by
// its name. With an input command it has an input line whose lines go to that script command
// (with the window's name); a close command runs once, when the window goes.
#pragma once

#include "windows/PlumWnd.h"

#include <memory>

class CInputWnd;
class COutputWnd;

class CTextWindow : public CPlumWnd {
public:
    // An empty name becomes the window's handle in hexadecimal; an empty input command gives a
    // window without input line.
    CTextWindow(const CString& name, const CString& title, const CString& closeCommand, const CString& inputCommand);
    ~CTextWindow() override;

    using CMDIChildWnd::Create;
    // Opens the window, shown, with the title.
    virtual BOOL Create(const CString& title);

    CString GetClassWord() const override { return "CTextWindow"; }
    CString GetWindowName() const override { return m_name; }
    COutputWnd* GetPane() const { return m_pane.get(); }
    CInputWnd* GetInput() const { return m_input.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnSetFocus(CWnd* oldWnd);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CString m_name;
    CString m_inputCommand;
    CString m_closeCommand;
    std::unique_ptr<CInputWnd> m_input;
    std::unique_ptr<COutputWnd> m_pane;
};
