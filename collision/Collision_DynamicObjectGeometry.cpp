// The per-step refresh of a dynamic object: current frame, motion, sub-step
// count, flip variant, world rectangles and world shapes.
#include <cmath>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_PoseTransform.h"
#include "foundation/math/Math_Matrix3.h"

namespace Collision2D
{
namespace
{
template <class T> void GrowTo(std::vector<T>& list, size_t size)
{
    if (list.size() < size)
        list.resize(size);
}
} // namespace

void DynamicObject::UpdateGeometry()
{
    currentFrame =
        collisionActor ? collisionActor->GetFrame(currentAnimationIndex, currentFrameIndex) : nullptr;
    if (!currentFrame)
        return;

    if (resultsTaken)
    {
        collisionResults.ResetReached();
        resultsTaken = false;
    }
    moved = position != oldPosition || orientation != oldOrientation;
    motionDelta = position - oldPosition;
    orientationDelta = orientation - oldOrientation;
    ComputeInterpolationSteps();
    float inverse = 1.0f / static_cast<float>(interpolationSteps);
    stepDelta = motionDelta * inverse;
    stepOrientationDelta = orientationDelta * inverse;

    FlipVariant variant = SelectFlipVariant(flipHorizontal, flipVertical);
    PointFrameShapes(variant);
    boundingRectangle = currentFrame->GetRectangle(variant);
    TransformRectangle(boundingRectangle, oldBoundingRectangle, oldPosition.x, oldPosition.y, oldOrientation);
    TransformRectangle(boundingRectangle, currentBoundingRectangle, position.x, position.y, orientation);
    UniteRectangles(oldBoundingRectangle, currentBoundingRectangle, sweptBoundingRectangle);
    TransformWorldShapes();
    candidateCount = 0;
}

// About one sub-step per unit of distance or degree of turn: the larger of
// |motion| + 0.5 and |turn| + 0.5, truncated, within [1, the engine's
// maximum]. Only finite values are converted: a NaN term is ignored (both
// NaN give 1) and anything at or beyond the maximum, infinity included,
// gives the maximum.
void DynamicObject::ComputeInterpolationSteps()
{
    float byDistance = motionDelta.GetLength() + 0.5f;
    float byTurn = std::fabs(orientationDelta) + 0.5f;
    float larger = std::fmax(byDistance, byTurn);
    int32_t maximum = EngineState::GetMaximumInterpolationValue();
    if (!(larger >= 1.0f))
        interpolationSteps = 1;
    else if (static_cast<double>(larger) >= static_cast<double>(maximum))
        interpolationSteps = maximum;
    else
        interpolationSteps = static_cast<int32_t>(larger);
    if (interpolationSteps < 1)
        interpolationSteps = 1;
}

// The frame lists grow to the frame's counts (they never shrink) and their
// first entries point at the frame's shapes in the chosen variant.
void DynamicObject::PointFrameShapes(FlipVariant variant)
{
    const CollisionFrame& frame = *currentFrame;
    GrowTo(frameLineSegments, frame.lineSegments.size());
    GrowTo(frameCircles, frame.circles.size());
    GrowTo(frameHotSpots, frame.hotSpots.size());
    for (size_t i = 0; i < frame.lineSegments.size(); ++i)
        frameLineSegments[i] = &frame.lineSegments[i]->GetVariant(variant);
    for (size_t i = 0; i < frame.circles.size(); ++i)
        frameCircles[i] = &frame.circles[i]->GetVariant(variant);
    for (size_t i = 0; i < frame.hotSpots.size(); ++i)
        frameHotSpots[i] = &frame.hotSpots[i]->GetVariant(variant);
}

// World shapes of the current frame at the old and the current pose, turned
// about the centre. The step lists are the narrowphase's and stay as they
// are.
void DynamicObject::TransformWorldShapes()
{
    const size_t segments = currentFrame->lineSegments.size();
    const size_t circles = currentFrame->circles.size();
    const size_t hotSpots = currentFrame->hotSpots.size();
    // Binding sized the lists for the actor's largest frame; a frame that
    // outgrew them since (an actor changed after binding) still gets room
    // for every shape the narrowphase will read.
    if (oldLineSegments.size() < segments || oldCircles.size() < circles || oldHotSpots.size() < hotSpots)
    {
        GrowTo(oldLineSegments, segments);
        GrowTo(currentLineSegments, segments);
        GrowTo(stepLineSegments, segments);
        GrowTo(oldCircles, circles);
        GrowTo(currentCircles, circles);
        GrowTo(stepCircles, circles);
        GrowTo(oldHotSpots, hotSpots);
        GrowTo(currentHotSpots, hotSpots);
        GrowTo(stepHotSpots, hotSpots);
    }

    const Math::Matrix3 oldPose = PoseTransform(oldPosition, center, oldOrientation);
    const Math::Matrix3 currentPose = PoseTransform(position, center, orientation);
    for (size_t i = 0; i < segments; ++i)
    {
        const Math::LineSegment2D& local = *frameLineSegments[i];
        oldLineSegments[i].a = Math::Matrix3::TransformPoint(oldPose, local.a);
        oldLineSegments[i].b = Math::Matrix3::TransformPoint(oldPose, local.b);
        currentLineSegments[i].a = Math::Matrix3::TransformPoint(currentPose, local.a);
        currentLineSegments[i].b = Math::Matrix3::TransformPoint(currentPose, local.b);
    }
    for (size_t i = 0; i < circles; ++i)
    {
        const Math::Circle2D& local = *frameCircles[i];
        oldCircles[i].center = Math::Matrix3::TransformPoint(oldPose, local.center);
        oldCircles[i].radius = local.radius;
        currentCircles[i].center = Math::Matrix3::TransformPoint(currentPose, local.center);
        currentCircles[i].radius = local.radius;
    }
    if (hotSpots == 0)
        return;
    // The current hot spots are placed at the old pose moved by the deltas,
    // which is the current pose.
    const Math::Matrix3 hotSpotPose =
        PoseTransform(oldPosition + motionDelta, center, oldOrientation + orientationDelta);
    for (size_t i = 0; i < hotSpots; ++i)
    {
        oldHotSpots[i] = Math::Matrix3::TransformPoint(oldPose, *frameHotSpots[i]);
        currentHotSpots[i] = Math::Matrix3::TransformPoint(hotSpotPose, *frameHotSpots[i]);
    }
}
} // namespace Collision2D
