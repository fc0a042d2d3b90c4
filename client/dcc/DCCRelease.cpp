/*
 * Holds ended sockets in one list until a timer callback or DeleteAll deletes them. Both go
 * through Release, which takes the socket off the list and cancels its callback before the delete,
 * so no callback is left with a dead pointer.
 */
#include "dcc/DCCRelease.h"

#include "base/Clock.h"
#include "core/Timer.h"
#include "dcc/DCCControl.h"
#include "net/AsyncSocket.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CAsyncSocket*>& Waiting()
{
    static std::vector<CAsyncSocket*> waiting;
    return waiting;
}

void Release(UINT_PTR, UINT_PTR argument);

void Forget(CAsyncSocket* socket)
{
    auto& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), socket), waiting.end());
    if (g_timer)
        g_timer->RemoveCallback(Release, reinterpret_cast<UINT_PTR>(socket));
}

void Release(UINT_PTR, UINT_PTR argument)
{
    auto* socket = reinterpret_cast<CAsyncSocket*>(argument);
    Forget(socket);
    delete socket;
}

}  // namespace

namespace DCCRelease {

void Schedule(CAsyncSocket* socket)
{
    auto& waiting = Waiting();
    if (!socket || std::find(waiting.begin(), waiting.end(), socket) != waiting.end())
        return;
    waiting.push_back(socket);
    // Without a timer the socket stays listed until DeleteAll.
    if (g_timer)
        g_timer->AddCallback(Release, DelaySeconds, reinterpret_cast<UINT_PTR>(socket));
    // With a delay of 10 this is 12,000 ms from now, two seconds past the planned deletion.
    if (g_dccControl)
        g_dccControl->NoteSocketRelease(GetTickCount64() + (DelaySeconds + 2) * 1000);
}

void DeleteAll()
{
    // Release removes the entry it is given, so the list shrinks on each pass.
    while (!Waiting().empty())
        Release(0, reinterpret_cast<UINT_PTR>(Waiting().back()));
}

int Pending()
{
    return int(Waiting().size());
}

}  // namespace DCCRelease
