/*
 * Checks planes, view frustums and bounding boxes, and how they work together: a projection yields
 * the frustum's corners and planes, and boxes are then classified against those planes. Expected
 * values come from simple geometry, such as a 90 degree view whose half width equals the distance
 * from the camera. Plane direction matters throughout: frustum normals point inwards, while box
 * normals point outwards. The order of corners and planes in their arrays is also fixed here, so
 * reordering either breaks these tests.
 */
#include <gtest/gtest.h>

#include "foundation/math/Math_BoundingBox.h"
#include "foundation/math/Math_Frustum.h"
#include "foundation/math/Math_Plane.h"
#include "tests/foundation/math/MathTestHelpers.h"

#include <cmath>

using namespace Math;
using MathTest::Near;

namespace
{
// The axis-aligned box from min to max.
BoundingBox Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Fit looks at the corners of its input, so one corner at the minimum and seven at the maximum
    // are enough to span the box. The result then has its corners, centre and planes in the usual
    // order, which this hand-filled source does not.
    BoundingBox source;
    source.corners[0] = Vector3D(x0, y0, z0);
    for (int i = 1; i < 8; ++i)
    {
        source.corners[i] = Vector3D(x1, y1, z1);
    }
    return BoundingBox::Fit({&source, 1}, 0.0f);
}

TEST(Plane, SetPicksThePointFromCThenBThenA)
{
    Plane plane;
    // c = 0.0001 is under the tolerance, so the point is taken from b instead: y = -d/b = -5/2 =
    // -2.5. Dividing by the tiny c would put the point at z = -50000. The normal keeps the
    // coefficients as given, without being scaled to length 1.
    plane.Set(0, 2, 0.0001f, 5);
    EXPECT_TRUE(Near(plane.point, Vector3D(0, -2.5f, 0)));
    EXPECT_TRUE(Near(plane.normal, Vector3D(0, 2, 0.0001f)));

    // All coefficients below the tolerance: the point stays, the rest changes.
    plane.Set(0.0001f, 0.0002f, 0.0003f, 7);
    EXPECT_TRUE(Near(plane.point, Vector3D(0, -2.5f, 0)));
    EXPECT_EQ(plane.d, 7.0f);
    EXPECT_EQ(plane.normal.z, 0.0003f);

    // Now c is large enough and is used first: z = -4/2 = -2. In the next call only a is left: x =
    // 3/1 = 3.
    plane.Set(0, 0, 2, 4);
    EXPECT_TRUE(Near(plane.point, Vector3D(0, 0, -2)));
    plane.Set(1, 0, 0, -3);
    EXPECT_TRUE(Near(plane.point, Vector3D(3, 0, 0)));

    Plane fromPoint;
    // d is minus the dot product of normal and point: -(2*3) = -6. The given point is stored as it
    // is; Set would have picked (0, 0, 3) for the same plane.
    fromPoint.SetFromPointAndNormal(Vector3D(1, 2, 3), Vector3D(0, 0, 2));
    EXPECT_EQ(fromPoint.c, 2.0f);
    EXPECT_EQ(fromPoint.d, -6.0f);
    EXPECT_TRUE(Near(fromPoint.point, Vector3D(1, 2, 3)));
}

TEST(Plane, PointClassificationUsesDistanceFromTheStoredPoint)
{
    Plane floor;
    floor.SetFromPointAndNormal(Vector3D(0, 0, 0), Vector3D(0, 1, 0));
    struct Row
    {
        Vector3D point;
        ClassificationResult expected;
    };
    // The near test is a radius around the stored point, not a thickness of the plane. (0.03,
    // -0.03, 0) is about 0.042 away and counts as INTERSECT, whereas 0.06 is already outside.
    // Beyond that radius the sign of the distance to the plane decides.
    const Row rows[] = {
        {Vector3D(0, 0.04f, 0), INTERSECT}, // near the stored point, although in front
        {Vector3D(0.03f, -0.03f, 0), INTERSECT}, {Vector3D(0, 0.06f, 0), IN_FRONT},
        {Vector3D(0, 1, 0), IN_FRONT},           {Vector3D(0, -1, 0), BEHIND},
        {Vector3D(10, 0.01f, 0), IN_FRONT}, // close to the plane but far from its point
        {Vector3D(5, 0, -5), INTERSECT},    // exactly on the plane
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.point.ClassifyToPlane(floor), row.expected) << row.point;
    }
}

