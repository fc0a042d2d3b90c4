// CDCCReadToPlugIn: a DCC receive that writes the file like the file sink and streams every
// block to a DCC plug-in as well: Start, the part already on disk when resuming, Data per block,
// and Finish once (0 when the whole file arrived, 2 when the transfer ended early, was cancelled
// or the plug-in is being removed). It finds the plug-in's transfer window for its handle
// whenever the plug-in makes one, and reports its progress there; failures are shown in a box.
#pragma once

#include "base/File.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCReadSocket.h"

class CDCCPlugIn;
class CDCCPlugInWnd;

class CDCCReadToPlugIn : public CDCCReadSocket {
public:
    // Opens the file, starts the plug-in's transfer and starts connecting. Null, with the reason
    // in error and nothing made, when the file cannot be prepared.
    static CDCCReadToPlugIn* Start(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                   CDCCControl::Existing existing, CDCCPlugIn* plugIn, CString& error);

    intptr_t GetHandle() const { return m_handle; }
    CDCCPlugInWnd* GetWindow() const { return m_window; }

    void Cancel() override;

protected:
    CDCCReadToPlugIn(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition, CDCCPlugIn* plugIn);

    BOOL Consume(const char* data, UINT length) override;
    void Completed() override;
    void ShowError(const CString& text) override;
    void Detach() override;

private:
    // Looks for the plug-in's window for the handle until there is one.
    void Attach();
    // Tells the plug-in the transfer is over, once.
    void Finish(int status);

    CDCCPlugIn* m_plugIn;
    intptr_t m_handle = 0;
    CString m_path;
    CString m_nick;
    CFile m_file;
    CDCCPlugInWnd* m_window = nullptr;
    bool m_told = false;
};
