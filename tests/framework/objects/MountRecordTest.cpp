// Mount links read from files: what Mount could never make is refused, what
// it made comes back.
#include <gtest/gtest.h>

#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_GameObject.h"
#include "tests/framework/support/ObjectStreams.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Test::ByteFixture;

const char* const kObject = "Zemira::GameObject";

// A game object's save record at the origin, without layer, name or script,
// carrying the given mounts and riding on the given support (references as
// the fixture writes them: the record follows the first one of an object).
ByteFixture ObjectRecord(uint32_t mountCount, const ByteFixture& mounts, const ByteFixture& support)
{
    ByteFixture f;
    f.Floats({0, 0, 0, 0, 0}).U32(mountCount).Then(mounts).Then(support); // position, centre, angle
    f.Null().Str("");                                                     // layer, name
    f.Floats({1, 1, 1, 1, 1, 1, 1}).U8(1);                                // scale, opacity, colour, visible
    f.Floats({0, 0, 0}).U32(0).U32(0).U32(0);                             // life, age, z; id, handle, body
    f.U8(0).U8(0).U8(1).U8(0);                                            // the four life flags
    f.U8(0).Str("").U8(0).U8(0);                                          // no script
    return f;
}

ByteFixture Ref(uint32_t id)
{
    return ByteFixture().Ref(kObject, id);
}

// A record whose mount list names the object itself, one whose support is
// the object itself, and two objects each carrying the other: moving any of
// them would move it again without end.
TEST(MountRecordTest, LinksThatLeadBackToTheObjectAreRefused)
{
    struct Case
    {
        const char* what;
        ByteFixture stream;
    };
    const Case cases[] = {
        {"mounted on itself", Ref(1).Then(ObjectRecord(1, Ref(1), ByteFixture().Null()))},
        {"its own support", Ref(1).Then(ObjectRecord(0, ByteFixture(), Ref(1)))},
        {"two carrying each other",
         Ref(1).Then(ObjectRecord(1, Ref(2).Then(ObjectRecord(1, Ref(1), Ref(1))), Ref(2)))},
        {"a circle of three",
         Ref(1).Then(ObjectRecord(
             1, Ref(2).Then(ObjectRecord(1, Ref(3).Then(ObjectRecord(1, Ref(1), Ref(2))), Ref(1))), Ref(3)))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool failed = false;
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(c.stream.data, &failed), nullptr);
        EXPECT_TRUE(failed);
    }
}

// A level whose objects carry one another loads with its links; one that
// carries an object of another level, or whose link only one side names,
// is refused whole.
TEST(MountRecordTest, ALevelKeepsItsOwnLinksAndRefusesLinksLeavingIt)
{
    auto makeLevel = [](const char* name, Zemira::GameObject*& first, Zemira::GameObject*& second)
    {
        Core::Pointer<Zemira::Level> level = new Zemira::Level();
        level->SetName(name);
        auto* layer = new Zemira::Layer();
        level->AddLayer(layer);
        first = new Zemira::GameObject();
        first->SetName("first");
        second = new Zemira::GameObject();
        second->SetName("second");
        layer->AddGameObject(first);
        layer->AddGameObject(second);
        layer->Update(0.0f);
        return level;
    };

    Zemira::GameObject *car = nullptr, *rider = nullptr;
    Core::Pointer<Zemira::Level> own = makeLevel("own", car, rider);
    car->Mount(rider);
    car->SetPosition(Math::Point2D(5, 0));
    bool failed = true;
    Core::Pointer<Zemira::Level> loaded =
        FrameworkTest::ReadObjectBytes<Zemira::Level>(FrameworkTest::WriteObjectBytes(own.Get()), &failed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(failed);
    std::vector<Zemira::GameObject*> cars, riders;
    loaded->GetGameObjectsByName("first", cars);
    loaded->GetGameObjectsByName("second", riders);
    ASSERT_EQ(cars.size(), 1u);
    ASSERT_EQ(riders.size(), 1u);
    ASSERT_EQ(cars[0]->GetMounts(), std::vector<Zemira::GameObject*>{riders[0]});
    EXPECT_EQ(riders[0]->GetMountSupport(), cars[0]);
    cars[0]->SetPosition(Math::Point2D(8, 1));
    EXPECT_EQ(riders[0]->GetPosition(), Math::Point2D(8, 1));
    loaded = nullptr;

    // A rider of another level.
    Zemira::GameObject *stranger = nullptr, *unused = nullptr;
    Core::Pointer<Zemira::Level> other = makeLevel("other", stranger, unused);
    car->UnMount(rider);
    car->Mount(stranger);
    const FrameworkTest::Bytes leaving = FrameworkTest::WriteObjectBytes(own.Get());
    EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::Level>(leaving, &failed), nullptr);
    EXPECT_TRUE(failed);

    // Mounted twice, unmounted once: the support still lists the rider, which
    // no longer names it.
    car->UnMount(stranger);
    car->Mount(rider);
    car->Mount(rider);
    car->UnMount(rider);
    ASSERT_EQ(car->GetMounts().size(), 1u);
    ASSERT_EQ(rider->GetMountSupport(), nullptr);
    const FrameworkTest::Bytes oneSided = FrameworkTest::WriteObjectBytes(own.Get());
    EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::Level>(oneSided, &failed), nullptr);
    EXPECT_TRUE(failed);
    car->UnMount(rider);
}
} // namespace
