// CIdentSocket: one ident query. It reads one line, answers it with the user
// name of the connection and closes; it deletes itself when done.
#pragma once

#include "core/IdleTimeout.h"
#include "net/AsyncSocket.h"

#include <set>

class CIdentSocket : public CAsyncSocket {
public:
    // Longer queries are dropped without an answer.
    static constexpr int MaxQuery = 30;
    // A query that does not arrive within this many milliseconds is dropped.
    static constexpr UINT IdleMilliseconds = 30000;

    CIdentSocket() { s_open.insert(this); }
    ~CIdentSocket() override { s_open.erase(this); }

    // The ident connections that exist now.
    static int GetOpenCount() { return int(s_open.size()); }
    // Closes and frees every ident connection still waiting for its query:
    // once the listener is gone nobody would free them before their timeout.
    static void CloseAll();

    // Called once the connection is accepted: starts the wait for the query.
    void Accepted();

    void OnReceive(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    void Finish();

    static inline std::set<CIdentSocket*> s_open;

    int m_received = 0;
    char m_query[64];
    IdleTimeout m_idle;
};