TEST(Frustum, CornersAndPlanesFromAPerspective)
{
    Frustum frustum;
    // Before SetProjection, the first projection element is 1 and the first plane's a is zero.
    EXPECT_EQ(frustum.projection.m[0], 1.0f);
    EXPECT_EQ(frustum.planes[0].a, 0.0f);

    // At 90 degrees and aspect 1 the view reaches as far sideways as it does forward: 1 at the
    // near distance and 100 at the far one. Far corners get a looser tolerance because rounding
    // grows with their size.
    frustum.SetProjection(Matrix4::Perspective(90, 1, 1, 100));
    EXPECT_TRUE(Near(frustum.corners[0], Vector3D(1, 1, -1), 1e-4f));
    EXPECT_TRUE(Near(frustum.corners[3], Vector3D(100, 100, -100), 1e-2f));
    EXPECT_TRUE(Near(frustum.corners[6], Vector3D(-100, -100, -100), 1e-2f));
    EXPECT_TRUE(Near(frustum.corners[5], Vector3D(-1, -1, -1), 1e-4f));

    const Plane& nearPlane = frustum.planes[Frustum::kNear];
    EXPECT_TRUE(Near(nearPlane.normal, Vector3D(0, 0, -1), 1e-5f));
    EXPECT_TRUE(Near(nearPlane.point, Vector3D(0, 0, -1), 1e-4f));
    EXPECT_TRUE(Near(frustum.planes[Frustum::kFar].normal, Vector3D(0, 0, 1), 1e-5f));
    EXPECT_TRUE(Near(frustum.planes[Frustum::kFar].point, Vector3D(0, 0, -100), 1e-2f));
    // Normals point into the frustum: the centre of the view is in front of all six.
    for (const Plane& plane : frustum.planes)
    {
        EXPECT_NEAR(plane.normal.GetLength(), 1.0f, 1e-5f);
        EXPECT_EQ(Vector3D(0, 0, -50).ClassifyToPlane(plane), IN_FRONT);
    }
}

TEST(Frustum, ClassifiesBoxes)
{
    // The side planes lie where |x| or |y| equals -z. That makes the third box cross the left
    // plane: its corner at x = -8, z = -11 is inside, while x = -12, z = -9 is not.
    Frustum frustum;
    frustum.SetProjection(Matrix4::Perspective(90, 1, 1, 100));
    EXPECT_EQ(frustum.Classify(Box(-1, -1, -150, 1, 1, -120)), OUTSIDE);         // beyond the far plane
    EXPECT_EQ(frustum.Classify(Box(-1, -1, 5, 1, 1, 10)), OUTSIDE);              // behind the camera
    EXPECT_EQ(frustum.Classify(Box(-12, -1, -11, -8, 1, -9)), INTERSECT);        // across the left plane
    EXPECT_EQ(frustum.Classify(Box(-1, -1, -120, 1, 1, -90)), INTERSECT);        // across the far plane
    EXPECT_EQ(frustum.Classify(Box(-1, -1, -20, 1, 1, -10)), INSIDE);            // on the axis, within
    // Every corner of this box is outside the view, but no single plane has all eight behind it.
    // The answer must be INTERSECT, or large objects filling the screen would be dropped.
    EXPECT_EQ(frustum.Classify(Box(-100, -100, -60, 100, 100, -50)), INTERSECT); // wider than the view
}

TEST(Frustum, TransformMovesPlanesAndCorners)
{
    Frustum frustum;
    frustum.SetProjection(Matrix4::Perspective(90, 1, 1, 100));
    // A camera at z = 50 looking down -z, turned a quarter about z.
    Matrix4 camera = Matrix4::Translation(0, 0, 50) * Matrix4::RotationZ(90);
    // The rotation applies first, then the move: corner (1, 1, -1) turns to (-1, 1, -1) and ends
    // at (-1, 1, 49).
    frustum.Transform(camera);

    EXPECT_TRUE(Near(frustum.corners[0], Vector3D(-1, 1, 49), 1e-4f));
    EXPECT_TRUE(Near(frustum.planes[Frustum::kNear].normal, Vector3D(0, 0, -1), 1e-5f));
    EXPECT_TRUE(Near(frustum.planes[Frustum::kNear].point, Vector3D(0, 0, 49), 1e-3f));
    // With the camera at z = 50 looking down -z, this box is 10 to 20 units ahead; the next one is
    // behind the camera.
    EXPECT_EQ(frustum.Classify(Box(-1, -1, 30, 1, 1, 40)), INSIDE);
    EXPECT_EQ(frustum.Classify(Box(-1, -1, 60, 1, 1, 70)), OUTSIDE);
    // The top plane of the turned camera faces -x in the world.
    EXPECT_TRUE(
        Near(frustum.planes[Frustum::kTop].normal, Vector3D(std::sqrt(0.5f), 0, -std::sqrt(0.5f)), 1e-5f) ||
        Near(frustum.planes[Frustum::kTop].normal, Vector3D(-std::sqrt(0.5f), 0, -std::sqrt(0.5f)), 1e-5f));

    // A second transform composes with the first.
    frustum.Transform(Matrix4::Translation(0, 0, -50));
    EXPECT_TRUE(Near(frustum.corners[0], Vector3D(-1, 1, -1), 1e-4f));
    EXPECT_EQ(frustum.Classify(Box(-1, -1, -20, 1, 1, -10)), INSIDE);
}

