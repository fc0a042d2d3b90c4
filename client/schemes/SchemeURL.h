// CSchemeURL: a hot-spot action that opens a web or ftp address.
#pragma once

#include "schemes/SchemeAction.h"

class CSchemeURL : public CSchemeAction {
public:
    // From a "URL" entry; throws "Scheme file corrupt" without its NUL.
    CSchemeURL(const BYTE* data, DWORD length, const CString& name, CScheme* scheme);
    CSchemeURL(const CSchemeURL& item, CScheme* scheme);
    CSchemeURL(const CString& name, CScheme* scheme);

    void Write(SchemeFileWriter& file) const override;
    CSchemeItem* Copy(CScheme* scheme) const override;
    // Only "http://" and "ftp://" addresses open; others are refused in a box.
    void Run(COutputWnd* pane) const override;

    const CString& GetAddress() const { return m_address; }
    void SetAddress(const CString& address) { m_address = address; }

private:
    CString m_address;
};
