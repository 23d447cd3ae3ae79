#pragma once

// One live object of every framework class that scripts reach, in a running
// game's level: the tests and the script fuzz target call every word on
// them. FillLevel builds the level (hand it to a level factory); Push and
// SetGlobals find the objects again in the game's current level.
//
// The level has one layer, "samples", holding a plain game object "object",
// a sprite "sprite" with a collision circle and a rigid body, a wall the
// sprite touches, a text "text" and a camera "camera", a viewport through
// the camera, a sound "sound", a particle system "particles" and a jukebox;
// the level keeps an emitter of each class as a managed object named after
// its class. Files the objects name do not exist (textures, fonts and sounds
// fall back to what a missing file gives).

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace Zemira
{
class Layer;
class Level;
class Sprite;
} // namespace Zemira

namespace Test
{
class FrameworkSamples
{
public:
    // The script classes whose samples live here (the framework's).
    static const std::vector<std::string>& ClassNames();

    static void FillLevel(Zemira::Level& level);

    // A collision object for the sprite: one circle of that radius and user
    // id about its position, geometric, tested also while it stands still,
    // in the layer's collision layer; its actor becomes the running game's
    // next collision asset.
    static void GiveCircleBody(Zemira::Sprite& sprite, Zemira::Layer& layer, float radius, int32_t userId);

    // Pushes the sample of a class; false (nothing pushed) when there is
    // none, or no game with a sample level is running.
    static bool Push(lua_State* state, const std::string& className);
    // Every sample as a global named after its class.
    static void SetGlobals(lua_State* state);
};
} // namespace Test
