#pragma once

namespace Zemira
{
class GameObject;
class Layer;
} // namespace Zemira

// Where the play level's actors put what they make at run time (shots,
// trails, released enemies, cages, the player's shadow): layer 1 of the
// current level. Null without a level or such a layer.
Zemira::Layer* GetPlayLayer();

// Queues the object into that layer (not networked); false, and nothing
// queued, when there is none. An object already in a layer stays where it is.
bool AddToPlayLayer(Zemira::GameObject* object);
