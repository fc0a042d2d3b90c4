/*
 * Passes watch calls to ThreadQueue::Current(), so a watch must be changed or removed on its own
 * thread.
 */
#include "ui/FdWatch.h"

#include "ui/ThreadQueue.h"

int WatchFd(int fd, unsigned events, FdHandler handler)
{
    return ThreadQueue::Current().Watch(fd, events, std::move(handler));
}

void ChangeFdWatch(int id, unsigned events)
{
    ThreadQueue::Current().ChangeWatch(id, events);
}

void UnwatchFd(int id)
{
    ThreadQueue::Current().Unwatch(id);
}
