/*
 * Loads a plug-in library, wraps the calls into its exports and keeps its settings in the
 * application's profile. Each call made here holds a Call, whose shared counter decides whether
 * the destructor frees the library or leaves that to the last call still running. Windows made for
 * the plug-in are destroyed first, because their end calls the library once more.
 */
#include "dcc/PlugIn.h"

#include "base/LastError.h"
#include "core/LoaderWindow.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <cstring>
#include <utility>

CPlugIn::CPlugIn(const CString& path) : m_path(path), m_picture(48, 48, TRUE)
{
    m_module = LoadLibrary(path);
    if (!m_module) {
        // The error code is read before any other call can change it.
        const CString reason = GetErrorText(GetLastError());
        CString text;
        text.Format("Failed to load plug-in %s", path.c_str());
        throw CString(text + "\n\n" + reason);
    }
}

// The order matters: closing the windows still sends events into the library, so it must be loaded
// until they are gone. With a call still running, the handle passes to the shared Calls record.
CPlugIn::~CPlugIn()
{
    CloseWindows();
    if (m_module && m_calls->running > 0)
        m_calls->orphan = m_module;
    else if (m_module && !FreeLibrary(m_module))
        ReportBug("PlugIn", __LINE__);
}

CPlugIn::Call::~Call()
{
    // Calls is shared, so it outlives the plug-in. The exchange clears the handle as it is freed,
    // so it cannot be freed twice.
    if (--m_calls->running == 0 && m_calls->orphan && !FreeLibrary(std::exchange(m_calls->orphan, nullptr)))
        ReportBug("PlugIn", __LINE__);
}

void CPlugIn::CloseWindows()
{
    // Each destruction takes its window off the list.
    while (!m_windows.empty()) {
        const HWND window = m_windows.back();
        if (::IsWindow(window))
            ::DestroyWindow(window);
        // Also takes off a handle whose window was already gone, without which the loop would not
        // end.
        RemoveWindow(window);
    }
}

FARPROC CPlugIn::Export(const char* name) const
{
    return m_module ? GetProcAddress(m_module, name) : nullptr;
}

void CPlugIn::Refuse(const CString& why)
{
    CloseWindows();
    FreeLibrary(m_module);
    // If a derived constructor throws, the finished base is still destroyed; the null handle keeps
    // ~CPlugIn from freeing the library again.
    m_module = nullptr;
    CString text;
    text.Format("Plug-in %s is not compatible with this version of Kestrin", m_path.c_str());
    throw CString(text + "\n\n" + why);
}

CString CPlugIn::Field(const char* field, std::size_t size, const char* what)
{
    // Looks for the end within the field's own bytes, since the copy below would otherwise read on
    // past it.
    if (!std::memchr(field, 0, size)) {
        CString why;
        why.Format("Its %s is not terminated within its %u bytes.", what, unsigned(size));
        Refuse(why);
    }
    return CString(field);
}

void CPlugIn::Startup()
{
    if (auto startup = reinterpret_cast<void (*)()>(Export("Startup"))) {
        const Call call(*this);
        startup();
    }
}

void CPlugIn::Setup()
{
    if (auto setup = reinterpret_cast<void (*)()>(Export("Setup"))) {
        const Call call(*this);
        setup();
    }
}

void CPlugIn::SendEvent(void* first, int code, int x, int y)
{
    if (auto event = reinterpret_cast<void (*)(void*, intptr_t, intptr_t, intptr_t)>(Export("Event"))) {
        const Call call(*this);
        event(first, code, x, y);
    }
}

int CPlugIn::GetProfileInt(const char* key, int defaultValue) const
{
    CWinApp* app = AfxGetApp();
    // Without an application or a key the caller gets its default back. The section is built from
    // m_name, so plug-ins of the same name share their settings.
    return app && key ? int(app->GetProfileInt("Plug-in " + m_name, key, defaultValue)) : defaultValue;
}

void CPlugIn::WriteProfileInt(const char* key, int value) const
{
    if (CWinApp* app = AfxGetApp(); app && key)
        app->WriteProfileInt("Plug-in " + m_name, key, value);
}

void CPlugIn::GetProfileString(const char* key, char* buffer, intptr_t size) const
{
    if (!buffer || size <= 0)
        return;
    CWinApp* app = AfxGetApp();
    const CString text = app && key ? app->GetProfileString("Plug-in " + m_name, key, "") : CString();
    // Cuts the text to leave room for the terminating zero: "abcdefgh" with a size of 5 gives
    // "abcd", and a size of 1 gives an empty string.
    const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), std::size_t(size - 1));
    std::memcpy(buffer, text.c_str(), length);
    buffer[length] = '\0';
}

void CPlugIn::WriteProfileString(const char* key, const char* value) const
{
    // A null value is stored as an empty string.
    if (CWinApp* app = AfxGetApp(); app && key)
        app->WriteProfileString("Plug-in " + m_name, key, value ? value : "");
}

// A plug-in that throws costs only its own entry: if the second of three fails, the third is still
// tried and the result is true. An empty path ends the loading, and the entries after it are not
// tried.
bool CPlugIn::LoadList(const char* section, const std::function<CPlugIn*(const CString& path)>& load)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    bool dropped = false;
    const int count = int(app->GetProfileInt(section, "Count", 0));
    for (int i = 0; i < count; ++i) {
        const CString path = app->GetProfileString(section, ListEntryName(i), "");
        if (path.IsEmpty()) {
            AfxMessageBox("There was a problem loading plug-in settings from the registry - some of the plug-ins that "
                          "were  installed appear to have been lost.",
                          MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        try {
            const CPlugIn* plugIn = load(path);
            if (CLoaderWindow::IsSplashOpen())
                CLoaderWindow::AddPicture(plugIn->GetName(), plugIn->GetAuthor(), plugIn->GetCopyright(),
                                          plugIn->GetPicture());
        } catch (const CString& why) {
            AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
            dropped = true;
        }
    }
    return dropped;
}

// The static host functions have no object of their own; the host pointer, which must come from
// GetHostContext, leads back to the plug-in.
intptr_t CPlugIn::HostGetProfileInt(void* host, const char* key, intptr_t defaultValue)
{
    return FromHostContext(host)->GetProfileInt(key, int(defaultValue));
}

void CPlugIn::HostWriteProfileInt(void* host, const char* key, intptr_t value)
{
    FromHostContext(host)->WriteProfileInt(key, int(value));
}

void CPlugIn::HostGetProfileString(void* host, const char* key, char* buffer, intptr_t size)
{
    FromHostContext(host)->GetProfileString(key, buffer, size);
}

void CPlugIn::HostWriteProfileString(void* host, const char* key, const char* value)
{
    FromHostContext(host)->WriteProfileString(key, value);
}

void CPlugIn::AddWindow(HWND window)
{
    m_windows.push_back(window);
}

void CPlugIn::RemoveWindow(HWND window)
{
    // A handle that is not in the list changes nothing, so OnDestroy of a window and CloseWindows
    // may both remove it.
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}
