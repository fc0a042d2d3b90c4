// CDCCPlugInWnd: the transfer window a DCC plug-in draws in: its picture, and optionally a strip
// of three buttons above it (Delete, Ignore, Close) and a progress bar below it. The open ones
// are the transfer table: a plug-in's transfer is found by plug-in and handle.
#pragma once

#include "base/Int64.h"
#include "windows/ButtonBar.h"
#include "windows/PlumWnd.h"
#include "windows/RawBitmap.h"

#include <memory>

struct PlugInBitmap;
class CDCCPlugIn;
class CDCCReadToPlugIn;
class CProgressCtrl;

class CDCCPlugInWnd : public CPlumWnd, private ButtonBar::Host {
public:
    static constexpr UINT ProgressId = 123;
    static constexpr int StripHeight = 19;
    // The bar's range: files of any size map onto it.
    static constexpr int ProgressRange = 10000;
    static constexpr long long kMaxBytes = 0x100000;

    // Opens a white width x height picture window for the plug-in's transfer; fills out, and
    // enters the window in the table, only when the window is there. Sizes of 0 or less, above
    // kMaxBytes or beyond the screen give nullptr and leave out untouched.
    static HWND Open(CDCCPlugIn* plugIn, intptr_t handle, intptr_t width, intptr_t height, PlugInBitmap* out,
                     bool progressBar, bool buttonStrip);
    // The first open window of the plug-in for the handle, or null.
    static CDCCPlugInWnd* Find(const CDCCPlugIn* plugIn, intptr_t handle);

    CString GetClassWord() const override { return "CDCCPlugInWnd"; }

    // The receive that streams to the plug-in: the caption becomes the file's name and the
    // sender's nick, and the bar counts towards the size.
    void SetTransfer(CDCCReadToPlugIn* socket, ULONGLONG size, const CString& path, const CString& nick);
    void SetProgress(ULONGLONG received);
    // The receive has ended.
    void ClearSocket() { m_socket = nullptr; }
    // Stops the receive, if any, and closes the window.
    void CloseTransfer();
    // As CloseTransfer, then deletes the received file.
    void DeleteTransfer();
    // As DeleteTransfer, then ignores the sender.
    void DeleteAndIgnore();

    CDCCReadToPlugIn* GetSocket() const { return m_socket; }
    CProgressCtrl* GetProgress() const { return m_progress.get(); }
    const ButtonBar* GetStrip() const { return m_strip.get(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CDCCPlugInWnd(CDCCPlugIn* plugIn, intptr_t handle, std::unique_ptr<RawBitmap> bitmap, bool progressBar,
                  bool buttonStrip);

    BOOL TakesHover(char) const override { return TRUE; }
    BOOL TakesPress(char) const override { return TRUE; }
    void DrawResting(CDC& dc) override;
    void Act(char code) override;
    // A pointer message for the plug-in, as an Event with y below the strip; FALSE when the
    // message is no such message.
    BOOL ToPlugIn(UINT message, LPARAM lParam);

    std::unique_ptr<RawBitmap> m_bitmap;
    intptr_t m_handle;
    CDCCPlugIn* m_plugIn;
    std::unique_ptr<CProgressCtrl> m_progress;
    std::unique_ptr<ButtonBar> m_strip;
    bool m_progressBar;
    CDCCReadToPlugIn* m_socket = nullptr;
    CString m_path;
    CString m_nick;
    ULONGLONG m_size = 0;
};
