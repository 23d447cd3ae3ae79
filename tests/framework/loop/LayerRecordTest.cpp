// A layer's record files its objects by name, and the objects' own records
// say which names they bear: a loaded layer files each object once, under
// the name it bears, whatever its record's index says (the engine writes no
// other index), and holds no name that no object bears.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/ObjectStreams.h"
#include "tests/support/ByteFixture.h"

namespace LayerRecordTestLocal
{
using FrameworkTest::NamesFiling;
using Test::ByteFixture;

const char* const kObject = "Zemira::GameObject";
const char* const kLayer = "Zemira::Layer";

// The names the layer's index holds, in order.
std::vector<std::string> IndexNames(const Zemira::Layer& layer)
{
    std::vector<std::string> names;
    for (const auto& [name, list] : layer.GetObjectsByName())
        names.push_back(name.ToStdString());
    return names;
}

// The live object of the layer that bears the name, found through its id
// map (not through the index under test).
Zemira::GameObject* LiveObjectNamed(const Zemira::Layer& layer, const char* name)
{
    for (const auto& [id, object] : layer.GetObjectsById())
    {
        if (object->GetName() == name)
            return object.Get();
    }
    return nullptr;
}

// A game object's save record in the given layer, without mounts or script;
// an ended one says its object had left the world.
ByteFixture ObjectRecord(const char* name, uint32_t id, const ByteFixture& layer, bool ended = false)
{
    ByteFixture f;
    f.Floats({0, 0, 0, 0, 0}).U32(0).Null().Then(layer).Str(name); // pose, no mounts, no support
    f.Floats({1, 1, 1, 1, 1, 1, 1}).U8(1);                         // scale, opacity, colour, visible
    f.Floats({0, 0, 0}).U32(id).U32(0).U32(0);                     // life, age, z; id, handle, body
    f.U8(ended).U8(0).U8(1).U8(ended);                             // the four life flags
    f.U8(0).Str("").U8(0).U8(0);                                   // no script
    return f;
}

// A level of two layers. `door` (named "door") lives in layer 1; with
// `carried`, an object of layer 0 carries it, so the door's own record is
// read (as a mount) before its layer's, and its layer's record is read
// inside it, before the door's name.
Core::Pointer<Zemira::Level> DoorLevel(bool carried)
{
    Core::Pointer<Zemira::Level> level = new Zemira::Level();
    for (int i = 0; i < 2; ++i)
        level->AddLayer(new Zemira::Layer());
    auto* car = new Zemira::GameObject();
    car->SetName("car");
    auto* door = new Zemira::GameObject();
    door->SetName("door");
    level->GetLayer(0u)->AddGameObject(car);
    level->GetLayer(1u)->AddGameObject(door);
    for (int i = 0; i < 2; ++i)
        level->GetLayer(static_cast<uint32_t>(i))->Update(0.0f);
    if (carried)
        car->Mount(door);
    return level;
}

// The filing of every layer of the level: per layer, each name with the ids
// of the objects filed under it, in filing order.
using Filing = std::vector<std::pair<std::string, std::vector<uint32_t>>>;
std::vector<Filing> LevelFiling(const Zemira::Level& level)
{
    std::vector<Filing> layers;
    for (uint32_t i = 0; i < level.GetLayersCount(); ++i)
    {
        Filing filing;
        for (const auto& [name, list] : level.GetLayer(i)->GetObjectsByName())
        {
            std::vector<uint32_t> ids;
            for (const Core::Pointer<Zemira::GameObject>& object : list)
                ids.push_back(object->GetID());
            filing.emplace_back(name.ToStdString(), ids);
        }
        layers.push_back(filing);
    }
    return layers;
}

// A layer holds a template "bullet", filed first, and copies of it; an
// object of another layer carries the template or rides on it, so the
// template's own record is read before its layer's, and its layer's inside
// it, before the template's name. A load keeps the filing order: the first
// "bullet" found is the template, as before.
TEST(LayerRecordTest, ALoadedLevelKeepsTheFilingOrderOfEachName)
{
    enum class Link
    {
        None,
        CarriesTheTemplate,
        RidesOnTheTemplate
    };
    for (const Link link : {Link::None, Link::CarriesTheTemplate, Link::RidesOnTheTemplate})
    {
        SCOPED_TRACE(static_cast<int>(link));
        Core::Pointer<Zemira::Level> level = new Zemira::Level();
        for (int i = 0; i < 2; ++i)
            level->AddLayer(new Zemira::Layer());
        auto* car = new Zemira::GameObject();
        car->SetName("car");
        level->GetLayer(0u)->AddGameObject(car);
        auto* bullet = new Zemira::GameObject();
        bullet->SetName("bullet");
        level->GetLayer(1u)->AddGameObject(bullet);
        for (const char* name : {"shell", "bullet", "bullet"})
        {
            auto* copy = static_cast<Zemira::GameObject*>(bullet->Clone());
            copy->SetName(name);
            level->GetLayer(1u)->AddGameObject(copy);
        }
        for (int i = 0; i < 2; ++i)
            level->GetLayer(static_cast<uint32_t>(i))->Update(0.0f);
        if (link == Link::CarriesTheTemplate)
            car->Mount(bullet);
        if (link == Link::RidesOnTheTemplate)
            bullet->Mount(car);
        const std::vector<Filing> before = LevelFiling(*level);
        ASSERT_EQ(before[1][0].second.front(), bullet->GetID());

        bool failed = true;
        Core::Pointer<Zemira::Level> loaded = FrameworkTest::ReadObjectBytes<Zemira::Level>(
            FrameworkTest::WriteObjectBytes(level.Get()), &failed);
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(failed);
        EXPECT_EQ(LevelFiling(*loaded), before);
        std::vector<Zemira::GameObject*> found;
        loaded->GetGameObjectsByName("bullet", found);
        ASSERT_EQ(found.size(), 3u);
        EXPECT_EQ(found[0]->GetID(), bullet->GetID()) << "the template is found first";
    }
}

// A record whose index files the door under "gate" (the first "door" of the
// bytes is its key in the index: the index comes before the object's own
// record, and before its name where the record is read inside it) loads
// with the door filed under "door" only. Renamed, it is filed under its new
// name only; removed, nothing holds it.
TEST(LayerRecordTest, ALoadedLayerFilesEachObjectUnderTheNameItBears)
{
    for (const bool carried : {false, true})
    {
        SCOPED_TRACE(carried ? "the door's record read first" : "the layer's record read first");
        FrameworkTest::Bytes bytes = FrameworkTest::WriteObjectBytes(DoorLevel(carried).Get());
        const std::string name = "door";
        auto key = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(key, bytes.end());
        const std::string other = "gate";
        std::copy(other.begin(), other.end(), key);

        bool failed = true;
        Core::Pointer<Zemira::Level> level = FrameworkTest::ReadObjectBytes<Zemira::Level>(bytes, &failed);
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(failed);
        Zemira::Layer& layer = *level->GetLayer(1u);
        Core::Pointer<Zemira::GameObject> door = LiveObjectNamed(layer, "door");
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(NamesFiling(layer, door.Get()), std::vector<std::string>{"door"});
        EXPECT_EQ(layer.FindGameObjectsByName("gate"), nullptr);

        door->SetName("hall");
        EXPECT_EQ(NamesFiling(layer, door.Get()), std::vector<std::string>{"hall"});
        std::vector<Zemira::GameObject*> found;
        level->GetGameObjectsByName("hall", found);
        EXPECT_EQ(found, std::vector<Zemira::GameObject*>{door.Get()});
        EXPECT_EQ(IndexNames(layer), std::vector<std::string>{"hall"});

        door->Destroy();
        layer.Update(0.0f);
        EXPECT_TRUE(door->IsDestroyed());
        EXPECT_TRUE(IndexNames(layer).empty());
        EXPECT_EQ(door->GetReferenceCount(), 1) << "held by this test alone";
    }
}

// An index with an empty entry, an object filed twice under its name and
// once under another, and an object whose removal is queued: the layer loads,
// files the first object once, under its name, and the other not at all.
TEST(LayerRecordTest, ALoadedIndexDropsEmptyNamesAndFilesEachObjectOnce)
{
    const ByteFixture layerRef = ByteFixture().Ref(kLayer, 1);
    const ByteFixture door = ByteFixture().Ref(kObject, 2);
    const ByteFixture gone = ByteFixture().Ref(kObject, 3);
    ByteFixture f;
    f.Then(layerRef).Str("layer").Floats({0, 1, 1, 0}).U32(0).U8(0).U8(0); // name, z, scale, rotation, flags
    f.U32(4);                                                              // four names:
    f.Str("").U32(0);                                                      // none filed
    f.Str("door").U32(2).Then(door).Then(ObjectRecord("door", 7, layerRef)).Then(door);
    f.Str("gate").U32(1).Then(door);
    f.Str("gone").U32(1).Then(gone).Then(ObjectRecord("gone", 8, layerRef));
    f.U32(2).U32(7).Then(door).U32(8).Then(gone);                  // ids
    f.U32(0).U32(1).Then(gone).U8(0).U8(0);                        // no adds, gone's removal; display flags
    f.Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).I32(0).I32(0).I32(0); // colours, grid

