#include "core/AcceptBackoff.h"

#include "net/AsyncSocket.h"

void AcceptBackoff::Failed(int socketError)
{
    // Nothing was waiting, or the asker gave up first: the next notification is a new connection.
    if (socketError == WSAEWOULDBLOCK || socketError == WSAECONNABORTED || socketError == WSAECONNRESET)
        return;
    m_resume.Start(PauseMilliseconds, [this] { m_listener.AsyncSelect(FD_ACCEPT); });
    // Without a timer to end it, a pause would last for ever.
    if (m_resume.IsRunning())
        m_listener.AsyncSelect(0);
}
