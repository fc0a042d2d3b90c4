/*
 * Builds a small modal dialog in code and fills it from the constructor's arguments. The caption
 * goes straight to the window, while prompt and answer travel through the data exchange, which
 * also brings the typed answer back into m_answer.
 */
#include "dialogs/StringRequestDlg.h"

#include "base/Resource.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/Static.h"

namespace {

constexpr UINT kTemplate = 179;
constexpr int kAnswer = 1161;
constexpr int kPrompt = 1162;

// SS_NOPREFIX keeps a "&" in the caller's prompt visible instead of turning it into an underline.
const DialogItemTemplate kItems[] = {
    {"STATIC", kPrompt, 7, 7, 226, 26, "", SS_LEFT | SS_NOPREFIX},
    {"EDIT", kAnswer, 7, 38, 226, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, 127, 58, 50, 14, "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 183, 58, 50, 14, "Cancel", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 240, 79, "", "MS Sans Serif", 8,
                             kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CStringRequestDlg::CStringRequestDlg(const CString& caption, const CString& prompt, CWnd* parent, const char* initial)
    : CDialog(kTemplate, parent), m_answer(initial), m_caption(caption), m_prompt(prompt)
{
}

// The template's title is empty, so the caption has to be set here.
BOOL CStringRequestDlg::OnInitDialog()
{
    SetWindowText(m_caption);
    return CDialog::OnInitDialog();
}

// The same two lines serve both directions: they fill the controls at the start and read them back
// on OK.
void CStringRequestDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kAnswer, m_answer);
    DDX_Text(dx, kPrompt, m_prompt);
}
