/*
 * Keeps the list of running sessions and pairs each one's creation with its end and deletion. A
 * session enters the list once its start has succeeded and leaves it after its end has.
 */
#include "network/Network_Manager.h"

#include "foundation/pal/PAL_Socket.h"
#include "network/Network_Session.h"

namespace Network
{
Zem_Network_Manager::~Zem_Network_Manager()
{
    DestroyAllSessions();
    started = false;
}

bool Zem_Network_Manager::StartUp()
{
    if (started)
        return false;
    // A peer that goes away must never end the process through SIGPIPE.
    PAL::IgnoreBrokenPipe();
    started = true;
    return true;
}

Zem_Session* Zem_Network_Manager::CreateSession(const char* name, const char* password, bool hasPassword,
                                                NetworkHandler handler, int threadPriority,
                                                bool threadedDispatch, uint32_t maxEventThreads,
                                                uint32_t dispatchIdleMs, uint32_t selectTimeoutMs)
{
    auto* session = new (__FILE__, __LINE__) Zem_Session();
    // Start calls the handler with SessionOpened, so the handler sees the session before it is
    // listed or returned here.
    if (!session->Start(name, password, hasPassword, handler, threadPriority, threadedDispatch,
                        maxEventThreads, dispatchIdleMs, selectTimeoutMs))
    {
        delete session;
        return nullptr;
    }
    sessions.push_back(session);
    return session;
}

bool Zem_Network_Manager::DestroySession(Zem_Session* session)
{
    if (!session)
        return false;
    for (auto it = sessions.begin(); it != sessions.end(); ++it)
    {
        // Pointers are only compared until one matches, so an unlisted session is never
        // dereferenced.
        if (*it != session)
            continue;
        if (!session->End())
            return false;
        sessions.erase(it);
        delete session;
        return true;
    }
    return false;
}

void Zem_Network_Manager::DestroyAllSessions()
{
    for (Zem_Session* session : sessions)
    {
        // The result is not needed: the destructor calls End again, which returns false at once
        // for a session already ended.
        session->End();
        delete session;
    }
    sessions.clear();
}
} // namespace Network
