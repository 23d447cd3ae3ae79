// Mount links read from files: what Mount could never make is refused, what
// it made comes back.
#include <gtest/gtest.h>

#include "foundation/core/Core_MemoryFile.h"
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
ByteFixture ObjectRecord(uint32_t mountCount, const ByteFixture& mounts, const ByteFixture& support,
                         bool detached = false)
{
    ByteFixture f;
    f.Floats({0, 0, 0, 0, 0}).U32(mountCount).Then(mounts).Then(support); // position, centre, angle
    f.Null().Str("");                                                     // layer, name
    f.Floats({1, 1, 1, 1, 1, 1, 1}).U8(1);                                // scale, opacity, colour, visible
    f.Floats({0, 0, 0}).U32(0).U32(0).U32(0);                             // life, age, z; id, handle, body
    f.U8(detached).U8(0).U8(1).U8(detached);                              // the four life flags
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

// Records read whole whose links only one side names, or whose links name
// an object that left the world, are refused, wherever in the record the
// other side comes (links both sides name load: see the level below).
TEST(MountRecordTest, ALinkOnlyOneSideNamesIsRefusedOnceTheWholeLoadIsRead)
{
    const ByteFixture alone = ObjectRecord(0, ByteFixture(), ByteFixture().Null());
    const ByteFixture carriesTwo = ObjectRecord(1, Ref(2), ByteFixture().Null());
    struct Case
    {
        const char* what;
        ByteFixture stream;
    };
    const Case cases[] = {
        // An object that left the world never lets go of a link again.
        {"an ended object carrying another",
         Ref(1).Then(ObjectRecord(1, Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1))),
                                  ByteFixture().Null(), true))},
        {"an ended object riding on another",
         Ref(1).Then(ObjectRecord(1, Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1), true)),
                                  ByteFixture().Null()))},
        {"a rider its support does not list",
         Ref(1).Then(ObjectRecord(0, ByteFixture(), Ref(2).Then(alone)))},
        {"a mount riding on nothing", Ref(1).Then(ObjectRecord(1, Ref(2).Then(alone), ByteFixture().Null()))},
        {"a mount riding on another",
         Ref(1).Then(ObjectRecord(1, Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(3).Then(carriesTwo))),
                                  ByteFixture().Null()))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool failed = false;
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(c.stream.data, &failed), nullptr);
        EXPECT_TRUE(failed);
    }
}

// An object read with a rider (or a support) that nothing keeps but that
// link, no layer and no script's list: the other object would stay behind,
// held by nothing, once the load ends; the record is refused.
TEST(MountRecordTest, ALinkToAnObjectNothingKeepsIsRefused)
{
    const ByteFixture carriesOne = Ref(1).Then(
        ObjectRecord(1, Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1))), ByteFixture().Null()));
    const ByteFixture ridesOnOne = Ref(1).Then(
        ObjectRecord(0, ByteFixture(), Ref(2).Then(ObjectRecord(1, Ref(1), ByteFixture().Null()))));
    for (const ByteFixture* stream : {&carriesOne, &ridesOnOne})
    {
        bool failed = false;
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(stream->data, &failed), nullptr);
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

    // Mounted twice, unmounted once: no link is left on either side, and the
    // level loads without one (a link only one side names is refused, see
    // the object records above).
    car->UnMount(stranger);
    car->Mount(rider);
    car->Mount(rider);
    car->UnMount(rider);
    ASSERT_TRUE(car->GetMounts().empty());
    ASSERT_EQ(rider->GetMountSupport(), nullptr);
    loaded =
        FrameworkTest::ReadObjectBytes<Zemira::Level>(FrameworkTest::WriteObjectBytes(own.Get()), &failed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(failed);
    cars.clear();
    loaded->GetGameObjectsByName("first", cars);
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_TRUE(cars[0]->GetMounts().empty());
}

