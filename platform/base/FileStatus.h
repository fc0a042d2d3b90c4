// CFileStatus: what CFile::GetStatus reports about a file.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Time.h"

struct CFileStatus {
    CTime m_ctime;  // last status change (Linux keeps no creation time)
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits
    CString m_szFullName;  // absolute path on this system
};
