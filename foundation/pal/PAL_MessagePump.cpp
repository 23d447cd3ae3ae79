#include <deque>

#include "foundation/pal/PAL_Window.h"

namespace PAL
{
namespace
{
// Events taken from the platform but not yet handled: what waits behind a
// quit message stays here for the next pump.
std::deque<Event>& Pending()
{
    static std::deque<Event> events;
    return events;
}
} // namespace

bool PumpMessages()
{
    Backend& backend = GetBackend();
    std::deque<Event>& pending = Pending();
    for (;;)
    {
        if (pending.empty())
        {
            Event event;
            while (backend.PollEvent(event))
                pending.push_back(event);
            if (pending.empty())
                return true;
        }
        Event event = pending.front();
        pending.pop_front();
        if (event.type == EventType::Quit)
            return false;
        if (Window* window = Window::FromHandle(event.window))
            window->HandleEvent(event);
    }
}

void RequestQuit()
{
    GetBackend().PostQuit();
}

void DiscardPendingMessages()
{
    Pending().clear();
    Event event;
    while (GetBackend().PollEvent(event))
    {
    }
}
} // namespace PAL
