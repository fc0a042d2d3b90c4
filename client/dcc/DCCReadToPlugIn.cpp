/*
 * Receives a file and passes the same bytes, in order, to a plug-in. Start opens the target,
 * begins the plug-in's transfer, replays the part already on disk and only then connects, so the
 * plug-in gets the file from its first byte. After that the base socket hands each block to
 * Consume, and Detach ends the transfer. Several paths reach Finish, and m_told lets only the
 * first status through.
 */
#include "dcc/DCCReadToPlugIn.h"

#include "dcc/DCCPlugIn.h"
#include "dcc/DCCPlugInWnd.h"
#include "dcc/DCCReadToFile.h"
#include "pwDCCPlugIn.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"

#include <algorithm>
#include <memory>

CDCCReadToPlugIn::CDCCReadToPlugIn(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                   CDCCPlugIn* plugIn)
    : CDCCReadSocket(offer.size, resumePosition), m_plugIn(plugIn), m_path(path), m_nick(offer.nick)
{
}

CDCCReadToPlugIn* CDCCReadToPlugIn::Start(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                          CDCCControl::Existing existing, CDCCPlugIn* plugIn, CString& error)
{
    if (!plugIn) {
        error = "The plug-in for files of this type is not installed.";
        return nullptr;
    }
    // The part already there reaches the plug-in first, read in blocks: a resumed file may be
    // larger than memory.
    CFile part;
    if (resumePosition > 0 && !part.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::modeNoSymlink)) {
        error = "Couldn't read the file.";
        return nullptr;
    }
    auto* socket = new CDCCReadToPlugIn(offer, path, resumePosition, plugIn);
    if (!CDCCReadToFile::OpenTarget(socket->m_file, path, resumePosition, existing, error)) {
        delete socket;
        return nullptr;
    }
    plugIn->AddTransfer(socket);
    socket->m_handle = plugIn->Start(path, offer.size);
    if (resumePosition > 0) {
        std::unique_ptr<char[]> block(new char[BlockSize]);
        ULONGLONG done = 0;
        while (done < resumePosition) {
            // For a resume at 2,500,000 the reads are 1,048,576, 1,048,576 and 402,848 bytes.
            const UINT want = UINT(std::min<ULONGLONG>(BlockSize, resumePosition - done));
            UINT got = 0;
            try {
                got = part.Read(block.get(), want);
            } catch (CFileException* e) {
                e->Delete();
            }
            // After an exception got is still 0, so a failed read and a short one both end here.
            // Detach tells the plug-in and leaves its list; connecting has not begun, so the
            // socket is deleted at once.
            if (got != want) {
                error = "Couldn't read the initial data";
                socket->Detach();
                delete socket;
                return nullptr;
            }
            plugIn->SendData(socket->m_handle, block.get(), got);
            done += got;
        }
        part.Abort();
    }
    socket->Attach();
    socket->StartConnecting(offer.address, offer.port);
    return socket;
}

void CDCCReadToPlugIn::Attach()
{
    // Consume calls this again after each block, because the window may not exist yet at Start;
    // once found it is kept until Detach.
    if (m_window || !m_plugIn)
        return;
    m_window = CDCCPlugInWnd::Find(m_plugIn, m_handle);
    if (!m_window)
        return;
    m_window->SetTransfer(this, m_total, m_path, m_nick);
    if (m_received > 0)
        m_window->SetProgress(m_received);
}

BOOL CDCCReadToPlugIn::Consume(const char* data, UINT length)
{
    CString error;
    // The disk comes first: a block the file refuses never reaches the plug-in. Fail also
    // detaches, which clears m_plugIn, so nothing below may run after it.
    if (!CDCCReadToFile::WriteBlock(m_file, m_path, data, length, error)) {
        Fail(error);
        return FALSE;
    }
    m_plugIn->SendData(m_handle, data, length);
    Attach();
    if (m_window)
        m_window->SetProgress(m_received);
    return TRUE;
}

void CDCCReadToPlugIn::Completed()
{
    CString error;
    // The file is closed before success is reported, since closing can still fail; ShowError then
    // sends the ended status instead.
    if (!CDCCReadToFile::CloseTarget(m_file, m_path, error)) {
        ShowError(error);
        return;
    }
    Finish(PW_FINISH_COMPLETE);
}

void CDCCReadToPlugIn::Finish(int status)
{
    if (m_told || !m_plugIn)
        return;
    m_told = true;
    m_plugIn->Finish(m_handle, status);
}

void CDCCReadToPlugIn::ShowError(const CString& text)
{
    // The plug-in hears first: the box waits for the user.
    Finish(PW_FINISH_ENDED);
    CWnd* main = AfxGetMainWnd();
    ::MessageBox(main ? main->m_hWnd : nullptr, text, "DCC error", MB_OK | MB_ICONEXCLAMATION);
}

void CDCCReadToPlugIn::Detach()
{
    // Has no effect after a completed transfer, whose status has already gone out. It must come
    // before m_plugIn is cleared, because Finish needs it.
    Finish(PW_FINISH_ENDED);
    // The part that arrived stays in the file: the next offer of it can resume.
    m_file.Abort();
    if (m_window)
        m_window->ClearSocket();
    m_window = nullptr;
    if (m_plugIn)
        m_plugIn->RemoveTransfer(this);
    m_plugIn = nullptr;
}

void CDCCReadToPlugIn::Cancel()
{
    // The window or the plug-in is going: neither hears of it again after the Finish.
    CDCCReadSocket::Cancel();
    // One that had already ended is off every list too.
    if (m_plugIn)
        Detach();
}