    bool failed = true;
    Core::Pointer<Zemira::Layer> layer = FrameworkTest::ReadObjectBytes<Zemira::Layer>(f.data, &failed);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(IndexNames(*layer), std::vector<std::string>{"door"});
    ASSERT_NE(layer->FindGameObjectsByName("door"), nullptr);
    EXPECT_EQ(layer->FindGameObjectsByName("door")->size(), 1u);
    EXPECT_EQ(layer->FindGameObjectsByName("gone"), nullptr);
    EXPECT_EQ(layer->GetPendingRemovalCount(), 1u);

    // Saved again, the index holds one name with one object.
    const FrameworkTest::Bytes saved = FrameworkTest::WriteObjectBytes(layer.Get());
    Core::Pointer<Zemira::Layer> again = FrameworkTest::ReadObjectBytes<Zemira::Layer>(saved, &failed);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(IndexNames(*again), std::vector<std::string>{"door"});
    layer->Update(0.0f);
    EXPECT_EQ(layer->GetGameObjectCount(), 1u);
}
} // namespace LayerRecordTestLocal

namespace LayerRecordTestLocal
{
// A game object that counts the objects of its class alive, so that a test
// sees which of a record's objects were freed.
class CountedObject : public Zemira::GameObject
{
public:
    CountedObject() { ++alive; }
    ~CountedObject() override { --alive; }
    const char* GetClassName() const override { return kCounted; }

