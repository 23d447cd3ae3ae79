#pragma once

// The engines of the running game, for the framework's classes; each is null
// when there is no game (or the game has already shut that engine down), and
// callers then skip their engine work.

class SoundEngine;

namespace Collision2D
{
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D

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

// Engine generations. Each set of collision and physics engines that objects
// take collision objects and bodies in has a number of its own: a level's
// engines until the level ends (they are cleared for the next one), and the
// engines a save game is read into. An object keeps the number of the
// engines it took its parts in and reaches only those: objects of the
// running game while a save game is read, their own (which stand aside for
// the read); an object that outlived its level (a script's global holds it),
// none, so it never touches the parts of the objects of a level after it,
// which bear the same numbers.
uint32_t CurrentEngineGeneration();
// The engines of a generation, or null when they are gone.
Collision2D::CollisionEngine* CollisionEngineOf(uint32_t generation);
Physics2D::PhysicsEngine* PhysicsEngineOf(uint32_t generation);
// The collision asset in use that stands where `actor` stands among the
// assets of that generation (the same one for the generation in use), or
// null: a collision object copied from other engines is bound to it.
Collision2D::CollisionActor* CurrentAssetLike(const Collision2D::CollisionActor* actor, uint32_t generation);
SoundEngine* CurrentSoundEngine();
ZemNet* CurrentNetwork();
NetworkObjects* CurrentNetworkObjects();
Engine::SceneGraph* CurrentSceneGraph();
} // namespace Zemira
