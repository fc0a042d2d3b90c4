// CException: the base of the exceptions the framework throws by pointer.
// They are heap-allocated; whoever catches one calls Delete().
#pragma once

#include "base/String.h"
#include "base/Types.h"

class CException {
public:
    virtual ~CException() = default;

    void Delete() { delete this; }

    // Copies the message into buffer (cut to maxLength - 1 characters);
    // FALSE when there is no message.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
    virtual CString GetErrorMessage() const { return CString(); }

protected:
    CException() = default;
};
