#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/scene/Engine_Node.h"

namespace Engine
{
// Untextured line segments, two points each. Never culled.
class Lines : public Node
{
public:
    Lines() = default;
    // Node part and points; the copy starts again white and opaque.
    Lines(const Lines& other);

    // Answers the node's class name and size: it is saved as an
    // "Engine::Node" (its own fields are not part of the stream) and reads
    // back as a plain node.
    Core::Object* Clone() const override;

    void AddLine(const Math::Vector3D& start, const Math::Vector3D& end);
    // Line i is points 2i and 2i + 1; i must name a line that exists.
    void SetStartPoint(int32_t i, const Math::Vector3D& point) { points[2 * static_cast<size_t>(i)] = point; }
    Math::Vector3D GetStartPoint(int32_t i) const { return points[2 * static_cast<size_t>(i)]; }
    void SetEndPoint(int32_t i, const Math::Vector3D& point)
    {
        points[2 * static_cast<size_t>(i) + 1] = point;
    }
    Math::Vector3D GetEndPoint(int32_t i) const { return points[2 * static_cast<size_t>(i) + 1]; }

    void Update(float dt) override;
    void Render(const Math::Frustum&) override { Draw(); }
    void RenderTree() override { Draw(); }
    void Draw() override;

    // The queued item points into this list: it must not change between the
    // drawing and the end of the view's flush.
    std::vector<Math::Vector3D> points;
    Math::Vector4D color{1, 1, 1, 1};
    float opacity = 1.0f;
};

// Hands the render queue one line item over the points (not copied).
void SubmitLineList(const Node& node, const std::vector<Math::Vector3D>& points, const Math::Vector4D& color,
                    float opacity);
} // namespace Engine
