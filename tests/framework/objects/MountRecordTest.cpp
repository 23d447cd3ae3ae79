// Mount links read from files: what Mount could never make is refused, what
// it made comes back.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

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
// The collision handle and body id are numbers of the engines in use. An
// object that detached has ended; `ended` alone says the one without the
// other.
ByteFixture ObjectRecord(uint32_t mountCount, const ByteFixture& mounts, const ByteFixture& support,
                         bool detached = false, uint32_t handle = 0, uint32_t body = 0,
                         std::optional<bool> ended = std::nullopt)
{
    ByteFixture f;
    f.Floats({0, 0, 0, 0, 0}).U32(mountCount).Then(mounts).Then(support); // position, centre, angle
    f.Null().Str("");                                                     // layer, name
    f.Floats({1, 1, 1, 1, 1, 1, 1}).U8(1);                                // scale, opacity, colour, visible
    f.Floats({0, 0, 0}).U32(0).U32(handle).U32(body);                     // life, age, z; id, handle, body
    f.U8(ended.value_or(detached)).U8(0).U8(1).U8(detached);              // the four life flags
    f.U8(0).Str("").U8(0).U8(0);                                          // no script
    return f;
}

ByteFixture Ref(uint32_t id)
{
    return ByteFixture().Ref(kObject, id);
}

// What a read kept: the stream's first object and the objects its links
// name, each held past the load's end when asked (as a layer or a script's
// list would hold it), and whether the stream failed.
struct KeptRead
{
    Core::Pointer<Zemira::GameObject> first;
    std::vector<Core::Pointer<Zemira::GameObject>> linked;
    bool failed = true;
};

// Reads the stream's first object in one load; the reader takes its own
// hold on the first object and on those its links name as the load goes on,
// so a link is not refused only for naming an object nothing but the load
// holds.
KeptRead ReadKeeping(const ByteFixture& stream, bool keepFirst = true, bool keepLinked = true)
{
    KeptRead kept;
    Core::MemoryFile file(stream.data.data(), static_cast<uint32_t>(stream.data.size()));
    {
        Core::File::LoadScope scope(file);
        Zemira::GameObject* first = file.ReadObjectAs<Zemira::GameObject>();
        if (first && keepFirst)
            kept.first = first;
        if (first && keepLinked)
        {
            for (Zemira::GameObject* mounted : first->GetMounts())
                kept.linked.emplace_back(mounted);
            if (first->GetMountSupport())
                kept.linked.emplace_back(first->GetMountSupport());
        }
    }
    kept.failed = file.HasFailed();
    return kept;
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

// A rider and its support, the reader keeping one of them: the other would
// stay behind, held by nothing but the link, once the load ends; the record
// is refused. Kept both, it loads.
TEST(MountRecordTest, AKeptObjectLinkedToOneNothingKeepsIsRefused)
{
    // The rider (1) rides on its support (2), which lists it.
    const ByteFixture rider = Ref(1).Then(
        ObjectRecord(0, ByteFixture(), Ref(2).Then(ObjectRecord(1, Ref(1), ByteFixture().Null()))));
    const struct
    {
        const char* what;
        bool keepRider;
        bool keepSupport;
        bool loads;
    } cases[] = {
        {"the rider kept", true, false, false},
        {"the support kept", false, true, false},
        {"both kept", true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const KeptRead read = ReadKeeping(rider, c.keepRider, c.keepSupport);
        EXPECT_EQ(read.failed, !c.loads);
        if (c.loads)
        {
            ASSERT_EQ(read.linked.size(), 1u);
            EXPECT_EQ(read.first->GetMountSupport(), read.linked[0].Get());
            EXPECT_EQ(read.linked[0]->GetMounts(), std::vector<Zemira::GameObject*>{read.first.Get()});
        }
    }
}

// Each record read by itself: the later one names a link to the object of
// the earlier one (riding on it, or carrying it), which that object's record
// does not name. The earlier object is no object of the later load: the
// link is not completed on its side (as one a writer left to the later
// record is), and the later record is refused.
TEST(MountRecordTest, ALinkToAnObjectOfAnEarlierReadIsRefusedNotCompleted)
{
    const ByteFixture earlier = Ref(1).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null()));
    struct Case
    {
        const char* what;
        ByteFixture later;
    };
    const Case cases[] = {
        {"riding on it", Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1)))},
        {"carrying it", Ref(2).Then(ObjectRecord(1, Ref(1), ByteFixture().Null()))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ByteFixture stream = ByteFixture(earlier).Then(c.later);
        Core::MemoryFile file(stream.data.data(), static_cast<uint32_t>(stream.data.size()));
        const Core::Pointer<Zemira::GameObject> first = file.ReadObjectAs<Zemira::GameObject>();
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(file.HasFailed());
        const Core::Pointer<Zemira::GameObject> second = file.ReadObjectAs<Zemira::GameObject>();
        EXPECT_EQ(second, nullptr);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_TRUE(first->GetMounts().empty());
        EXPECT_EQ(first->GetMountSupport(), nullptr);
    }
}

