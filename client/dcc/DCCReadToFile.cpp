#include "dcc/DCCReadToFile.h"

#include "base/FileSystem.h"
#include "dcc/DCCWnd.h"

namespace {

const char* const kCannotCreate =
    "Couldn't create the file. Check that the folder these files are saved to is okay (in Prefs/Files).";

// The folder part of a receive path, made when it is missing (one level: the rule's own folder).
void MakeFolder(const CString& path)
{
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    if (cut <= 0)
        return;
    const CString folder = path.Left(cut);
    if (GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectory(folder, nullptr);
}

bool IsEmptyFile(const CFileStatus& status)
{
    return !(status.m_attribute & (CFile::directory | CFile::system)) && status.m_size == 0;
}

}  // namespace

CDCCReadToFile::CDCCReadToFile(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition)
    : CDCCReadSocket(offer.size, resumePosition), m_path(path), m_resumePosition(resumePosition)
{
}

BOOL CDCCReadToFile::OpenTarget(CFile& file, const CString& path, ULONGLONG resumePosition,
                                CDCCControl::Existing existing, CString& error)
{
    const UINT write = CFile::modeWrite | CFile::shareDenyWrite | CFile::modeNoSymlink;
    if (existing == CDCCControl::Existing::Resume) {
        if (!file.Open(path, write)) {
            error = "Couldn't open the file.";
            return FALSE;
        }
        try {
            // The part already there must reach the resume position: a shorter file would
            // leave a gap of zeros in the middle.
            if (file.GetLength() < resumePosition) {
                file.Abort();
                error = "The file is shorter than it was when the resume was agreed.";
                return FALSE;
            }
            // Anything after it belongs to an older attempt and is sent again.
            file.SetLength(resumePosition);
            file.Seek(LONGLONG(resumePosition), CFile::begin);
        } catch (CFileException* e) {
            e->Delete();
            file.Abort();
            error = "Couldn't open the file.";
            return FALSE;
        }
        return TRUE;
    }
    MakeFolder(path);
    if (existing == CDCCControl::Existing::Overwrite) {
        if (!file.Open(path, write | CFile::modeCreate)) {
            error = kCannotCreate;
            return FALSE;
        }
        return TRUE;
    }
    if (file.Open(path, write | CFile::modeCreate | CFile::modeCreateNew))
        return TRUE;
    // An empty file of the name loses nothing when it is written: it is taken over. It is looked
    // at before it is opened, since opening a pipe or a device could wait or do harm.
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) {
        error = kCannotCreate;
        return FALSE;
    }
    if (IsEmptyFile(status) && file.Open(path, write)) {
        if (file.GetStatus(status) && IsEmptyFile(status))
            return TRUE;
        file.Abort();
    }
    error = "A file of that name is already in the folder.";
    return FALSE;
}

CDCCReadToFile* CDCCReadToFile::Start(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                      CDCCControl::Existing existing, CString& error)
{
    auto* socket = new CDCCReadToFile(offer, path, resumePosition);
    if (!OpenTarget(socket->m_file, path, resumePosition, existing, error)) {
        delete socket;
        return nullptr;
    }
    socket->Begin(offer);
    return socket;
}

void CDCCReadToFile::Begin(const DCCFileOffer& offer)
{
    auto* window = new CDCCWnd(m_total, this, offer.nick, m_path);
    // A window that cannot open deletes itself; the transfer then goes on without one.
    if (window->Create())
        m_window = window;
    if (m_resumePosition > 0 && m_window)
        m_window->SetReceived(m_resumePosition);
    StartConnecting(offer.address, offer.port);
}

namespace {

CString WriteError(const CString& path)
{
    CString text;
    text.Format("Error writing to file %s.", path);
    return text;
}

}  // namespace

BOOL CDCCReadToFile::WriteBlock(CFile& file, const CString& path, const char* data, UINT length, CString& error)
{
    try {
        file.Write(data, length);
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        error = WriteError(path);
        return FALSE;
    }
    return TRUE;
}

BOOL CDCCReadToFile::CloseTarget(CFile& file, const CString& path, CString& error)
{
    try {
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        error = WriteError(path);
        return FALSE;
    }
    return TRUE;
}

BOOL CDCCReadToFile::Consume(const char* data, UINT length)
{
    CString error;
    if (!WriteBlock(m_file, m_path, data, length, error)) {
        Fail(error);
        return FALSE;
    }
    Stored(length);
    return TRUE;
}

void CDCCReadToFile::Stored(UINT length)
{
    if (m_window) {
        if (m_received - length == m_resumePosition)
            m_window->MarkConnected();
        m_window->SetReceived(m_received);
    }
}

void CDCCReadToFile::StoreFailed()
{
    m_file.Abort();
    Fail(WriteError(m_path));
}

void CDCCReadToFile::Completed()
{
    CString error;
    if (!CloseTarget(m_file, m_path, error)) {
        ShowError(error);
        return;
    }
    m_written = TRUE;
    if (m_window)
        m_window->Complete();
}

void CDCCReadToFile::ShowError(const CString& text)
{
    if (m_window)
        m_window->Error(text);
}

void CDCCReadToFile::Detach()
{
    // The part that arrived stays in the file: the next offer of it can resume.
    m_file.Abort();
    if (m_window)
        m_window->DropSockets();
    m_window = nullptr;
}

void CDCCReadToFile::Cancel()
{
    // The window is going: it hears nothing more.
    m_window = nullptr;
    CDCCReadSocket::Cancel();
}
