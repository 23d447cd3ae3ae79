/*
 * Keeps segments as consecutive point pairs and turns them into one render item per draw, through
 * a submission function that other line-drawing nodes share.
 */
#include "render/scene/Engine_Lines.h"

#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
Lines::Lines(const Lines& other) : Node(other), points(other.points) {}

Core::Object* Lines::Clone() const
{
    return new (__FILE__, __LINE__) Lines(*this);
}

void Lines::AddLine(const Math::Vector3D& start, const Math::Vector3D& end)
{
    points.push_back(start);
    points.push_back(end);
}

void Lines::Update(float)
{
    TakeParentWorldMatrix();
}

void Lines::Draw()
{
    SubmitLineList(*this, points, color, opacity);
}

void SubmitLineList(const Node& node, const std::vector<Math::Vector3D>& points, const Math::Vector4D& color,
                    float opacity)
{
    RenderQueue* queue = RenderQueue::GetInstance();
    // Besides skipping hidden nodes, this keeps points[0] below valid and lets drawing without a
    // queue pass quietly.
    if (!node.visible || points.empty() || !queue)
        return;
    RenderItem item;
    item.worldMatrix = node.worldMatrix;
    item.vertices = &points[0].x;
    item.vertexCount = static_cast<int32_t>(points.size());
    // The opacity replaces the colour's own alpha.
    item.color = Math::Vector4D(color.x, color.y, color.z, opacity);
    item.primitiveType = 1;
    item.overlay = node.screenSpace;
    queue->Add(item);
}
} // namespace Engine