// Records that Mount and Detach could never make, whose objects the reader
// keeps, so that nothing but what they say refuses them: an object that
// ended (it let go of its links and its engine parts when it left the
// world, and never lets go of any again) with a rider that names it back,
// with a support that lists it, with a collision object or with a body;
// one that says it ended but never detached (it would leave its layer at a
// load with its parts still in the engines), and one that detached but says
// it never ended.
TEST(MountRecordTest, AnEndedObjectsRecordNamingLinksOrEnginePartsIsRefused)
{
    struct Case
    {
        const char* what;
        ByteFixture stream;
    };
    const Case cases[] = {
        {"carrying a rider", Ref(1).Then(ObjectRecord(1, Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1))),
                                                      ByteFixture().Null(), true))},
        {"riding on a support",
         Ref(1).Then(ObjectRecord(0, ByteFixture(),
                                  Ref(2).Then(ObjectRecord(1, Ref(1), ByteFixture().Null())), true))},
        {"with a collision object",
         Ref(1).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null(), true, 5))},
        {"with a body", Ref(1).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null(), true, 0, 3))},
        {"ended with its parts, never detached",
         Ref(1).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null(), false, 5, 3, true))},
        {"ended without parts, never detached",
         Ref(1).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null(), false, 0, 0, true))},
        {"detached, never ended",
         Ref(1).Then(ObjectRecord(0, ByteFixture(), ByteFixture().Null(), true, 0, 0, false))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ReadKeeping(c.stream).failed);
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

// An object added to a layer this frame waits to join it until the layer's
// next update, and the level keeps it meanwhile: a link between it and an
// object of the layer is the level's own, and the level loads with it.
TEST(MountRecordTest, ALevelKeepsLinksToAnObjectWaitingToJoinItsLayer)
{
    Core::Pointer<Zemira::Level> level = new Zemira::Level();
    auto* layer = new Zemira::Layer();
    level->AddLayer(layer);
    auto* car = new Zemira::GameObject();
    car->SetName("car");
    layer->AddGameObject(car);
    layer->Update(0.0f);
    auto* rider = new Zemira::GameObject();
    rider->SetName("rider");
    layer->AddGameObject(rider);
    ASSERT_EQ(layer->GetPendingAdds().size(), 1u);
    ASSERT_TRUE(car->Mount(rider));

    bool failed = true;
    Core::Pointer<Zemira::Level> loaded =
        FrameworkTest::ReadObjectBytes<Zemira::Level>(FrameworkTest::WriteObjectBytes(level.Get()), &failed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(failed);
    std::vector<Zemira::GameObject*> cars;
    loaded->GetGameObjectsByName("car", cars);
    ASSERT_EQ(cars.size(), 1u);
    const Zemira::Layer::ObjectList& waiting = loaded->GetLayer(0u)->GetPendingAdds();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(cars[0]->GetMounts(), std::vector<Zemira::GameObject*>{waiting[0].Get()});
    EXPECT_EQ(waiting[0]->GetMountSupport(), cars[0]);
}

// A support lists a rider once (Mount never lists it twice): a record whose
// mount list names a rider twice is refused, even when the rider names the
// support back; listed once, it loads. The reader keeps both before the read
// ends (a link to an object nothing but the read holds is refused anyway).
TEST(MountRecordTest, ARiderListedTwiceIsRefused)
{
    const ByteFixture rider = Ref(2).Then(ObjectRecord(0, ByteFixture(), Ref(1)));
    EXPECT_TRUE(
        ReadKeeping(Ref(1).Then(ObjectRecord(2, ByteFixture(rider).Then(Ref(2)), ByteFixture().Null())))
            .failed);

    const KeptRead once = ReadKeeping(Ref(1).Then(ObjectRecord(1, rider, ByteFixture().Null())));
    EXPECT_FALSE(once.failed);
    ASSERT_NE(once.first, nullptr);
    ASSERT_EQ(once.linked.size(), 1u);
    EXPECT_EQ(once.first->GetMounts(), std::vector<Zemira::GameObject*>{once.linked[0].Get()});
    EXPECT_EQ(once.linked[0]->GetMountSupport(), once.first.Get());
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
