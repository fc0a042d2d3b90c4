#include "schemes/SchemePageUsage.h"

#include "base/Resource.h"
#include "schemes/Scheme.h"
#include "schemes/SchemesWindow.h"
#include "ui/Button.h"
#include "ui/ControlMessageMap.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 210;
constexpr int kModeRadio[5] = {1245, 1246, 1247, 1248, 1249};
// The text boxes of modes 2, 3 and 4.
constexpr int kModeBox[3] = {1193, 1253, 1254};
constexpr int kAllServers = 1255;
constexpr int kSomeServers = 1007;
constexpr int kServerBox = 1257;

const DialogItemTemplate kItems[] = {
    {"BUTTON", 0xFFFF, 8, 6, 312, 124, "Windows", BS_GROUPBOX},
    {"BUTTON", 1245, 16, 18, 296, 10, "All channel windows that don't have a more specific scheme",
     BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", 1246, 16, 32, 296, 10,
     "All private-chat (message/DCC) windows that don't have a more specific scheme", BS_AUTORADIOBUTTON},
    {"BUTTON", 1247, 16, 48, 130, 10, "Specific channels:", BS_AUTORADIOBUTTON},
    {"BUTTON", 1248, 16, 66, 130, 10, "Specific private-chat windows:", BS_AUTORADIOBUTTON},
    {"BUTTON", 1249, 16, 84, 130, 10, "Specific built-in windows:", BS_AUTORADIOBUTTON},
    {"EDIT", 1193, 150, 46, 162, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP},
    {"EDIT", 1253, 150, 64, 162, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"EDIT", 1254, 150, 82, 162, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 16, 102, 296, 20,
     "To specify more than one channel or person, separate the names with spaces.", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", 0xFFFF, 8, 136, 312, 74, "Servers", BS_GROUPBOX},
    {"BUTTON", 1255, 16, 148, 296, 10, "All servers", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", 1007, 16, 162, 296, 20,
     "Only these servers (server-name masks separated by spaces; * is a wildcard, e.g. *.example.net):",
     BS_AUTORADIOBUTTON | BS_MULTILINE},
    {"EDIT", 1257, 28, 186, 284, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 328, 228, "Usage", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

BEGIN_MESSAGE_MAP(CSchemePageUsage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, 1245, 1249, OnModeClicked)
    ON_CONTROL_RANGE(EN_CHANGE, 1193, 1193, OnModeTextChange)
    ON_CONTROL_RANGE(EN_CHANGE, 1253, 1254, OnModeTextChange)
    ON_BN_CLICKED(kAllServers, OnAllServers)
    ON_BN_CLICKED(kSomeServers, OnSomeServers)
    ON_EN_CHANGE(kServerBox, OnServerTextChange)
END_MESSAGE_MAP()

CSchemePageUsage::CSchemePageUsage() : CPropertyPage(kTemplate) {}

BOOL CSchemePageUsage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    Fill();
    return TRUE;
}

void CSchemePageUsage::Fill()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    CScheme* scheme = window ? window->GetScheme() : nullptr;
    if (!scheme)
        return;
    m_filling = true;
    const CSchemeUsage& usage = scheme->GetUsage();
    const int mode = usage.GetMode();
    CheckRadioButton(kModeRadio[0], kModeRadio[4], kModeRadio[mode]);
    for (int box : kModeBox)
        SetDlgItemText(box, "");
    if (mode >= CSchemeUsage::Channels)
        SetDlgItemText(kModeBox[mode - CSchemeUsage::Channels], usage.GetModeText());
    EnableModeBox(mode, false);
    const CString servers = usage.GetServerText();
    if (servers.CompareNoCase("* ") == 0) {
        CheckRadioButton(kAllServers, kAllServers, kAllServers);
        CheckDlgButton(kSomeServers, BST_UNCHECKED);
        SetDlgItemText(kServerBox, "");
        GetDlgItem(kServerBox)->EnableWindow(FALSE);
    } else {
        CheckDlgButton(kAllServers, BST_UNCHECKED);
        CheckDlgButton(kSomeServers, BST_CHECKED);
        SetDlgItemText(kServerBox, servers);
        GetDlgItem(kServerBox)->EnableWindow(TRUE);
    }
    m_filling = false;
}

void CSchemePageUsage::EnableModeBox(int mode, bool focus)
{
    for (int i = 0; i < 3; ++i) {
        CWnd* box = GetDlgItem(kModeBox[i]);
        box->EnableWindow(mode == CSchemeUsage::Channels + i);
        if (focus && mode == CSchemeUsage::Channels + i)
            box->SetFocus();
    }
}

void CSchemePageUsage::Changed()
{
    if (CSchemesWindow* window = CSchemesWindow::Of(this))
        window->ScheduleApply();
}

void CSchemePageUsage::OnModeClicked(UINT id)
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    const int mode = int(id) - kModeRadio[0];
    m_filling = true;
    for (int box : kModeBox)
        SetDlgItemText(box, "");
    m_filling = false;
    EnableModeBox(mode, true);
    // A specific mode starts with an empty list until names are typed.
    window->GetScheme()->GetUsage().SetMode(mode, "");
    Changed();
}

void CSchemePageUsage::OnModeTextChange(UINT id)
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    for (int i = 0; i < 3; ++i) {
        if (int(id) == kModeBox[i]) {
            CString text;
            GetDlgItemText(int(id), text);
            window->GetScheme()->GetUsage().SetMode(CSchemeUsage::Channels + i, text);
        }
    }
    Changed();
}

void CSchemePageUsage::OnAllServers()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    m_filling = true;
    SetDlgItemText(kServerBox, "");
    m_filling = false;
    GetDlgItem(kServerBox)->EnableWindow(FALSE);
    window->GetScheme()->GetUsage().SetServerText("*");
    Changed();
}

void CSchemePageUsage::OnSomeServers()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    CWnd* box = GetDlgItem(kServerBox);
    box->EnableWindow(TRUE);
    box->SetFocus();
    OnServerTextChange();
}

void CSchemePageUsage::OnServerTextChange()
{
    CSchemesWindow* window = CSchemesWindow::Of(this);
    if (m_filling || !window || !window->GetScheme())
        return;
    CString text;
    GetDlgItemText(kServerBox, text);
    window->GetScheme()->GetUsage().SetServerText(text);
    Changed();
}
