// The end of a DCC socket's life: it is never deleted inside a notification of its own, but
// handed here and deleted ten seconds later from a timer callback, when nothing can reach it
// any more. Whatever still waits is deleted when the DCC control goes, so nothing outlives it.
#pragma once

class CAsyncSocket;

namespace DCCRelease {

constexpr int DelaySeconds = 10;

// Takes the socket (closed or not) and deletes it later; a socket handed twice is kept once.
void Schedule(CAsyncSocket* socket);
// Deletes every socket that waits, now.
void DeleteAll();
// How many wait.
int Pending();

}  // namespace DCCRelease
