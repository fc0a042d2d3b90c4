/*
 * Adds one step to the file receive: a program is started on the file once the base class has
 * closed it. Start repeats the base's order, target first and Begin second, so that the object
 * made is of this class and its own Completed runs.
 */
#include "dcc/DCCReadToHelper.h"

#include "base/Handle.h"
#include "base/Path.h"
#include "base/ProcessStart.h"
#include "dcc/DCCWnd.h"

CDCCReadToHelper::CDCCReadToHelper(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                   const CString& helper)
    : CDCCReadToFile(offer, path, resumePosition), m_helper(helper)
{
}

CDCCReadToHelper* CDCCReadToHelper::Start(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                          CDCCControl::Existing existing, const CString& helper, CString& error)
{
    auto* socket = new CDCCReadToHelper(offer, path, resumePosition, helper);
    if (!OpenTarget(socket->m_file, path, resumePosition, existing, error)) {
        delete socket;
        return nullptr;
    }
    socket->Begin(offer);
    return socket;
}

void CDCCReadToHelper::Completed()
{
    CDCCReadToFile::Completed();
    // A failed close leaves m_written FALSE and has already been shown, so nothing is started on
    // an incomplete file.
    if (!m_written || m_received != m_total)
        return;
    HANDLE process = StartProgram(m_helper, {MapPath(m_path).str()});
    if (!process) {
        ShowError("Failed to load helper");
        return;
    }
    // The helper runs on by itself; the platform reaps it.
    CloseHandle(process);
}
