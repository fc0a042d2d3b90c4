/*
 * Gives a plug-in its way back into the program. Fill writes a record of plain function pointers,
 * which the plug-in calls with the host context and a transfer handle. The transfer functions turn
 * that pair into a window and let it do the work.
 */
#include "dcc/DCCPlugInHost.h"

#include "dcc/DCCPlugIn.h"
#include "dcc/DCCPlugInWnd.h"
#include "pwDCCPlugIn.h"

namespace {

// Searches by plug-in as well as handle, since each plug-in counts its handles from 1 and two may
// hold the same number.
CDCCPlugInWnd* Transfer(PlugInHost host, intptr_t handle)
{
    return CDCCPlugInWnd::Find(static_cast<CDCCPlugIn*>(CPlugIn::FromHostContext(host)), handle);
}

void DeleteTransferFile(PlugInHost host, intptr_t handle)
{
    if (CDCCPlugInWnd* window = Transfer(host, handle))
        window->DeleteTransfer();
}

void DeleteTransferAndIgnore(PlugInHost host, intptr_t handle)
{
    if (CDCCPlugInWnd* window = Transfer(host, handle))
        window->DeleteAndIgnore();
}

void CloseTransferWindow(PlugInHost host, intptr_t handle)
{
    if (CDCCPlugInWnd* window = Transfer(host, handle))
        window->CloseTransfer();
}

PlugInWindow CreateTransferWindow(PlugInHost host, intptr_t handle, intptr_t width, intptr_t height,
                                  PlugInBitmap* out, intptr_t progressBar, intptr_t buttonStrip)
{
    return CDCCPlugInWnd::Open(static_cast<CDCCPlugIn*>(CPlugIn::FromHostContext(host)), handle, width, height, out,
                               progressBar != 0, buttonStrip != 0);
}

void RefreshTransferWindow(PlugInHost host, intptr_t handle)
{
    // The plug-in changes the bitmap's pixels directly, so a repaint is enough; FALSE skips
    // erasing the background.
    if (CDCCPlugInWnd* window = Transfer(host, handle))
        window->Invalidate(FALSE);
}

}  // namespace

namespace DCCPlugInHost {

void Fill(DCCHostRecord& record, CDCCPlugIn* plugIn)
{
    // The values are matched to the fields by position, so their order must follow DCCHostRecord.
    record = DCCHostRecord{2,
                           1,
                           plugIn->GetHostContext(),
                           DeleteTransferFile,
                           DeleteTransferAndIgnore,
                           CloseTransferWindow,
                           CreateTransferWindow,
                           RefreshTransferWindow,
                           CPlugIn::HostGetProfileInt,
                           CPlugIn::HostWriteProfileInt,
                           CPlugIn::HostGetProfileString,
                           CPlugIn::HostWriteProfileString,
                           0};
}

}  // namespace DCCPlugInHost
