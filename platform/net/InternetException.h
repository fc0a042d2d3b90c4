// CInternetException: what the HTTP client classes throw (by pointer; the catcher calls Delete).
#pragma once

#include "base/Exception.h"
#include "net/Internet.h"

class CInternetException : public CException {
public:
    explicit CInternetException(DWORD error) : m_dwError(error) {}

    using CException::GetErrorMessage;
    CString GetErrorMessage() const override;

    DWORD m_dwError;  // one of the ERROR_INTERNET_... and ERROR_HTTP_... numbers
};

// Throws a new CInternetException with this error number.
[[noreturn]] void AfxThrowInternetException(DWORD error);
