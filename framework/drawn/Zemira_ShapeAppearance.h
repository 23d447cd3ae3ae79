#pragma once

#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
// The look of the shape objects: their outline node takes the object's
// modulation colour and opacity at the end of every internal update.
template <class ShapeNode> void ApplyShapeAppearance(const GameObject& object, ShapeNode* node)
{
    if (!node)
        return;
    node->color = object.GetModulationColor();
    node->opacity = object.GetOpacity();
}
} // namespace Zemira
