// CBackgroundWindow: a plain window filled by one text pane.
#pragma once

#include "ui/Wnd.h"

#include <memory>

class COutputWnd;

class CBackgroundWindow : public CWnd {
public:
    CBackgroundWindow();
    ~CBackgroundWindow() override;

    COutputWnd* GetPane() const { return m_pane.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<COutputWnd> m_pane;
};
