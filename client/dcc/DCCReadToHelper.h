// CDCCReadToHelper: a DCC receive that writes the file like CDCCReadToFile and then starts the
// rule's helper program on it, once, when the whole file is there. The program gets the file's
// path as its one argument, never through a shell: a name from the peer cannot add arguments.
#pragma once

#include "dcc/DCCReadToFile.h"

class CDCCReadToHelper : public CDCCReadToFile {
public:
    static CDCCReadToHelper* Start(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition,
                                   CDCCControl::Existing existing, const CString& helper, CString& error);

protected:
    CDCCReadToHelper(const DCCFileOffer& offer, const CString& path, ULONGLONG resumePosition, const CString& helper);

    void Completed() override;

private:
    CString m_helper;
};
