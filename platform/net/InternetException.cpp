/*
 * Turns the HTTP classes' error numbers into sentences for the user, and throws such errors as
 * heap objects that the catcher must release.
 */
#include "net/InternetException.h"

CString CInternetException::GetErrorMessage() const
{
    switch (m_dwError) {
    case ERROR_INTERNET_TIMEOUT: return "The web server did not answer in time.";
    case ERROR_INTERNET_INVALID_URL: return "The web address is not valid.";
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "The web server's name could not be found.";
    case ERROR_INTERNET_CANNOT_CONNECT: return "Could not connect to the web server.";
    case ERROR_INTERNET_CONNECTION_ABORTED: return "The connection to the web server was broken off.";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE: return "The web server's reply could not be read.";
    }
    CString text;
    // Numbers without a sentence still get a text, so 12999 gives "Internet error 12999." The cast
    // makes the argument match %lu whatever type DWORD is.
    text.Format("Internet error %lu.", static_cast<unsigned long>(m_dwError));
    return text;
}

void AfxThrowInternetException(DWORD error)
{
    throw new CInternetException(error);
}
