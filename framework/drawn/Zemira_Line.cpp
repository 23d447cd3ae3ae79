/*
 * Wraps an engine line node that holds a single segment, and converts between the object's 2D
 * points and the node's 3D ones. The node is the only place the end points are stored, so the
 * getters, the setters and saving all go through it. A load reads both points first and then swaps
 * in a new node.
 */
#include "framework/drawn/Zemira_Line.h"

#include "foundation/core/Core_File.h"
#include "framework/drawn/Zemira_ShapeAppearance.h"

namespace Zemira
{
namespace
{
// Segments lie in the plane z = 0, so dropping z in the getters loses nothing: (3, 4) is stored as
// (3, 4, 0) and comes back as (3, 4).
Math::Vector3D OnPlane(const Math::Point2D& point)
{
    return Math::Vector3D(point.x, point.y, 0.0f);
}
} // namespace

Line::Line() = default;

Line::Line(const Math::Point2D& start, const Math::Point2D& end)
    : node(new (__FILE__, __LINE__) Engine::Lines())
{
    node->AddLine(OnPlane(start), OnPlane(end));
    GetSceneNode()->AddChild(node);
}

Line::Line(const Line& source) : GameObject(source)
{
    if (!source.node)
        return;
    node = static_cast<Engine::Lines*>(source.node->Clone());
    GetSceneNode()->AddChild(node);
}

Core::Object* Line::Clone() const
{
    return new (__FILE__, __LINE__) Line(*this);
}

void Line::ApplyAppearance(float)
{
    ApplyShapeAppearance(*this, node.Get());
}

void Line::Save(Core::File& file)
{
    GameObject::Save(file);
    // A line without a node writes (0, 0) twice; loading that record gives it a node with a
    // segment of no length.
    GetStartPoint().Write(file);
    GetEndPoint().Write(file);
}

void Line::Load(Core::File& file)
{
    GameObject::Load(file);
    Math::Point2D start, end;
    start.Read(file);
    end.Read(file);
    // Checked before the node is touched, so a failed read keeps the old segment.
    if (file.HasFailed())
        return;
    // The old segment has to leave the scene group while the pointer still names it.
    if (node)
        GetSceneNode()->RemoveChild(node);
    node = new (__FILE__, __LINE__) Engine::Lines();
    node->AddLine(OnPlane(start), OnPlane(end));
    GetSceneNode()->AddChild(node);
    SetVisible(GetVisible());
}

void Line::SetStartPoint(const Math::Point2D& point)
{
    // Index 0 is the one segment added by the constructor or a load. Without a node the point is
    // dropped, as there is no field to keep it in.
    if (node)
        node->SetStartPoint(0, OnPlane(point));
}

void Line::SetEndPoint(const Math::Point2D& point)
{
    if (node)
        node->SetEndPoint(0, OnPlane(point));
}

Math::Point2D Line::GetStartPoint() const
{
    if (!node)
        return Math::Point2D(0.0f, 0.0f);
    const Math::Vector3D point = node->GetStartPoint(0);
    return Math::Point2D(point.x, point.y);
}

Math::Point2D Line::GetEndPoint() const
{
    if (!node)
        return Math::Point2D(0.0f, 0.0f);
    const Math::Vector3D point = node->GetEndPoint(0);
    return Math::Point2D(point.x, point.y);
}
} // namespace Zemira
