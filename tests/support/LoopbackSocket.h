// Loopback sockets for the test servers and fixtures.
#pragma once

#include <cstdint>

// A loopback port nobody listened on a moment ago; 0 when none could be found.
uint16_t FreeLoopbackPort();
// Whether something accepts connections on the loopback port.
bool AcceptsOnLoopback(uint16_t port);

// A socket listening on a free loopback port, which goes to `port`; -1 when none could be made.
// receiveBuffer: the receive buffer of the connections it accepts (0: the system's).
int ListenOnLoopback(int backlog, uint16_t& port, int receiveBuffer = 0);

// A non-blocking pipe through which another thread wakes a poll loop.
bool MakeWakePipe(int& readEnd, int& writeEnd);
