// CDCCPlugIn: one loaded DCC plug-in: its Init handshake, the file types it takes, and the calls
// that stream a received file to it. Each transfer gets a handle of its own (1, 2, ...); the
// transfers still running when the plug-in goes end with Finish 2 before its library is freed.
#pragma once

#include "base/Int64.h"
#include "dcc/PlugIn.h"

#include <vector>

class CDCCReadToPlugIn;

class CDCCPlugIn : public CPlugIn {
public:
    // Loads the library and runs Init; throws the reason as text when either refuses, when the
    // library is no DCC plug-in, or when what Init filled in cannot be trusted.
    explicit CDCCPlugIn(const CString& path);
    // Ends its running transfers (Finish 2), then its windows go, then the library.
    ~CDCCPlugIn() override;

    static constexpr int kTypes = 3;

    // The file types it handles; empty when unused.
    const CString& GetType(int i) const { return m_types[i]; }
    intptr_t GetKept() const { return m_kept; }

    // Calls Start with the next handle and returns that handle.
    intptr_t Start(const CString& path, ULONGLONG size);
    void SendData(intptr_t handle, const char* bytes, UINT length);
    void Finish(intptr_t handle, int status);
    // The Event export, for the transfer window of the handle.
    void SendTransferEvent(intptr_t handle, int code, int x, int y);

    // The receives that stream to it, so that its removal can end them first.
    void AddTransfer(CDCCReadToPlugIn* transfer);
    void RemoveTransfer(CDCCReadToPlugIn* transfer);

private:
    intptr_t m_nextHandle = 1;
    CString m_types[kTypes];
    intptr_t m_kept = 0;
    std::vector<CDCCReadToPlugIn*> m_transfers;
};