TEST(BoundingBox, FitCornersCentreAndMargin)
{
    BoundingBox boxes[2] = {Box(0, 0, 0, 1, 1, 1), Box(-1, 2, 0.5f, 0.5f, 3, 4)};
    // The two boxes span (-1, 0, 0) to (1, 3, 4), and the margin adds 0.5 on every side. Corner 0
    // holds all the maxima and corner 6 all the minima.
    BoundingBox fitted = BoundingBox::Fit(boxes, 0.5f);
    EXPECT_TRUE(Near(fitted.center, Vector3D(0, 1.5f, 2)));
    EXPECT_TRUE(Near(fitted.corners[0], Vector3D(1.5f, 3.5f, 4.5f)));
    EXPECT_TRUE(Near(fitted.corners[6], Vector3D(-1.5f, -0.5f, -0.5f)));
    EXPECT_TRUE(Near(fitted.corners[2], Vector3D(-1.5f, 3.5f, -0.5f)));
    EXPECT_TRUE(Near(fitted.corners[7], Vector3D(1.5f, -0.5f, -0.5f)));

    // A negative margin counts as zero. Shrinking by 3 on each side would turn this box, only 2
    // wide, inside out.
    BoundingBox negative = BoundingBox::Fit(boxes, -3.0f);
    BoundingBox zero = BoundingBox::Fit(boxes, 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(Near(negative.corners[i], zero.corners[i], 0.0f));
    }
    EXPECT_TRUE(Near(negative.corners[0], Vector3D(1, 3, 4)));
    EXPECT_TRUE(Near(negative.center, fitted.center));

    BoundingBox combined = BoundingBox::Combine(boxes[0], boxes[1], 0.5f);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(Near(combined.corners[i], fitted.corners[i], 0.0f));
    }

    // With no boxes there are no extremes to use; the first corner stays at the origin and the
    // margin of 1 is not added.
    BoundingBox empty = BoundingBox::Fit({}, 1.0f);
    EXPECT_TRUE(Near(empty.corners[0], Vector3D(0, 0, 0), 0.0f));
}

TEST(BoundingBox, FacePlanesPointOutwardsWithTheFaceArea)
{
    BoundingBox box = Box(0, 0, 0, 2, 3, 4);
    // Each length is the area of its face: 2*4 = 8 for y, 2*3 = 6 for z, 3*4 = 12 for x. The order
    // is +y, -y, +z, -z, +x, -x.
    const Vector3D normals[6] = {Vector3D(0, 8, 0),  Vector3D(0, -8, 0), Vector3D(0, 0, 6),
                                 Vector3D(0, 0, -6), Vector3D(12, 0, 0), Vector3D(-12, 0, 0)};
    // Each point lies beyond just one face, in the same order as the normals, so swapped planes
    // would be noticed.
    const Vector3D outside[6] = {Vector3D(1, 5, 2),  Vector3D(1, -2, 2), Vector3D(1, 1, 6),
                                 Vector3D(1, 1, -2), Vector3D(4, 1, 2),  Vector3D(-2, 1, 2)};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(box.planes[i].normal, normals[i]));
        EXPECT_EQ(outside[i].ClassifyToPlane(box.planes[i]), IN_FRONT);
        // The box centre is behind all six planes, the opposite of the frustum, where inside means
        // in front.
        EXPECT_EQ(Vector3D(1, 1.5f, 2).ClassifyToPlane(box.planes[i]), BEHIND);
    }
}
} // namespace
