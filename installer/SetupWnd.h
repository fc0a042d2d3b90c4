// The setup window: the background picture with the folder field and "Go" below it. A timer
// looks for an earlier installation; "Go" runs the installation (SetupFlow), during which two
// status boxes of the picture are inverted and the progress band fills.
#pragma once

#include "Background.h"
#include "PayloadDirectory.h"
#include "SetupFlow.h"

#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Wnd.h"

#include <memory>
#include <string>

class CSetupWnd : public CWnd, private SetupFlow::Observer {
public:
    static constexpr int kWidth = 383;
    static constexpr int kHeight = 232;
    static constexpr UINT kFieldId = 4001;
    static constexpr UINT kGoId = 4000;

    CSetupWnd(std::string programPath, PayloadDirectory directory, const Background& background);

    // The popup, client area 383 x 232, centred on the screen.
    BOOL CreateSetup();
    int ExitCode() const { return m_exitCode; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnGo();
    void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void Status(int box, bool on) override;
    void Progress(int width) override;
    void Show();

    std::string m_programPath;
    PayloadDirectory m_directory;
    const Background& m_background;
    CEdit m_field;
    CButton m_go;
    bool m_fresh = true;
    bool m_installing = false;
    bool m_status[2] = {false, false};
    int m_band = 0;
    int m_exitCode = 0;
};
