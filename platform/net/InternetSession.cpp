/*
 * Stores the agent name, null becoming empty, and creates connections that take their settings
 * from it.
 */
#include "net/InternetSession.h"

#include "net/HttpConnection.h"

CInternetSession::CInternetSession(LPCTSTR agent) : m_agent(agent ? agent : "") {}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, INTERNET_PORT port)
{
    return new CHttpConnection(*this, server, port);
}
