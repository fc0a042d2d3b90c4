// Worker threads. (A thread with its own message loop is CWinThread, in ui/.)
// There is no TerminateThread: a thread cannot be stopped safely from outside;
// ask it to stop (an event, a flag) and wait for it.
#pragma once

#include "base/Handle.h"

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

enum : int {
    THREAD_PRIORITY_IDLE = -15,
    THREAD_PRIORITY_LOWEST = -2,
    THREAD_PRIORITY_BELOW_NORMAL = -1,
    THREAD_PRIORITY_NORMAL = 0,
    THREAD_PRIORITY_ABOVE_NORMAL = 1,
    THREAD_PRIORITY_HIGHEST = 2,
    THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// Starts start(parameter) on a new thread. The handle is signalled when the
// function returns; its result becomes the exit code. threadId (optional)
// receives the id the thread sees from GetCurrentThreadId. Stack size and
// flags are ignored. nullptr (last error set) when no thread could be started.
HANDLE CreateThread(LPVOID securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);

// Threads started by CreateThread whose function has not returned yet.
int RunningThreadCount();

// Checks its arguments; scheduling is left to the system.
BOOL SetThreadPriority(HANDLE thread, int priority);

// STILL_ACTIVE while the thread runs, then the function's result.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

DWORD GetCurrentThreadId();
