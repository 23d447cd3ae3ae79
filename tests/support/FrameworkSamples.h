#pragma once

// One live object of every framework class that scripts reach, in a running
// game's level: the tests and the script fuzz target call every word on
// them. FillLevel builds the level (hand it to a level factory); Push and
// SetGlobals find the objects again in the game's current level.
//
// The level has one layer, "samples", holding a plain game object "object",
// a sprite "sprite" with a collision circle and a rigid body, a wall the
// sprite touches, a text "text" and a camera "camera", a viewport through
// the camera, and a jukebox. Files the objects name do not exist (textures,
// fonts and sounds fall back to what a missing file gives).

#include <string>
#include <vector>

struct lua_State;

namespace Zemira
{
class Level;
}

namespace Test
{
class FrameworkSamples
{
public:
    // The script classes whose samples live here (the framework's).
    static const std::vector<std::string>& ClassNames();

    static void FillLevel(Zemira::Level& level);

    // Pushes the sample of a class; false (nothing pushed) when there is
    // none, or no game with a sample level is running.
    static bool Push(lua_State* state, const std::string& className);
    // Every sample as a global named after its class.
    static void SetGlobals(lua_State* state);
};
} // namespace Test
