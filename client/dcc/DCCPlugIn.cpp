/*
 * Connects the exports of a plug-in library with the receives that stream to it. The constructor
 * checks the exports, offers Init a host record and takes over what it filled in. Each file then
 * goes through Start, SendData and Finish, tied together by the handle that Start returned, and
 * these calls run under a Call guard.
 */
#include "dcc/DCCPlugIn.h"

#include "dcc/DCCPlugInHost.h"
#include "dcc/DCCReadToPlugIn.h"
#include "pwDCCPlugIn.h"

#include <algorithm>
#include <cstring>

CDCCPlugIn::CDCCPlugIn(const CString& path) : CPlugIn(path)
{
    // A script-command plug-in would never be handed a file.
    if (!Export("Start") || !Export("Data") || !Export("Finish"))
        Refuse("It does not export Start, Data and Finish, so it is no DCC plug-in; an SC plug-in is installed on "
               "the Modules page instead.");
    auto init = reinterpret_cast<DCCInitFunction>(Export("Init"));
    if (!init)
        Refuse("It exports no Init function.");
    DCCPlugInInfo info;
    // Zeroed, so that a field Init leaves alone reads as empty text or 0.
    std::memset(&info, 0, sizeof info);
    info.picture = m_picture.DetachBits();
    DCCHostRecord record;
    DCCPlugInHost::Fill(record, this);
    // A return of 0 is the refusal, and info is read only once that is ruled out.
    if (init(&info, &record) == 0)
        Refuse("Its Init refused this host.");
    m_name = Field(info.name, sizeof info.name, "name");
    m_author = Field(info.author, sizeof info.author, "author");
    m_copyright = Field(info.copyright, sizeof info.copyright, "copyright line");
    for (int i = 0; i < kTypes; ++i)
        m_types[i] = Field(info.types[i], sizeof info.types[i], "file type");
    m_kept = info.kept;
}

// The loop takes the last entry afresh each round, because Cancel changes the vector while it
// runs.
CDCCPlugIn::~CDCCPlugIn()
{
    // Each cancel takes its transfer off the list (and tells the plug-in, Finish 2).
    while (!m_transfers.empty())
        m_transfers.back()->Cancel();
}

intptr_t CDCCPlugIn::Start(const CString& path, ULONGLONG size)
{
    // A number is given out once, so a plug-in's late call for an ended transfer cannot land on a
    // newer one.
    const intptr_t handle = m_nextHandle++;
    if (auto start = reinterpret_cast<DCCStartFunction>(Export("Start"))) {
        const Call call(*this);
        start(handle, path.c_str(), intptr_t(size));
    }
    return handle;
}

void CDCCPlugIn::SendData(intptr_t handle, const char* bytes, UINT length)
{
    if (auto data = reinterpret_cast<DCCDataFunction>(Export("Data"))) {
        const Call call(*this);
        data(handle, intptr_t(length), reinterpret_cast<const unsigned char*>(bytes));
    }
}

void CDCCPlugIn::Finish(intptr_t handle, int status)
{
    if (auto finish = reinterpret_cast<DCCFinishFunction>(Export("Finish"))) {
        const Call call(*this);
        finish(handle, status);
    }
}

void CDCCPlugIn::SendTransferEvent(intptr_t handle, int code, int x, int y)
{
    // The constructor does not insist on Event, so a plug-in without it simply gets no pointer
    // events.
    if (auto event = reinterpret_cast<DCCEventFunction>(Export("Event"))) {
        const Call call(*this);
        event(handle, code, x, y);
    }
}

void CDCCPlugIn::AddTransfer(CDCCReadToPlugIn* transfer)
{
    m_transfers.push_back(transfer);
}

void CDCCPlugIn::RemoveTransfer(CDCCReadToPlugIn* transfer)
{
    m_transfers.erase(std::remove(m_transfers.begin(), m_transfers.end(), transfer), m_transfers.end());
}
