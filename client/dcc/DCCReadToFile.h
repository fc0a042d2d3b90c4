// CDCCReadToFile: a DCC receive that writes the file into the folder of its rule and reports to
// its transfer window. The file is opened before anything connects: a new file is created
// exclusively (an empty one of the name may be taken over), and only the user's Overwrite
// truncates or Resume appends; no write ever follows a symbolic link.
#pragma once

#include "base/File.h"
#include "dcc/DCCControl.h"
#include "dcc/DCCReadSocket.h"

class CDCCWnd;

class CDCCReadToFile : public CDCCReadSocket {
public:
    // Opens the file, makes the transfer window and starts connecting. Null, with the reason in
    // error and nothing made, when the file cannot be prepared; a connection that fails later is
    // shown in the window.
    static CDCCReadToFile* Start(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                 CDCCControl::Existing existing, CString& error);

    // Opens the file a receive writes, as the existing-file choice allows. FALSE with the reason.
    static BOOL OpenTarget(CFile& file, const CString& path, ULONGLONG resumePosition, CDCCControl::Existing existing,
                           CString& error);

    // A block written to the file; FALSE, with the file given up and the reason in error, when
    // it could not be.
    static BOOL WriteBlock(CFile& file, const CString& path, const char* data, UINT length, CString& error);
    // The file closed; FALSE with the reason when its last part could not be written.
    static BOOL CloseTarget(CFile& file, const CString& path, CString& error);

    CDCCWnd* GetWindow() const { return m_window; }
    const CString& GetPath() const { return m_path; }

    void Cancel() override;

protected:
    CDCCReadToFile(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition);
    // The window and the connection, once the file is open.
    void Begin(const DCCFileOffer& offer);

    BOOL Consume(const char* data, UINT length) override;
    CFile* DirectFile() override { return &m_file; }
    void Stored(UINT length) override;
    void StoreFailed() override;
    void Completed() override;
    void ShowError(const CString& text) override;
    void Detach() override;

    CString m_path;
    ULONGLONG m_resumePosition;
    CFile m_file;
    CDCCWnd* m_window = nullptr;
    // Whether every byte reached the file and it closed without an error.
    BOOL m_written = FALSE;
};
