/*
 * Stores an address as one NUL-terminated string in a "URL" entry and opens it when the hot spot
 * runs. The entry constructor reads back what Write puts out, so the two must keep the same
 * layout. Run reports failures in a message box and returns nothing to its caller.
 */
#include "schemes/SchemeURL.h"

#include "schemes/SchemeEntryReader.h"
#include "schemes/SchemeEntryWriter.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "windows/OpenUrl.h"

namespace {

void UrlError(const char* text)
{
    CWnd* main = AfxGetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, text, "URL Error", MB_OK | MB_ICONWARNING);
}

}  // namespace

CSchemeURL::CSchemeURL(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeAction(name, scheme)
{
    // The zero test must come first: with length 0, length - 1 would wrap round and index far
    // outside the data.
    if (length == 0 || data[length - 1] != 0)
        SchemeEntryReader::Corrupt();
    m_address = SchemeEntryReader(data, length).String();
}

CSchemeURL::CSchemeURL(const CSchemeURL& item, CScheme* scheme)
    : CSchemeAction(item.m_name, scheme), m_address(item.m_address)
{
}

CSchemeURL::CSchemeURL(const CString& name, CScheme* scheme) : CSchemeAction(name, scheme) {}

void CSchemeURL::Write(SchemeFileWriter& file) const
{
    SchemeEntryWriter out;
    out.String(m_address);
    out.WriteTo(file, m_name, "URL");
}

CSchemeItem* CSchemeURL::Copy(CScheme* scheme) const
{
    return new CSchemeURL(*this, scheme);
}

void CSchemeURL::Run(COutputWnd*) const
{
    if (m_address.Left(7) != "http://" && m_address.Left(6) != "ftp://") {
        UrlError("There was a problem executing the URL you clicked on.\n\nIt is not a valid URL - you must include "
                 "the http:// at the beginning.");
        return;
    }
    if (!OpenUrl(m_address))
        UrlError("There was a problem executing the URL you clicked on.\n\nCheck your web browser is set up "
                 "correctly; you should be able to type a URL into the Run box (from the Windows Start menu) and "
                 "have it load.");
}
