// CPlugIn: what the two kinds of plug-in library have in common: the library itself, the
// texts and picture its Init gave, its settings section, and the windows it had the host make,
// which go before the library does.
#pragma once

#include "base/Library.h"
#include "base/String.h"
#include "ui/WindowApi.h"
#include "windows/RawBitmap.h"

#include <functional>
#include <memory>
#include <vector>

class CPlugIn {
public:
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;

    const CString& GetName() const { return m_name; }
    const CString& GetAuthor() const { return m_author; }
    const CString& GetCopyright() const { return m_copyright; }
    const CString& GetPath() const { return m_path; }
    const RawBitmap* GetPicture() const { return &m_picture; }
    HMODULE GetModule() const { return m_module; }

    // The optional exports; a library without one is simply not called.
    void Startup();
    void Setup();
    bool HasSetup() const { return Export("Setup") != nullptr; }
    // The Event export of SC plug-ins, for a graphics window.
    void SendEvent(void* first, int code, int x, int y);

    // Settings in the section "Plug-in " + name.
    int GetProfileInt(const char* key, int defaultValue) const;
    void WriteProfileInt(const char* key, int value) const;
    // Writes nothing at all when size is 0 or less.
    void GetProfileString(const char* key, char* buffer, intptr_t size) const;
    void WriteProfileString(const char* key, const char* value) const;

    // Loads the paths of a settings list (its Count and entries "%08i") through load, which
    // makes, keeps and returns the plug-in or throws why not; each loaded one goes on the splash
    // while it is open. Problems are shown in boxes; true when an entry was dropped, so that the
    // next save writes the shorter list.
    static bool LoadList(const char* section, const std::function<CPlugIn*(const CString& path)>& load);

    // The host context both kinds of plug-in get, and the four settings functions of their host
    // records, which take it.
    void* GetHostContext() { return this; }
    static CPlugIn* FromHostContext(void* host) { return static_cast<CPlugIn*>(host); }
    static intptr_t HostGetProfileInt(void* host, const char* key, intptr_t defaultValue);
    static void HostWriteProfileInt(void* host, const char* key, intptr_t value);
    static void HostGetProfileString(void* host, const char* key, char* buffer, intptr_t size);
    static void HostWriteProfileString(void* host, const char* key, const char* value);

    // A window made for this plug-in; it is destroyed before the library is freed.
    void AddWindow(HWND window);
    void RemoveWindow(HWND window);

protected:
    // Loads the library; on failure throws "Failed to load plug-in <path>" and the loader's reason.
    explicit CPlugIn(const CString& path);
    // Destroys what windows remain, then frees the library (once no call into it runs).
    virtual ~CPlugIn();

    FARPROC Export(const char* name) const;

    // The calls into the library that have not returned yet.
    struct Calls {
        int running = 0;
        HMODULE orphan = nullptr;  // the library of a plug-in that went meanwhile
    };
    // Held around each call into the library. A plug-in may go while one runs (its own box lets
    // the program run on, into a quit or its removal): its library then stays loaded until the
    // last call is back out of it, and goes with that call's end.
    class Call {
    public:
        explicit Call(const CPlugIn& plugIn) : m_calls(plugIn.m_calls) { ++m_calls->running; }
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        std::shared_ptr<Calls> m_calls;
    };

    // Throws "Plug-in <path> is not compatible with this version of Kestrin" and why, after
    // freeing the library (the destructor of a half-made object does not run).
    [[noreturn]] void Refuse(const CString& why);
    // Copies a text field of the information block; an unterminated one is refused.
    CString Field(const char* field, std::size_t size, const char* what);
    void CloseWindows();

    HMODULE m_module = nullptr;
    CString m_name;
    CString m_path;
    RawBitmap m_picture;
    CString m_author;
    CString m_copyright;

private:
    std::vector<HWND> m_windows;
    std::shared_ptr<Calls> m_calls = std::make_shared<Calls>();
};