// A support lists a rider once (Mount never lists it twice): a record whose
// mount list names a rider twice is refused, even when the rider names the
// support back; listed once, it loads.
TEST(MountRecordTest, ARiderListedTwiceIsRefused)
{
    const ByteFixture rider = Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1)));
    bool failed = false;
    EXPECT_EQ(FrameworkTest::ReadObjectBytes<Zemira::GameObject>(
                  Ref(1).Then(ObjectRecord(2, ByteFixture(rider).Then(Ref(2)), ByteFixture().Null())).data,
                  &failed),
              nullptr);
    EXPECT_TRUE(failed);

    // Listed once; the reader keeps both before the read ends (a link to an
    // object nothing but the read holds is refused).
    const ByteFixture once = Ref(1).Then(ObjectRecord(1, rider, ByteFixture().Null()));
    Core::MemoryFile file(once.data.data(), static_cast<uint32_t>(once.data.size()));
    Core::Pointer<Zemira::GameObject> support;
    Core::Pointer<Zemira::GameObject> kept;
    {
        Core::File::LoadScope scope(file);
        support = file.ReadObjectAs<Zemira::GameObject>();
        ASSERT_NE(support, nullptr);
        ASSERT_EQ(support->GetMounts().size(), 1u);
        kept = support->GetMounts().front();
    }
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(kept->GetMountSupport(), support.Get());
}

// An object (`id`) riding on a support read inside its record (`supportId`)
// that does not list it.
ByteFixture RiderOnNewerSupport(uint32_t id, uint32_t supportId)
{
    const ByteFixture support = Ref(supportId).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null()));
    return Ref(id).Then(ObjectRecord(0, ByteFixture(), support));
}

// An object (`id`) listing a rider read inside its record (`riderId`) that
// does not name it.
ByteFixture SupportOfNewerRider(uint32_t id, uint32_t riderId)
{
    const ByteFixture rider = Ref(riderId).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null()));
    return Ref(id).Then(ObjectRecord(1, rider, ByteFixture().Null()));
}

// An object (id 1) whose record stops after its mount list.
ByteFixture CutAfterMounts(const ByteFixture& mount)
{
    return Ref(1).Floats({0, 0, 0, 0, 0}).U32(1).Then(mount);
}

// A level (id 1) whose record stops after its layer (id 2), which holds one
// object (read as `object`) and is whole.
ByteFixture CutAfterLayer(const ByteFixture& object)
{
    ByteFixture f;
    f.Ref("Zemira::Level", 1).U32(1).Ref("Zemira::Layer", 2);
    f.Str("layer").Floats({0, 1, 1, 0}).U32(0).U8(0).U8(0);        // name, z, scale, rotation, index, flags
    f.U32(0).U32(1).U32(0).Then(object);                           // no names, one id: object 0
    f.U32(0).U32(0).U8(0).U8(0);                                   // no adds or removals; display flags
    f.Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).I32(0).I32(0).I32(0); // colours, grid
    return f;
}

// Records that make objects linked by plain pointers (a rider and its
// support, a layer and what it holds), one side of the link not naming the
// other, and then fail. The failed load frees its objects newest first;
// none of them may reach one freed before it, in whatever order they go
// (the sanitised build tells).
TEST(MountRecordTest, AFailedLoadLeavesNoLinkToAnObjectItFreed)
{
    struct Case
    {
        const char* what;
        ByteFixture stream;
    };
    const Case cases[] = {
        {"a support newer than its rider", CutAfterMounts(RiderOnNewerSupport(2, 3))},
        {"a rider newer than its support", CutAfterMounts(SupportOfNewerRider(2, 3))},
        {"a layer holding a rider of a newer support", CutAfterLayer(RiderOnNewerSupport(3, 4))},
        {"a layer holding the support of a newer rider", CutAfterLayer(SupportOfNewerRider(3, 4))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        bool failed = false;
        EXPECT_EQ(FrameworkTest::ReadObjectBytes<Core::Object>(c.stream.data, &failed), nullptr);
        EXPECT_TRUE(failed);
    }
}
} // namespace
