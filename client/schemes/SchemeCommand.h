// CSchemeCommand: a hot-spot action that runs a command line, as if typed in
// the window whose pane was clicked.
#pragma once

#include "schemes/SchemeAction.h"

class CSchemeCommand : public CSchemeAction {
public:
    // From a "COMMAND" entry; throws "Scheme file corrupt" without its NUL.
    CSchemeCommand(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeCommand(const CSchemeCommand& item, CScheme* scheme);
    CSchemeCommand(const CString& name, CScheme* scheme);

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;
    void Run(COutputWnd* pane) const override;

    const CString& GetCommand() const { return m_command; }
    void SetCommand(const CString& command) { m_command = command; }

private:
    CString m_command;
};
