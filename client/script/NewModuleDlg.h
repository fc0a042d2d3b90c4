// CNewModuleDlg: describes a module before it is created: its name, author and copyright, and
// optionally its 48 x 48 picture read from a headerless 24-bit .raw file.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"
#include "windows/RawBitmap.h"

#include <memory>

class ScriptModule;

class CNewModuleDlg : public CDialog {
public:
    explicit CNewModuleDlg(CWnd* parent = nullptr);

    // The longest name the dialog takes.
    static constexpr int kMaxName = 30;
    // The longest author and copyright: what a module file keeps of them.
    static constexpr int kMaxText = 99;

    // Whether a module may be called name: not "User", some letters or digits, and no
    // installed module other than self has it.
    static bool IsNameAllowed(const CString& name, const ScriptModule* self);
    // Tells the user what a module name needs.
    static void ShowNameRules(CWnd* owner);
    // Reads a .raw picture; null after telling the user why it could not be read.
    static std::unique_ptr<RawBitmap> ReadIcon(const CString& path, CWnd* owner);

    CString m_name;
    CString m_author;
    CString m_copyright;
    // The picture chosen with "Set icon...", or none.
    std::unique_ptr<RawBitmap> m_icon;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnSetIcon();

    DECLARE_MESSAGE_MAP()
};