    static constexpr const char* kCounted = "LayerRecordTest::CountedObject";
    static inline int alive = 0;
};

// A hand-written layer record over four counted objects (0 and 1 named "a",
// 2 "b", 3 "c"; ids 10 to 13): its index, its id map (object and the id it
// is listed under), its adds and its removals, by object number.
struct LayerLists
{
    std::vector<std::pair<std::string, std::vector<int>>> index;
    std::vector<std::pair<int, uint32_t>> ids;
    std::vector<int> adds;
    std::vector<int> removals;
    // Objects whose records say they had ended.
    std::vector<int> ended = {};
};

const char* const kListedNames[] = {"a", "a", "b", "c"};

// How a record reaches its layer: as an object reference, which makes the
// layer (the objects' records name it by its place), or read straight into
// a live layer, which has no place in the stream (the objects' records name
// no layer).
enum class Read
{
    AsAReference,
    IntoALiveLayer,
};

FrameworkTest::Bytes LayerRecord(const LayerLists& lists, Read read = Read::AsAReference)
{
    const ByteFixture layerRef = ByteFixture().Ref(kLayer, 1);
    const ByteFixture objectsLayer = read == Read::AsAReference ? layerRef : ByteFixture().Null();
    bool written[4] = {};
    ByteFixture f;
    // The object's reference, and its record at its first.
    auto object = [&](int i)
    {
        f.Ref(CountedObject::kCounted, static_cast<uint32_t>(2 + i));
        if (!written[i])
            f.Then(ObjectRecord(kListedNames[i], static_cast<uint32_t>(10 + i), objectsLayer,
                                std::find(lists.ended.begin(), lists.ended.end(), i) != lists.ended.end()));
        written[i] = true;
    };
    auto list = [&](const std::vector<int>& objects)
    {
        f.U32(static_cast<uint32_t>(objects.size()));
        for (int i : objects)
            object(i);
    };
    if (read == Read::AsAReference)
        f.Then(layerRef);
    f.Str("layer").Floats({0, 1, 1, 0}).U32(0).U8(0).U8(0); // name, z, scale, rotation, flags
    f.U32(static_cast<uint32_t>(lists.index.size()));
    for (const auto& [name, objects] : lists.index)
    {
        f.Str(name);
        list(objects);
    }
    f.U32(static_cast<uint32_t>(lists.ids.size()));
    for (const auto& [i, id] : lists.ids)
    {
        f.U32(id);
        object(i);
    }
    list(lists.adds);
    list(lists.removals);
    f.U8(0).U8(0).Floats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).I32(0).I32(0).I32(0); // flags, colours, grid
    return f.data;
}

