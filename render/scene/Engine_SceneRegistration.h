#pragma once

namespace Engine
{
// Registers the scene graph's classes made by name: "Engine::Node",
// "Engine::Group", "Engine::TransformationGroup", "Engine::Sprite",
// "Engine::SpriteAnimation" and "Engine::Text".
void RegisterSceneClasses();
} // namespace Engine
