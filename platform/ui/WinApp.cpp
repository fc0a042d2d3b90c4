#include "ui/WinApp.h"

#include "base/FileSystem.h"
#include "base/RegistryStore.h"
#include "base/Thread.h"
#include "display/Display.h"
#include "gfx/FontMatch.h"
#include "ui/FdWatch.h"
#include "ui/QuitRequests.h"
#include "ui/ShellExecute.h"
#include "ui/Wnd.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

void DestroyThreadWindows();
void SetCurrentThreadObject(CWinThread* thread);

namespace {

CWinApp* g_app = nullptr;

void Replace(LPCTSTR& field, const char* text)
{
    free(const_cast<char*>(field));
    field = text ? strdup(text) : nullptr;
}

}  // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    // A thread without a main window of its own (a worker) shares the application's.
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread ? thread->GetMainWnd() : nullptr;
    if (!main && g_app && thread != g_app)
        main = g_app->GetMainWnd();
    return main;
}

CWinApp::CWinApp(LPCTSTR appName)
{
    if (appName)
        Replace(m_pszAppName, appName);
    m_bAutoDelete = FALSE;
    g_app = this;
}

CWinApp::~CWinApp()
{
    for (LPCTSTR* field : {&m_pszAppName, &m_pszExeName, &m_pszHelpFilePath, &m_pszRegistryKey, &m_pszProfileName})
        Replace(*field, nullptr);
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetUpNames(const char* programPath)
{
    std::string path;
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0)
        path.assign(buffer, size_t(n));
    else if (programPath)
        path = programPath;
    std::string stem = path;
    const size_t slash = stem.find_last_of('/');
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        stem.erase(dot);
    const std::string name = slash == std::string::npos ? stem : stem.substr(slash + 1);
    Replace(m_pszExeName, name.c_str());
    if (!m_pszAppName) {
        CString title;
        Replace(m_pszAppName, title.LoadString(AFX_IDS_APP_TITLE) ? title.c_str() : name.c_str());
    }
    if (!m_pszHelpFilePath)
        Replace(m_pszHelpFilePath, GetProgramFolder() + "/help/index.html");
    m_profile.SetApplicationName(m_pszAppName);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    return CWinThread::PreTranslateMessage(msg);
}

void CWinApp::WinHelp(DWORD_PTR, UINT command)
{
    if (command == HELP_QUIT || !m_pszHelpFilePath)
        return;
    // A window type follows the file name after '>'.
    std::string path = m_pszHelpFilePath;
    if (size_t mark = path.find('>'); mark != std::string::npos)
        path.erase(mark);
    ShellExecute(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, "open", path.c_str(), nullptr, nullptr, 0);
}

void CWinApp::SetRegistryKey(LPCTSTR company)
{
    if (!company || !*company)
        return;
    Replace(m_pszRegistryKey, company);
    Replace(m_pszProfileName, m_pszAppName);
    m_profile.SetApplicationName(m_pszProfileName);
    m_profile.SetRegistryKey(company);
}

void CWinApp::LoadStdProfileSettings(UINT)
{
    // No recent-file list: the program keeps no documents.
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    return m_profile.GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    return m_profile.GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE* data, UINT* bytes)
{
    return m_profile.GetProfileBinary(section, entry, data, bytes);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    return m_profile.WriteProfileInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return m_profile.WriteProfileString(section, entry, value);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE data, UINT bytes)
{
    return m_profile.WriteProfileBinary(section, entry, data, bytes);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        fprintf(stderr, "kestrin: no application object\n");
        return 1;
    }
    // Window images come and go as windows are sized and covered. Those of a megabyte or more
    // map their own memory (gfx/PixelMemory); smaller ones, with glibc's sliding threshold, end
    // up in the heap, which keeps what they freed: a fixed one gives them mappings of their own,
    // handed back when freed. The threads that mostly wait share two arenas rather than holding
    // one each.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
    // Ready by the time the first window draws its text.
    PrepareFontMatching();
    app->SetUpNames(argc > 0 ? argv[0] : nullptr);
    app->m_nThreadID = GetCurrentThreadId();
    SetCurrentThreadObject(app);
    const int quitWatch = WatchQuitRequests();
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    UnwatchFd(quitWatch);
    DestroyThreadWindows();
    SetCurrentThreadObject(nullptr);
    // A worker still running (a web fetch waiting on its time-out) would meet the program's
    // statics while they are destroyed. The settings are written; then the process ends with
    // its workers, as a desktop process does.
    if (RunningThreadCount() > 0) {
        RegistryStore::FlushAll();
        std::fflush(nullptr);
        _exit(code);
    }
    return code;
}
