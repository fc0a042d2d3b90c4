#include "script/RunSecurity.h"

#include "base/Handle.h"
#include "base/Process.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "irc/MessagePrefs.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "windows/OutputBuffer.h"

#include <algorithm>

RunSecurity* g_runSecurity = nullptr;

namespace {

const char* const Section = "AllowRun";
const char* const EntryField = "Pathname";
// A hand-edited count is not trusted to bound the loading loop.
const int MaxEntries = 10000;
// Shorter than any path to a program: refused without asking.
const int MinProgramLength = 5;

void WriteFailure(COutputBuffer* output, const CString& program)
{
    if (!output)
        return;
    CString line;
    line.Format("%s! Attempt to run the program %s failed. %sAlways specify the full path and extension (.exe).",
                MessageColour(14), program, MessageColour(13));
    output->Write(CellText(line));
}

// The program is the application name, so its path is never cut at a blank; the quoted copy
// in front of the parameters is what the system skips to find them.
bool Start(const CString& program, const CString& parameters)
{
    CString commandLine = "\"" + program + "\"";
    if (!parameters.IsEmpty())
        commandLine += " " + parameters;
    PROCESS_INFORMATION info{};
    if (!CreateProcess(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
        return false;
    // Not waited for; the platform reaps it when it ends.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

}  // namespace

RunSecurity::RunSecurity()
{
    if (g_runSecurity)
        ReportBug(__FILE__, __LINE__);
    g_runSecurity = this;
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const int count = std::clamp(int(app->GetProfileInt(Section, "Count", 0)), 0, MaxEntries);
    for (int i = 0; i < count; ++i) {
        const CString program = app->GetProfileString(Section, ListEntryName(i, EntryField), "");
        if (program.IsEmpty() || IsAllowed(program)) {
            // A damaged entry is dropped; the next save writes the list clean.
            m_changed = true;
            continue;
        }
        m_allowed.push_back(program);
    }
}

RunSecurity::~RunSecurity()
{
    Save();
    if (g_runSecurity == this)
        g_runSecurity = nullptr;
}

void RunSecurity::Save()
{
    CWinApp* app = AfxGetApp();
    if (!m_changed || !app)
        return;
    app->WriteProfileString(Section, nullptr, nullptr);
    app->WriteProfileInt(Section, "Count", int(m_allowed.size()));
    for (std::size_t i = 0; i < m_allowed.size(); ++i)
        app->WriteProfileString(Section, ListEntryName(int(i), EntryField), m_allowed[i]);
    m_changed = false;
}

bool RunSecurity::IsAllowed(const CString& program) const
{
    // Exactly: on this system a path in other capitals names another file.
    return std::find(m_allowed.begin(), m_allowed.end(), program) != m_allowed.end();
}

void RunSecurity::RunProgram(const CString& program, const CString& parameters, COutputBuffer* output)
{
    if (program.GetLength() < MinProgramLength) {
        WriteFailure(output, program);
        return;
    }
    if (!IsAllowed(program)) {
        CString text;
        text.Format("Kestrin has been asked (either by you or a script) to launch the program %s%s%s.\n\nIf you "
                    "are not sure why this is happening, you should click \"Cancel\" in case the script intends to "
                    "cause damage to your files using this program.\n\nOtherwise - if you do want to allow this "
                    "program to run - would you like to *always* allow it to run without being asked in future? If "
                    "you are sure it is completely safe, you can allow this by clicking \"Yes\". Otherwise, click "
                    "\"No\" to allow the program to run this once and be asked in future.\n\n",
                    program, parameters.IsEmpty() ? "" : " ", parameters);
        const int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_DEFBUTTON3);
        if (answer != IDYES && answer != IDNO)
            return;
        // The box's loop may have run exit or a second /Run: only the live instance is touched.
        if (answer == IDYES && g_runSecurity && !g_runSecurity->IsAllowed(program)) {
            g_runSecurity->m_allowed.push_back(program);
            g_runSecurity->m_changed = true;
        }
    }
    if (!Start(program, parameters))
        WriteFailure(output, program);
}
