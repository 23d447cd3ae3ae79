/*
 * Keeps a radius and an outline node built from it, rebuilding the outline when the radius is set
 * and replacing the whole node on a load.
 */
#include "framework/drawn/Zemira_Circle.h"

#include "foundation/core/Core_File.h"
#include "framework/drawn/Zemira_ShapeAppearance.h"

namespace Zemira
{
namespace
{
// A full turn of 360 degrees takes 72 steps of this size.
constexpr int32_t kOutlineStepDegrees = 5;
} // namespace

Circle::Circle() = default;

Circle::Circle(float value)
    : node(new (__FILE__, __LINE__) Engine::Circle(value, kOutlineStepDegrees)), radius(value)
{
    GetSceneNode()->AddChild(node);
}

Circle::Circle(const Circle& source) : GameObject(source), radius(source.radius)
{
    // Without a source node the copy has the radius but no outline either.
    if (!source.node)
        return;
    node = static_cast<Engine::Circle*>(source.node->Clone());
    GetSceneNode()->AddChild(node);
}

Core::Object* Circle::Clone() const
{
    return new (__FILE__, __LINE__) Circle(*this);
}

void Circle::ApplyAppearance(float)
{
    ApplyShapeAppearance(*this, node.Get());
}

void Circle::Save(Core::File& file)
{
    GameObject::Save(file);
    file.WriteFloat(radius);
}

void Circle::Load(Core::File& file)
{
    GameObject::Load(file);
    const float storedRadius = file.ReadFloat();
    if (file.HasFailed())
        return;
    radius = storedRadius;
    // The old outline leaves the scene group before the pointer is replaced; otherwise the group
    // would still hold it beside the new one.
    if (node)
        GetSceneNode()->RemoveChild(node);
    node = new (__FILE__, __LINE__) Engine::Circle(radius, kOutlineStepDegrees);
    GetSceneNode()->AddChild(node);
    // The node is new, so the object's visibility is applied again after it joins the group.
    SetVisible(GetVisible());
}

void Circle::SetRadius(float value)
{
    // Stored even without a node, so GetRadius and Save still report it.
    radius = value;
    if (node)
        node->BuildVertices(value, kOutlineStepDegrees);
}
} // namespace Zemira