// The layer the record is read into, either way; null when the stream
// failed (`failed` says so).
Core::Pointer<Zemira::Layer> ReadLayer(const LayerLists& lists, Read read, bool& failed)
{
    const FrameworkTest::Bytes bytes = LayerRecord(lists, read);
    if (read == Read::AsAReference)
        return FrameworkTest::ReadObjectBytes<Zemira::Layer>(bytes, &failed);
    Core::Pointer<Zemira::Layer> layer = new Zemira::Layer();
    Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    layer->Load(file);
    failed = file.HasFailed();
    // A refused record leaves the live layer as it was: empty.
    EXPECT_TRUE(!failed || (layer->GetObjectsById().empty() && layer->GetObjectsByName().empty() &&
                            layer->GetPendingAdds().empty() && layer->GetPendingRemovals().empty()));
    return failed ? nullptr : layer;
}

// The layer's filing: each name with the ids filed under it, in order.
Filing LayerFiling(const Zemira::Layer& layer)
{
    Filing filing;
    for (const auto& [name, list] : layer.GetObjectsByName())
    {
        std::vector<uint32_t> ids;
        for (const Core::Pointer<Zemira::GameObject>& object : list)
            ids.push_back(object->GetID());
        filing.emplace_back(name.ToStdString(), ids);
    }
    return filing;
}

