/*
 * Reads the services' host names from the application's profile on each call, so a changed setting
 * applies at once, and builds addresses and masks from them. Without an application object the
 * built-in defaults are used.
 */
#include "core/ServicesHost.h"

#include "ui/WinApp.h"

CString ServicesHost()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString("Services", "Host", "services.dal.net") : CString("services.dal.net");
}

CString ServicesAddress(const CString& service)
{
    const CString host = ServicesHost();
    return host.IsEmpty() ? service : service + "@" + host;
}

CString ServicesSenderHost()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString("Services", "SenderHost", "services.dal.net") : CString("services.dal.net");
}

CString ServicesSenderMask(const CString& service)
{
    return service + "!*@" + ServicesSenderHost();
}

CString ServicesIdentifyDomain()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString("Services", "IdentifyDomain", ".dal.net") : CString(".dal.net");
}
