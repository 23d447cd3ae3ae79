#include <gtest/gtest.h>

#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Vector3D.h"
#include "framework/objects/Zemira_CollisionData.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using FrameworkTest::Journal;
using FrameworkTest::ProbeObject;

namespace
{
// Where a point of the object's own artwork lands in its layer.
Math::Point2D Place(const Zemira::GameObject& object, const Math::Point2D& artwork, float* z = nullptr)
{
    const Math::Vector3D placed =
        object.GetSceneNode()->GetTransformation() * Math::Vector3D(artwork.x, artwork.y, 0.0f);
    if (z)
        *z = placed.z;
    return Math::Point2D(placed.x, placed.y);
}

void ExpectNear(const Math::Point2D& actual, const Math::Point2D& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

TEST(GameObjectTransformTest, TheArtworkTurnsAndScalesAboutTheCentreWhichLandsOnThePosition)
{
    struct Case
    {
        Math::Point2D position, center;
        float angle;
        float scaleX, scaleY;
        Math::Point2D artwork, placed;
    };
    const Case cases[] = {
        {{100, 50}, {16, 16}, 90, 1, 1, {0, 0}, {116, 34}},
        {{100, 50}, {16, 16}, 90, 1, 1, {16, 16}, {100, 50}},
        {{10, 0}, {0, 0}, 0, 2, 1, {5, 5}, {20, 5}},
        {{0, 0}, {4, 0}, 180, 2, 2, {2, 0}, {0, 0}},
        {{-3, 7}, {1, 2}, -90, 1, 3, {1, 1}, {-2, 7}},
    };
    for (const Case& c : cases)
    {
        Zemira::GameObject object;
        object.SetCenter(c.center);
        object.SetScale(c.scaleX, c.scaleY);
        object.SetRotationAngle(c.angle);
        object.SetPosition(c.position);
        ExpectNear(Place(object, c.artwork), c.placed,
                   "artwork (" + std::to_string(c.artwork.x) + ", " + std::to_string(c.artwork.y) +
                       ") at angle " + std::to_string(c.angle));
    }
}

TEST(GameObjectTransformTest, TheZOrderIsTakenAtTheNextRebuildAndADisabledTransformIsLeftAlone)
{
    Zemira::GameObject object;
    object.SetZOrder(7.0f);
    float z = 0.0f;
    Place(object, {0, 0}, &z);
    EXPECT_EQ(z, 0.0f) << "setting the z-order alone does not rebuild";
    object.UpdateTransform();
    Place(object, {0, 0}, &z);
    EXPECT_EQ(z, 7.0f);

    object.SetTransformEnabled(false);
    object.SetPosition(50, 60);
    ExpectNear(Place(object, {0, 0}), {0, 0}, "disabled");
    EXPECT_EQ(object.GetPositionX(), 50.0f);
}

TEST(GameObjectTransformTest, DirectionSettersKeepTheOtherComponent)
{
    struct Case
    {
        float angle;
        char axis;
        float value;
        float expected;
    };
    const Case cases[] = {
        {0, 'x', 0, 0},     {90, 'x', 0, 90}, {90, 'x', -1, 135}, {0, 'y', -1, -45},
        {180, 'y', 0, 180}, {0, 'y', 1, 45},  {45, 'x', 0, 90},
    };
    for (const Case& c : cases)
    {
        Zemira::GameObject object;
        object.SetRotationAngle(c.angle);
        if (c.axis == 'x')
            object.SetDirectionX(c.value);
        else
            object.SetDirectionY(c.value);
        EXPECT_NEAR(object.GetRotationAngle(), c.expected, 1e-3)
            << c.angle << " " << c.axis << " " << c.value;
    }
}

TEST(GameObjectMountTest, MountedObjectsTurnAboutTheSupportAndMoveWithIt)
{
    Zemira::GameObject support, rider, passenger;
    rider.SetPosition(10, 0);
    passenger.SetPosition(20, 0);
    support.Mount(&rider);
    rider.Mount(&passenger);
    EXPECT_EQ(rider.GetMountSupport(), &support);

    support.SetRotationAngle(90);
    ExpectNear(rider.GetPosition(), {0, 10}, "rider turned");
    EXPECT_NEAR(rider.GetRotationAngle(), 90.0f, 1e-4);
    // A chain turns about the first support's position.
    ExpectNear(passenger.GetPosition(), {0, 20}, "passenger turned");
    EXPECT_NEAR(passenger.GetRotationAngle(), 90.0f, 1e-4);
    // The node follows at once.
    ExpectNear(Place(rider, {0, 0}), {0, 10}, "rider's node");

    support.SetPosition(5, 0);
    ExpectNear(rider.GetPosition(), {5, 10}, "rider moved");
    ExpectNear(passenger.GetPosition(), {5, 20}, "passenger moved");

    // Turning or moving the rider leaves the support alone.
    rider.SetPosition(0, 0);
    EXPECT_EQ(support.GetPositionX(), 5.0f);
}

// A support lists a rider once: mounting it again changes nothing, so it
// moves once per move, and one unmount lets go of it on both sides. A second
// entry would stay behind after the unmount, naming the rider once it is
// freed (the sanitised build tells).
TEST(GameObjectMountTest, MountingTwiceListsTheRiderOnceAndOneUnmountLetsItGo)
{
    Zemira::GameObject support;
    {
        Zemira::GameObject rider;
        EXPECT_TRUE(support.Mount(&rider));
        EXPECT_TRUE(support.Mount(&rider)) << "it rides on the support";
        EXPECT_FALSE(support.Mount(&support));
        EXPECT_EQ(support.GetMounts(), std::vector<Zemira::GameObject*>{&rider});
        support.SetPosition(3, 0);
        ExpectNear(rider.GetPosition(), {3, 0}, "moved once");
        support.SetRotationAngle(90);
        EXPECT_NEAR(rider.GetRotationAngle(), 90.0f, 1e-4) << "turned once";

        support.UnMount(&rider);
        EXPECT_TRUE(support.GetMounts().empty());
        EXPECT_EQ(rider.GetMountSupport(), nullptr);
        support.UnMount(&rider);

        // Once more, then the rider goes while it rides.
        support.Mount(&rider);
        support.Mount(&rider);
        support.UnMount(&rider);
        rider.Detach();
    }
    EXPECT_TRUE(support.GetMounts().empty());
    support.SetPosition(5, 5);
    support.SetRotationAngle(30);
}

TEST(GameObjectMountTest, DetachLetsGoOfMountsOnBothSides)
{
    Zemira::GameObject support;
    Zemira::GameObject kept;
    support.Mount(&kept);
    {
        // A mounted object that goes takes itself out of the list, so the
        // support never moves a freed object.
        Zemira::GameObject gone;
        support.Mount(&gone);
        support.Mount(&gone);
        EXPECT_EQ(support.GetMounts().size(), 2u);
    }
    EXPECT_EQ(support.GetMounts(), std::vector<Zemira::GameObject*>{&kept});
    support.SetPosition(1, 1);

    // A support that detaches lets go of its mounts on both sides: a mounted
    // object without a support would not take itself out of the list when it
    // goes, and a script can still move the detached support.
    support.Detach();
    EXPECT_EQ(kept.GetMountSupport(), nullptr);
    EXPECT_TRUE(support.GetMounts().empty());
}

// An object lets go of its mounts once, when it leaves the world: one that
// has left (or a copy of it) is refused on either side, since nothing would
// take it out of the live side's links when it is freed.
TEST(GameObjectMountTest, AnObjectThatLeftTheWorldIsRefusedOnEitherSide)
{
    Zemira::GameObject live;
    {
        Zemira::GameObject gone;
        gone.Detach();
        Core::Pointer<Zemira::GameObject> copy = static_cast<Zemira::GameObject*>(gone.Clone());
        for (Zemira::GameObject* ended : {&gone, copy.Get()})
        {
            EXPECT_FALSE(live.Mount(ended));
            EXPECT_FALSE(ended->Mount(&live));
            EXPECT_TRUE(ended->GetMounts().empty());
            EXPECT_EQ(ended->GetMountSupport(), nullptr);
        }
    }
    EXPECT_TRUE(live.GetMounts().empty());
    EXPECT_EQ(live.GetMountSupport(), nullptr);
    live.SetPosition(1, 1);

    Zemira::GameObject rider;
    EXPECT_TRUE(live.Mount(&rider));
}

// Mounts never form a circle (moving one object would move the others
// without end), and an object rides on one support at a time, so no list
// keeps an object that has left it.
TEST(GameObjectMountTest, MountsFormNoCircleAndAnObjectRidesOnOneSupport)
{
    Zemira::GameObject a, b, c;
    a.Mount(&b);
    b.Mount(&c);
    c.Mount(&a);
    b.Mount(&a);
    EXPECT_EQ(a.GetMountSupport(), nullptr);
    EXPECT_TRUE(c.GetMounts().empty());
    a.SetPosition(1, 0);
    EXPECT_EQ(c.GetPositionX(), 1.0f);

    Zemira::GameObject other;
    {
        Zemira::GameObject rider;
        a.Mount(&rider);
        other.Mount(&rider);
        EXPECT_EQ(a.GetMounts(), std::vector<Zemira::GameObject*>{&b});
        EXPECT_EQ(rider.GetMountSupport(), &other);
    }
    EXPECT_TRUE(other.GetMounts().empty());
    a.SetPosition(2, 0);
}

TEST(GameObjectLifeTest, ACopyTakesTheNextIdAndTheLookButNoPlaceInTheWorld)
{
    Journal journal;
    Core::Pointer<Zemira::Layer> layer = new Zemira::Layer(0.0f);
    Core::Pointer<Zemira::GameObject> source = new Zemira::GameObject();
    source->SetName("template");
    source->SetPosition(3, 4);
    source->SetCenter({1, 2});
    source->SetRotationAngle(30);
    source->SetScale(2, 3);
    source->SetLifeTime(5);
    source->SetZOrder(9);
    source->SetModulationColor(0.1f, 0.2f, 0.3f, 0.4f);
    source->SetOpacity(0.5f);
    source->SetVisible(false);
    Zemira::GameObject rider;
    source->Mount(&rider);
    layer->AddGameObject(source.Get());

    const uint32_t next = Zemira::GameObject::GetIdCounter();
    Core::Pointer<Zemira::GameObject> copy = static_cast<Zemira::GameObject*>(source->Clone());
    EXPECT_EQ(copy->GetID(), next);
    EXPECT_NE(copy->GetID(), source->GetID());
    EXPECT_EQ(Zemira::GameObject::GetIdCounter(), next + 1);
    EXPECT_EQ(copy->GetName(), "template");
    EXPECT_EQ(copy->GetPosition(), source->GetPosition());
    EXPECT_EQ(copy->GetCenter(), source->GetCenter());
    EXPECT_EQ(copy->GetRotationAngle(), 30.0f);
    float sx = 0, sy = 0;
    copy->GetScale(sx, sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 3.0f);
    EXPECT_EQ(copy->GetLifeTime(), 5.0f);
    EXPECT_EQ(copy->GetZOrder(), 9.0f);
    EXPECT_EQ(copy->GetModulationB(), 0.3f);
    EXPECT_EQ(copy->GetOpacity(), 0.5f);
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_NE(copy->GetSceneNode(), source->GetSceneNode());
    EXPECT_EQ(copy->GetLayer(), nullptr);
    EXPECT_TRUE(copy->GetMounts().empty());
    EXPECT_EQ(copy->GetNetworkTypeName(), "0");

    // A copy of a destroyed object is destroyed and detached from the start.
    source->Detach();
    Core::Pointer<Zemira::GameObject> lateCopy = static_cast<Zemira::GameObject*>(source->Clone());
    EXPECT_TRUE(lateCopy->IsDestroyed());
    EXPECT_TRUE(lateCopy->IsDetached());

    // Ids restart on request.
    Zemira::GameObject::ResetIdCounter();
    EXPECT_EQ(Zemira::GameObject().GetID(), 0u);
}

TEST(GameObjectLifeTest, DestroyAsksOnceAndWithoutALayerOnlyMarks)
{
    Core::Pointer<Zemira::Layer> layer = new Zemira::Layer(0.0f);
    Core::Pointer<Zemira::GameObject> loose = new Zemira::GameObject();
    loose->Destroy();
    EXPECT_TRUE(loose->IsDestroyRequested());
    EXPECT_FALSE(loose->IsDestroyed());

    Core::Pointer<Zemira::GameObject> member = new Zemira::GameObject();
    layer->AddGameObject(member.Get());
    layer->Update(0.1f);
    member->Destroy();
    member->Destroy();
    EXPECT_EQ(layer->GetPendingRemovalCount(), 1u);
}

TEST(GameObjectLifeTest, WithoutEnginesTheViewAndThePhysicsAnswerNothing)
{
    Zemira::GameObject object;
    const Zemira::CollisionData view = object.GetCollisionData();
    EXPECT_TRUE(view.IsNull());
    EXPECT_EQ(view.GetNumberOfCollidedSprites(true), 0);
    EXPECT_EQ(view.GetCollidedSprite(0, true), nullptr);
    EXPECT_FALSE(view.IsCollidedWithSprite("any", false));
    EXPECT_FALSE(object.ObjectInCollision());
    EXPECT_EQ(object.GetCollisionObject(), nullptr);
    Math::Vector2D velocity(1, 1);
    EXPECT_FALSE(object.GetVelocity(velocity));
    EXPECT_FALSE(object.SetSpeed(3));
    EXPECT_FALSE(object.AddPhysicalProperties(Physics2D::MassProperties(1, 1, {}), 0));
    EXPECT_FALSE(object.IsRemoteCopy());
    EXPECT_FALSE(object.ChangeNetworkOwner());
    object.SetNetworkId(new Zemira::NetObjectID(4, 9));
    EXPECT_TRUE(object.ChangeNetworkOwner());
    EXPECT_EQ(object.GetNetworkId()->GetOwnerID(), 0u) << "no session: no local player";
    EXPECT_EQ(object.GetNetworkId()->GetObjectID(), 9u);
}

// Collision results filled by hand, for the queries that read the whole
// lists and for the tile-map filters.
class CollisionViewTest : public ::testing::Test
{
protected:
    Collision2D::CollisionResults results;
    Zemira::CollisionData view{&results, nullptr};
};

TEST_F(CollisionViewTest, OwnShapeQueriesReadTheFirstPointsOfEveryRecord)
{
    // A static-segment record with two points: own segment ids 4 and 5.
    Collision2D::LNS_C& wall = results.lineSegments[0];
    wall.userId = 70;
    wall.numberOfIntersectedPoints = 2;
    wall.myLineSegmentUserId[0] = 4;
    wall.myLineSegmentUserId[1] = 5;
    wall.myLineSegmentUserId[2] = 6; // past the point count: not counted
    results.currentLineSegmentsNumber = 1;
    // A circle record past the current count still counts (the engine marks
    // stale ids so that they match no shape).
    Collision2D::CIR_C& pillar = results.circles[2];
    pillar.userId = 80;
    pillar.numberOfIntersectedPoints = 1;
    pillar.myCircleUserId[0] = 9;
    // Inside a dynamic-geometry result only the first point's id counts.
    Collision2D::LNS_C& inner = results.dynamicGeometries[0].lineSegments[0];
    inner.userId = 90;
    inner.numberOfIntersectedPoints = 2;
    inner.myLineSegmentUserId[0] = 11;
    inner.myLineSegmentUserId[1] = 12;
    results.dynamicGeometries[0].currentLineSegmentsNumber = 1;
    results.currentDynamicGeometriesNumber = 1;

    struct Case
    {
        bool segment;
        int32_t own;
        int64_t other; // -1: any
        bool expected;
    };
    const Case cases[] = {
        {true, 4, -1, true},  {true, 5, -1, true},   {true, 6, -1, false}, {true, 5, 70, true},
        {true, 5, 71, false}, {false, 9, -1, true},  {false, 9, 80, true}, {false, 4, -1, false},
        {true, 11, -1, true}, {true, 12, -1, false}, {true, 11, 90, true},
    };
    for (const Case& c : cases)
    {
        bool answer = false;
        if (c.segment)
            answer = c.other < 0 ? view.IsMyLineSegmentCollided(c.own)
                                 : view.IsMyLineSegmentCollided(c.own, static_cast<uint32_t>(c.other));
        else
            answer = c.other < 0 ? view.IsMyCircleCollided(c.own)
                                 : view.IsMyCircleCollided(c.own, static_cast<uint32_t>(c.other));
        EXPECT_EQ(answer, c.expected) << (c.segment ? "segment " : "circle ") << c.own << " vs " << c.other;
    }
    EXPECT_TRUE(view.IsCollidedWithSpriteLineSegment(90));
    EXPECT_FALSE(view.IsCollidedWithSpriteLineSegment(70));
    EXPECT_EQ(view.GetCollidedLineSegmentData(0), &wall);
    EXPECT_EQ(view.GetCollidedLineSegmentData(1), nullptr);
    EXPECT_EQ(view.GetCollidedCircleData(2), nullptr) << "past the current count";
}

TEST_F(CollisionViewTest, TileMapFiltersMatchEveryActiveFilterFromTheStartEntry)
{
    Collision2D::TMAP_C& map = results.tileMaps[0];
    results.currentTileMapsNumber = 1;
    const Collision2D::TMAP_DATA_BASE entries[] = {
        {1, 2, 3, 1, 0}, {1, 4, 3, 2, 1}, {7, 2, 5, 1, 1}, {1, 2, 3, 4, 2}, {200, 9, 9, 9, 9},
    };
    for (size_t i = 0; i < 5; ++i)
    {
        static_cast<Collision2D::TMAP_DATA_BASE&>(map.newEntries[i]) = entries[i];
        map.staticEntries[i] = entries[i];
    }
    map.currentNewIdsNumber = 5;
    map.currentStaticIdsNumber = 4; // the last static entry is stale

    using Indices = std::vector<uint8_t>;
    Indices found;
    EXPECT_TRUE(view.GetTileMapNewEntries_UsingHotSpot(0, 0, 255, -1, -1, 0, -1, found));
    EXPECT_EQ(found, (Indices{0, 1, 2, 3, 4})) << "no filter active";
    EXPECT_TRUE(view.GetTileMapNewEntries_UsingHotSpot(0, 2, 255, -1, -1, 0, -1, found));
    EXPECT_EQ(found, (Indices{2, 3, 4})) << "from the start entry";
    EXPECT_TRUE(view.GetTileMapNewEntries_UsingBoundingRectangle(0, 0, 1, 2, -1, 0, found));
    EXPECT_EQ(found, (Indices{0, 3})) << "tile 1 in column 2";
    EXPECT_TRUE(view.GetTileMapNewEntries_UsingBoundingRectangle(0, 0, 255, -1, 3, 2, found));
    EXPECT_EQ(found, (Indices{1})) << "row 3, side 2";
    EXPECT_TRUE(view.GetTileMapNewEntries_UsingHotSpot(0, 0, 255, -1, -1, 0, 1, found));
    EXPECT_EQ(found, (Indices{1, 2})) << "hot spot 1";
    EXPECT_TRUE(view.GetTileMapStaticEntries_UsingHotSpot(0, 0, 255, -1, -1, -1, found));
    EXPECT_EQ(found, (Indices{0, 1, 2, 3})) << "static entries up to their count";
    EXPECT_TRUE(view.GetTileMapStaticEntries_UsingBoundingRectangle(0, 0, 1, -1, -1, 4, found));
    EXPECT_EQ(found, (Indices{3}));
    EXPECT_FALSE(view.GetTileMapStaticEntries_UsingBoundingRectangle(0, 0, 200, -1, -1, 0, found));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(view.GetTileMapNewEntries_UsingHotSpot(1, 0, 255, -1, -1, 0, -1, found)) << "no such result";
}
} // namespace