// After a layer's record is read, the layer files exactly what it holds
// (the id map and the adds, less the removals), each object once, under the
// name it bears, in the order the record files them (those it leaves out
// after the rest, in the order the layer holds them); renamed, each is filed
// under its new name alone. An object listed under two ids would be ended
// once and updated on, and one that waits to start while it runs, or waits
// twice, would start again and be drawn twice: such records are refused. The same whether the reader
// makes the layer or the record is read straight into a live one. At the
// layer's first update, what it does not hold goes: of the record's
// objects, those of its id map are all that live on.
TEST(LayerRecordTest, ALoadedLayerFilesExactlyWhatItHolds)
{
    Core::ClassRegistry::Register(CountedObject::kCounted,
                                  []() -> Core::Object* { return new (__FILE__, __LINE__) CountedObject(); });
    struct Row
    {
        const char* what;
        LayerLists lists;
        bool refused;
        Filing filed;
    };
    const std::vector<Row> rows = {
        {"as the engine writes it",
         {{{"a", {0, 1}}, {"b", {2}}}, {{0, 10}, {1, 11}, {2, 12}}, {}, {}},
         false,
         {{"a", {10, 11}}, {"b", {12}}}},
        {"the filing order of the record, not the ids'",
         {{{"a", {1, 0}}}, {{0, 10}, {1, 11}}, {}, {}},
         false,
         {{"a", {11, 10}}}},
        {"an object listed twice: its first place counts",
         {{{"a", {1, 0, 1}}}, {{0, 10}, {1, 11}}, {}, {}},
         false,
         {{"a", {11, 10}}}},
        {"an object filed under a name it does not bear: under its own, after those filed there",
         {{{"x", {0}}, {"a", {1}}}, {{0, 10}, {1, 11}}, {}, {}},
         false,
         {{"a", {11, 10}}}},
        {"objects of the id map and the adds the index leaves out",
         {{{"a", {1}}}, {{0, 10}, {1, 11}, {2, 12}}, {3}, {}},
         false,
         {{"a", {11, 10}}, {"b", {12}}, {"c", {13}}}},
        {"entries for objects the layer does not hold",
         {{{"a", {0, 1}}, {"c", {3}}, {"b", {2}}}, {{0, 10}, {1, 11}}, {}, {}},
         false,
         {{"a", {10, 11}}}},
        {"an object whose removal is queued, twice",
         {{{"a", {0, 1}}}, {{0, 10}, {1, 11}}, {}, {1, 1}},
         false,
         {{"a", {10}}}},
        {"an object of the id map and one of the adds whose records say they ended",
         {{{"a", {0, 1}}, {"c", {3}}}, {{0, 10}, {1, 11}}, {3}, {}, {1, 3}},
         false,
         {{"a", {10}}}},
        {"an object under two ids", {{{"a", {0, 1}}}, {{0, 10}, {1, 11}, {0, 14}}, {}, {}}, true, {}},
        {"an object of the id map waiting to start again",
         {{{"a", {0, 1}}}, {{0, 10}, {1, 11}}, {1}, {}},
         true,
         {}},
        {"an object waiting to start twice", {{{"a", {0, 1}}}, {{0, 10}}, {1, 1}, {}}, true, {}},
    };
    for (const Read read : {Read::AsAReference, Read::IntoALiveLayer})
    {
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.what) +
                         (read == Read::AsAReference ? ", read as a reference" : ", read into a live layer"));
            ASSERT_EQ(CountedObject::alive, 0);
            bool failed = false;
            Core::Pointer<Zemira::Layer> layer = ReadLayer(row.lists, read, failed);
            EXPECT_EQ(failed, row.refused);
            if (row.refused)
            {
                EXPECT_EQ(layer, nullptr);
                EXPECT_EQ(CountedObject::alive, 0);
                continue;
            }
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(LayerFiling(*layer), row.filed);
            // Nothing that ended is updated, drawn or started.
            for (const auto& [id, object] : layer->GetObjectsById())
                EXPECT_FALSE(object->HasLeftTheWorld()) << id;
            EXPECT_EQ(layer->GetNode()->GetChildren().size(), layer->GetObjectsById().size());

            std::vector<Core::Pointer<Zemira::GameObject>> held;
            for (const auto& [id, object] : layer->GetObjectsById())
                held.push_back(object);
            held.insert(held.end(), layer->GetPendingAdds().begin(), layer->GetPendingAdds().end());
            for (const Core::Pointer<Zemira::GameObject>& object : held)
            {
                const auto& removals = layer->GetPendingRemovals();
                const bool leaving = std::find(removals.begin(), removals.end(), object) != removals.end() ||
                                     object->HasLeftTheWorld();
                const std::string renamed = object->GetName().ToStdString() + " renamed";
                object->SetName(renamed.c_str());
                EXPECT_EQ(NamesFiling(*layer, object.Get()),
                          leaving ? std::vector<std::string>{} : std::vector<std::string>{renamed})
                    << object->GetID();
            }
            held.clear();

            layer->Update(0.0f);
            EXPECT_EQ(CountedObject::alive, static_cast<int>(layer->GetObjectsById().size()));
            layer = nullptr;
            EXPECT_EQ(CountedObject::alive, 0);
        }
    }
}
} // namespace LayerRecordTestLocal
