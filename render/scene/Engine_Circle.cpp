/*
 * Turns a radius and a degree step into point pairs along an outline, which each draw hands to the
 * line submission shared with Lines. Placement comes from the parent's world matrix.
 */
#include "render/scene/Engine_Circle.h"

#include "foundation/math/Math_Matrix4.h"
#include "render/scene/Engine_Lines.h"

namespace Engine
{
Circle::Circle(float radius, int32_t stepDegrees)
{
    BuildVertices(radius, stepDegrees);
}

Core::Object* Circle::Clone() const
{
    return new (__FILE__, __LINE__) Circle(*this);
}

void Circle::BuildVertices(float radius, int32_t stepDegrees)
{
    points.clear();
    if (stepDegrees <= 0)
        return;
    const Math::Vector3D start(radius, 0.0f, 0.0f);
    Math::Vector3D previous = start;
    // A step of 90 visits 0, 90, 180, 270 and 360: five pairs, ten points.
    for (int32_t angle = 0; angle <= 360; angle += stepDegrees)
    {
        const Math::Vector3D current = Math::Matrix4::RotationZ(static_cast<float>(angle)) * start;
        points.push_back(previous);
        points.push_back(current);
        previous = current;
    }
}

void Circle::Update(float)
{
    TakeParentWorldMatrix();
}

void Circle::Draw()
{
    SubmitLineList(*this, points, color, opacity);
}
} // namespace Engine
