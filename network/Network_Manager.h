#pragma once

#include <cstdint>
#include <list>

#include "foundation/core/Core_Object.h"
#include "network/Network_Event.h"

namespace Network
{
class Zem_Session;

// Starts the platform's sockets for the process and owns the sessions.
class Zem_Network_Manager : public Core::Object
{
public:
    Zem_Network_Manager() = default;
    ~Zem_Network_Manager() override;

    // False when already started.
    bool StartUp();
    // A started session, or null when it cannot start.
    Zem_Session* CreateSession(const char* name, const char* password, bool hasPassword,
                               NetworkHandler handler, int threadPriority, bool threadedDispatch,
                               uint32_t maxEventThreads, uint32_t dispatchIdleMs, uint32_t selectTimeoutMs);
    // Ends and deletes a listed session; false for null, an unlisted one, or
    // one whose end fails (it then stays listed).
    bool DestroySession(Zem_Session* session);
    void DestroyAllSessions();

    bool IsStarted() const { return started; }
    const std::list<Zem_Session*>& GetSessions() const { return sessions; }
    const char* GetClassName() const override { return "Network::Zem_Network_Manager"; }

private:
    bool started = false;
    std::list<Zem_Session*> sessions;
};
} // namespace Network
