// CSCPlugIn: one loaded script-command plug-in: its Init handshake, its commands and their
// parameter types, and the calls into its Command export.
#pragma once

#include "dcc/PlugIn.h"

class CVariable;

class CSCPlugIn : public CPlugIn {
public:
    // Loads the library and runs Init; throws the reason as text when either refuses, when the
    // library is a DCC plug-in, or when what Init filled in cannot be trusted.
    explicit CSCPlugIn(const CString& path);
    ~CSCPlugIn() override;

    static constexpr int kMaxCommands = 16;

    int GetCommandCount() const { return m_commandCount; }
    const CString& GetCommandName(int i) const { return m_commands[i]; }
    // Any capitals.
    bool HasCommand(const CString& name) const;
    // The type string of the first command of that name; a bug report and "" when none.
    CString GetParameterTypes(const CString& name) const;
    // 0 when no command matches; otherwise calls the export, copies a returned value into
    // result, deletes it, and returns 1.
    int Command(const CString& name, CVariable* parameters, CVariable* result);

private:
    CString m_commands[kMaxCommands];
    CString m_types[kMaxCommands];
    int m_commandCount = 0;
};
