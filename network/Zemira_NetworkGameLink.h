#pragma once

#include "foundation/core/Core_String.h"

namespace Zemira
{
// What the session layer needs of the game: the name of the level being
// played (the host announces it) and a switch to another level (a client
// follows the host). The game framework gives its game to ZemNet::SetGameLink.
class NetworkGameLink
{
public:
    virtual ~NetworkGameLink() = default;
    virtual Core::String GetCurrentLevelName() = 0;
    // Records the level as the next one; the switch happens at the next update.
    virtual void GoToLevel(const Core::String& levelName) = 0;
};
} // namespace Zemira
