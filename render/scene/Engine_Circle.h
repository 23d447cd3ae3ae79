#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/scene/Engine_Node.h"

namespace Engine
{
// A circle outline drawn as untextured line segments: the points are taken in
// pairs, one segment each. Never culled.
class Circle : public Node
{
public:
    // The outline of the given radius, one segment per step degrees.
    Circle(float radius, int32_t stepDegrees);
    Circle(const Circle& other) = default;

    // Answers the node's class name and size: it is saved as an
    // "Engine::Node" (its own fields are not part of the stream) and reads
    // back as a plain node.
    Core::Object* Clone() const override;

    // Replaces the points with the outline from angle 0 up to 360 degrees.
    // The first pair is the zero-length segment at angle 0. A step of 0 or
    // less gives no points, since the angle would never reach 360.
    void BuildVertices(float radius, int32_t stepDegrees);

    void Update(float dt) override;
    void Render(const Math::Frustum&) override { Draw(); }
    void RenderTree() override { Draw(); }
    void Draw() override;

    // The queued item points into this list: it must not change between the
    // drawing and the end of the view's flush.
    std::vector<Math::Vector3D> points;
    // The alpha of the colour is not used; the opacity is.
    Math::Vector4D color{1, 1, 1, 1};
    float opacity = 1.0f;
};
} // namespace Engine
