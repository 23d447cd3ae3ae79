#pragma once

namespace Engine
{
// Registers the scene graph's classes made by name: "Engine::Node",
// "Engine::Group" and "Engine::TransformationGroup".
void RegisterSceneClasses();
} // namespace Engine
