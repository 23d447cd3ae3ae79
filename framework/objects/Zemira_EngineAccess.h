#pragma once

// The engines of the running game, for the framework's classes; each is null
// when there is no game (or the game has already shut that engine down), and
// callers then skip their engine work.

class SoundEngine;

namespace Collision2D
{
class CollisionEngine;
}

namespace Physics2D
{
class PhysicsEngine;
}

namespace Engine
{
class SceneGraph;
}

namespace Zemira
{
class NetworkObjects;
class ZemNet;

Collision2D::CollisionEngine* CurrentCollisionEngine();
Physics2D::PhysicsEngine* CurrentPhysicsEngine();
SoundEngine* CurrentSoundEngine();
ZemNet* CurrentNetwork();
NetworkObjects* CurrentNetworkObjects();
Engine::SceneGraph* CurrentSceneGraph();
} // namespace Zemira
