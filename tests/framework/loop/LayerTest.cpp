#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/loop/Zemira_FindObject.h"
#include "framework/loop/Zemira_Registration.h"
#include "render/scene/Engine_SceneGraph.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using FrameworkTest::Journal;
using FrameworkTest::Only;
using FrameworkTest::ProbeObject;

namespace
{
// Layers driven by hand: a layer works without a game (it then has no
// collision layer), which keeps these tests small.
class LayerQueueTest : public ::testing::Test
{
protected:
    ProbeObject* Probe(const char* name)
    {
        auto* probe = new ProbeObject(&journal, name);
        made.push_back(probe);
        return probe;
    }

    Journal journal;
    std::vector<Core::Pointer<Zemira::GameObject>> made;
    Core::Pointer<Zemira::Layer> layer = new Zemira::Layer(0.0f);
};

TEST_F(LayerQueueTest, ObjectsAddedDuringAFrameStartAtTheNextUpdateInQueueOrder)
{
    ProbeObject* a = Probe("a");
    ProbeObject* b = Probe("b");
    ProbeObject* chained = Probe("chained");
    ProbeObject* late = Probe("late");
    // An OnStart that adds an object: that one starts in the same update.
    a->onStart = [this, chained](ProbeObject&) { layer->AddGameObject(chained); };
    // An Update that adds an object: that one waits for the next update.
    b->onUpdate = [this, late](ProbeObject& self)
    {
        if (self.updates == 1)
            layer->AddGameObject(late);
    };
    layer->AddGameObject(b);
    layer->AddGameObject(a);
    EXPECT_EQ(layer->GetGameObjectCount(), 0u);
    EXPECT_EQ(layer->GetPendingAddCount(), 2u);
    EXPECT_TRUE(journal.empty());

    layer->Update(0.1f);
    // Updates run in ascending id (creation order), starts in queue order.
    EXPECT_EQ(Only(journal, ""),
              (Journal{"b:OnStart", "a:OnStart", "chained:OnStart", "a:Update", "a:Appearance", "b:Update",
                       "b:Appearance", "chained:Update", "chained:Appearance"}));
    journal.clear();
    layer->Update(0.1f);
    EXPECT_EQ(Only(journal, "late:"), (Journal{"late:OnStart", "late:Update", "late:Appearance"}));
    EXPECT_EQ(layer->GetGameObjectCount(), 4u);
    EXPECT_EQ(a->GetSceneNode()->parent, layer->GetNode().Get());
}

TEST_F(LayerQueueTest, ARemovedObjectFinishesItsFrameThenEndsAndDetaches)
{
    ProbeObject* a = Probe("a");
    ProbeObject* b = Probe("b");
    ProbeObject* c = Probe("c");
    for (ProbeObject* probe : {a, b, c})
        layer->AddGameObject(probe);
    layer->Update(0.1f);
    // a destroys b before b's own update: b still updates this frame.
    a->onUpdate = [b](ProbeObject&) { b->Destroy(); };
    // A removal asked from an OnEnd is taken in the same removal pass.
    b->onEnd = [c](ProbeObject&) { c->Destroy(); };
    journal.clear();
    layer->Update(0.1f);
    EXPECT_EQ(Only(journal, "b:"), (Journal{"b:Update", "b:Appearance"}));
    EXPECT_TRUE(b->IsDestroyRequested());
    EXPECT_FALSE(b->IsDestroyed());
    EXPECT_EQ(layer->GetGameObjectCount(), 3u);

    a->onUpdate = nullptr;
    journal.clear();
    layer->Update(0.1f);
    EXPECT_EQ(Only(journal, "b:"), (Journal{"b:OnEnd", "b:Detach"}));
    EXPECT_EQ(Only(journal, "c:"), (Journal{"c:OnEnd", "c:Detach"}));
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_EQ(b->GetLayer(), nullptr);
    EXPECT_EQ(b->GetSceneNode()->parent, nullptr);
    EXPECT_EQ(layer->GetGameObject(b->GetID()), nullptr);
    EXPECT_EQ(layer->GetGameObjectCount(), 1u);

    // Destroying again, or removing a destroyed object, changes nothing.
    b->Destroy();
    layer->RemoveGameObject(b);
    EXPECT_EQ(layer->GetPendingRemovalCount(), 0u);
}

// Many removals in one update: the nodes that stay keep their order (the
// order they are drawn in), and a removal that an OnEnd asks for is taken in
// the same update.
TEST_F(LayerQueueTest, RemovalsInOneUpdateKeepTheOrderOfTheNodesThatStay)
{
    std::vector<ProbeObject*> probes;
    for (const char* name : {"p0", "p1", "p2", "p3", "p4", "p5", "p6"})
    {
        probes.push_back(Probe(name));
        layer->AddGameObject(probes.back());
    }
    layer->Update(0.1f);
    probes[2]->onEnd = [&probes](ProbeObject&) { probes[6]->Destroy(); };
    for (size_t i : {5u, 0u, 2u, 3u})
        probes[i]->Destroy();
    journal.clear();
    layer->Update(0.1f);
    EXPECT_EQ(Only(journal, "p"), (Journal{"p5:OnEnd", "p5:Detach", "p0:OnEnd", "p0:Detach", "p2:OnEnd",
                                           "p2:Detach", "p3:OnEnd", "p3:Detach", "p6:OnEnd", "p6:Detach",
                                           "p1:Update", "p1:Appearance", "p4:Update", "p4:Appearance"}));
    EXPECT_EQ(layer->GetNode()->GetChildren(), (std::vector<Core::Pointer<Engine::Node>>{
                                                   probes[1]->GetSceneNode(), probes[4]->GetSceneNode()}));
    for (size_t i : {0u, 2u, 3u, 5u, 6u})
        EXPECT_EQ(probes[i]->GetSceneNode()->parent, nullptr) << i;
    std::vector<Zemira::GameObject*> all;
    layer->GetGameObjects(all);
    EXPECT_EQ(all, (std::vector<Zemira::GameObject*>{probes[1], probes[4]}));
}

// Objects a removal ends add an object and destroy it (the same hook, or
// the hook of a removal it queued): that object ends with them, before its
// add was taken. It never starts: it is not updated, drawn or found, and the
// adds queue lets go of it.
TEST_F(LayerQueueTest, AnObjectAddedAndDestroyedWhileOthersEndNeverStarts)
{
    for (const bool byALaterRemoval : {false, true})
    {
        SCOPED_TRACE(byALaterRemoval ? "destroyed by a removal's hook" : "destroyed by the hook adding it");
        Core::Pointer<Zemira::Layer> own = new Zemira::Layer(0.0f);
        ProbeObject* dying = Probe("dying");
        ProbeObject* next = Probe("next");
        ProbeObject* stays = Probe("stays");
        ProbeObject* late = Probe("late");
        for (ProbeObject* probe : {dying, next, stays})
            own->AddGameObject(probe);
        own->Update(0.1f);
        dying->onEnd = [&](ProbeObject&)
        {
            own->AddGameObject(late);
            if (byALaterRemoval)
                next->Destroy();
            else
                late->Destroy();
        };
        next->onEnd = [late](ProbeObject&) { late->Destroy(); };
        dying->Destroy();
        journal.clear();
        for (int frame = 0; frame < 3; ++frame)
            own->Update(0.1f);
        EXPECT_EQ(Only(journal, "late:"), (Journal{"late:OnEnd", "late:Detach"}));
        EXPECT_TRUE(late->IsDestroyed());
        EXPECT_EQ(late->GetLayer(), nullptr);
        EXPECT_EQ(late->GetSceneNode()->parent, nullptr);
        std::vector<Zemira::GameObject*> live;
        own->GetGameObjects(live);
        std::vector<Zemira::GameObject*> staying{next, stays};
        if (byALaterRemoval)
            staying.erase(staying.begin());
        EXPECT_EQ(live, staying);
        std::vector<Core::Pointer<Engine::Node>> drawn;
        for (Zemira::GameObject* object : staying)
            drawn.push_back(object->GetSceneNode());
        EXPECT_EQ(own->GetNode()->GetChildren(), drawn);
        EXPECT_EQ(own->FindGameObjectsByName("late"), nullptr);
        EXPECT_EQ(own->GetPendingAddCount(), 0u);
        EXPECT_EQ(late->GetReferenceCount(), 1) << "held by this test alone";
    }
}

// However often its removal was queued before the layer lets it go (twice
// by RemoveGameObject, twice by the network's plain erase, again by its own
// OnEnd), an object ends once: OnEnd and Detach run once.
TEST_F(LayerQueueTest, AnObjectRemovedTwiceEndsOnce)
{
    using Remove = std::function<void(Zemira::Layer&, ProbeObject&)>;
    const std::vector<std::pair<const char*, Remove>> ways = {
        {"RemoveGameObject twice",
         [](Zemira::Layer& own, ProbeObject& object)
         {
             own.RemoveGameObject(&object);
             own.RemoveGameObject(&object);
         }},
        {"EraseGameObject twice",
         [](Zemira::Layer& own, ProbeObject& object)
         {
             own.EraseGameObject(&object);
             own.EraseGameObject(&object);
         }},
        {"again from its OnEnd",
         [](Zemira::Layer& own, ProbeObject& object)
         {
             object.onEnd = [&own](ProbeObject& self) { own.RemoveGameObject(&self); };
             own.RemoveGameObject(&object);
         }},
    };
    for (const auto& [how, remove] : ways)
    {
        SCOPED_TRACE(how);
        Core::Pointer<Zemira::Layer> own = new Zemira::Layer(0.0f);
        ProbeObject* twice = Probe("twice");
        ProbeObject* stays = Probe("stays");
        own->AddGameObject(twice);
        own->AddGameObject(stays);
        own->Update(0.1f);
        journal.clear();
        remove(*own, *twice);
        int score = 0;
        twice->onEnd = [&score, onEnd = twice->onEnd](ProbeObject& self)
        {
            ++score;
            if (onEnd)
                onEnd(self);
        };
        own->Update(0.1f);
        own->Update(0.1f);
        EXPECT_EQ(Only(journal, "twice:"), (Journal{"twice:OnEnd", "twice:Detach"}));
        EXPECT_EQ(score, 1);
        EXPECT_EQ(own->GetGameObjectCount(), 1u);
        EXPECT_EQ(own->GetPendingRemovalCount(), 0u);
    }
}

// A save record saying its object ended, read into an object of a layer
// (started, waiting to start, or waiting to be removed): the object leaves
// the layer's index, scene group and id map at once, as its removal would
// take it out, and the queues at their next pass, without ending again (the
// record says it has ended). It is not updated, drawn or found after.
TEST_F(LayerQueueTest, AnEndedRecordReadIntoAnObjectOfTheLayerTakesItOut)
{
    Core::MemoryFile record;
    {
        Zemira::GameObject ended;
        ended.SetName("x");
        ended.Detach();
        ended.Save(record);
    }
    enum class Where
    {
        Started,
        WaitingToStart,
        WaitingToBeRemoved
    };
    for (const Where where : {Where::Started, Where::WaitingToStart, Where::WaitingToBeRemoved})
    {
        SCOPED_TRACE(static_cast<int>(where));
        Core::Pointer<Zemira::Layer> own = new Zemira::Layer(0.0f);
        ProbeObject* x = Probe("x");
        ProbeObject* stays = Probe("stays");
        own->AddGameObject(stays);
        if (where != Where::WaitingToStart)
            own->AddGameObject(x);
        own->Update(0.1f);
        if (where == Where::WaitingToStart)
            own->AddGameObject(x);
        if (where == Where::WaitingToBeRemoved)
            x->Destroy();
        journal.clear();

        Core::MemoryFile in(record.GetData(), record.GetSize());
        x->Load(in);
        ASSERT_FALSE(in.HasFailed());
        EXPECT_TRUE(x->IsDetached());
        EXPECT_EQ(own->FindGameObjectsByName("x"), nullptr);
        std::vector<Zemira::GameObject*> live;
        own->GetGameObjects(live);
        EXPECT_EQ(live, std::vector<Zemira::GameObject*>{stays});
        EXPECT_EQ(own->GetNode()->GetChildren(),
                  std::vector<Core::Pointer<Engine::Node>>{stays->GetSceneNode()});
        EXPECT_EQ(x->GetSceneNode()->parent, nullptr);

        own->Update(0.1f);
        EXPECT_EQ(own->GetPendingAddCount(), 0u);
        EXPECT_EQ(own->GetPendingRemovalCount(), 0u);
        own->Update(0.1f);
        EXPECT_EQ(Only(journal, "x:"), Journal{"x:Detach"});
        EXPECT_EQ(x->GetReferenceCount(), 1) << "held by this test alone";
    }
}

// "e" and the number: the names of a chain's objects.
std::string EnemyName(int number)
{
    std::string name = "e";
    name += std::to_string(number);
    return name;
}

// Removals that OnEnd hooks queue one after another (a script ending the
// next enemy it finds by name) are taken in the same update, in the order
// they were queued. Each object's OnEnd finds it out of the layer's scene
// group and id map already, and the nodes that stay keep their order.
TEST_F(LayerQueueTest, RemovalsQueuedByOnEndHooksEndInQueueOrderEachOutOfTheGroupFirst)
{
    std::vector<ProbeObject*> probes;
    for (int i = 0; i < 10; ++i)
    {
        probes.push_back(Probe(EnemyName(i).c_str()));
        layer->AddGameObject(probes.back());
    }
    layer->Update(0.1f);
    for (ProbeObject* probe : probes)
    {
        probe->onEnd = [this](ProbeObject& self)
        {
            const std::vector<Core::Pointer<Engine::Node>>& drawn = layer->GetNode()->GetChildren();
            EXPECT_EQ(std::find(drawn.begin(), drawn.end(), self.GetSceneNode()), drawn.end())
                << self.GetName();
            EXPECT_EQ(self.GetSceneNode()->parent, nullptr) << self.GetName();
            EXPECT_EQ(layer->GetGameObject(self.GetID()), nullptr) << self.GetName();
            // The next but one, found by name.
            const int at = std::stoi(self.GetName().ToStdString().substr(1));
            const std::string next = EnemyName(at + 2);
            if (const Zemira::FiledObjects* found = layer->FindGameObjectsByName(next))
                found->front()->Destroy();
        };
    }
    probes[0]->Destroy();
    probes[5]->Destroy();
    journal.clear();
    layer->Update(0.1f);
    EXPECT_EQ(Only(journal, "e"),
              (Journal{"e0:OnEnd",  "e0:Detach", "e5:OnEnd",      "e5:Detach", "e2:OnEnd",
                       "e2:Detach", "e7:OnEnd",  "e7:Detach",     "e4:OnEnd",  "e4:Detach",
                       "e9:OnEnd",  "e9:Detach", "e6:OnEnd",      "e6:Detach", "e8:OnEnd",
                       "e8:Detach", "e1:Update", "e1:Appearance", "e3:Update", "e3:Appearance"}));
    EXPECT_EQ(layer->GetNode()->GetChildren(), (std::vector<Core::Pointer<Engine::Node>>{
                                                   probes[1]->GetSceneNode(), probes[3]->GetSceneNode()}));
}

// Objects sharing one name leave it in any order, over several updates (its
// entry closes up the places they leave once half are empty): after each
// removal the name finds exactly the objects that stay, in filing order.
TEST_F(LayerQueueTest, ObjectsSharingANameLeaveItInAnyOrder)
{
    const int count = 48;
    using Order = std::function<int(int)>;
    const std::vector<std::pair<const char*, Order>> orders = {
        {"first filed first", [](int i) { return i; }},
        {"last filed first", [](int i) { return count - 1 - i; }},
        {"every other, then the rest", [](int i) { return i < count / 2 ? 2 * i + 1 : 2 * (i - count / 2); }},
        {"from the middle outwards",
         [](int i) { return i % 2 == 0 ? count / 2 + i / 2 : count / 2 - 1 - i / 2; }},
    };
    for (const auto& [how, order] : orders)
    {
        SCOPED_TRACE(how);
        Core::Pointer<Zemira::Layer> own = new Zemira::Layer(0.0f);
        std::vector<Zemira::GameObject*> filed;
        for (int i = 0; i < count; ++i)
        {
            filed.push_back(Probe("bullet"));
            own->AddGameObject(filed.back());
        }
        own->Update(0.1f);
        const std::vector<Zemira::GameObject*> all = filed;
        for (int i = 0; i < count; ++i)
        {
            Zemira::GameObject* leaving = all[static_cast<size_t>(order(i))];
            leaving->Destroy();
            filed.erase(std::find(filed.begin(), filed.end(), leaving));
            std::vector<Zemira::GameObject*> found;
            own->GetGameObjectsByName("bullet", found);
            ASSERT_EQ(found, filed) << "after " << i + 1 << " removals";
            if (i % 5 == 4)
                own->Update(0.1f);
        }
        EXPECT_EQ(own->FindGameObjectsByName("bullet"), nullptr);
    }
}

// When another object takes its id, the id map lets go of the older (the
// newer replaces it), which stays filed under its name: the index alone
// holds it. Renamed, it is refiled under its new name and kept alive.
TEST_F(LayerQueueTest, AnObjectOnlyTheIndexHoldsLivesOnWhenRenamed)
{
    auto* older = new ProbeObject(&journal, "older");
    layer->AddGameObject(older);
    layer->Update(0.1f);
    Zemira::GameObject::SetIdCounter(older->GetID());
    ProbeObject* newer = Probe("newer");
    layer->AddGameObject(newer);
    layer->Update(0.1f);
    ASSERT_EQ(layer->GetGameObject(older->GetID()), newer);
    ASSERT_EQ(older->GetReferenceCount(), 1) << "held by the index alone";

    older->SetName("renamed");
    EXPECT_EQ(FrameworkTest::NamesFiling(*layer, older), std::vector<std::string>{"renamed"});
    EXPECT_EQ(older->GetReferenceCount(), 1);
    EXPECT_EQ(older->GetName(), "renamed");
}

TEST_F(LayerQueueTest, ObjectsInAnotherLayerOrDestroyedAreRefused)
{
    Core::Pointer<Zemira::Layer> other = new Zemira::Layer(0.0f);
    ProbeObject* owned = Probe("owned");
    other->AddGameObject(owned);
    layer->AddGameObject(owned);
    layer->AddGameObject(nullptr);
    EXPECT_EQ(layer->GetPendingAddCount(), 0u);
    EXPECT_EQ(owned->GetLayer(), other.Get());

    // Only the owning layer removes an object.
    layer->RemoveGameObject(owned);
    EXPECT_EQ(layer->GetPendingRemovalCount(), 0u);

    ProbeObject* gone = Probe("gone");
    gone->Detach();
    layer->AddGameObject(gone);
    EXPECT_EQ(layer->GetPendingAddCount(), 0u);
}

// The name index follows queueing, not the update: a lookup finds objects
// still waiting to start and misses objects waiting to be removed.
TEST_F(LayerQueueTest, TheNameIndexFollowsTheQueues)
{
    ProbeObject* first = Probe("twin");
    ProbeObject* second = Probe("twin");
    ProbeObject* other = Probe("other");
    layer->AddGameObject(first);
    layer->AddGameObject(second);
    layer->AddGameObject(other);
    std::vector<Zemira::GameObject*> found;
    layer->GetGameObjectsByName("twin", found);
    EXPECT_EQ(found, (std::vector<Zemira::GameObject*>{first, second}));

    layer->Update(0.1f);
    first->Destroy();
    found.clear();
    layer->GetGameObjectsByName("twin", found);
    EXPECT_EQ(found, (std::vector<Zemira::GameObject*>{second}));

    // Renaming moves the object; a name no object bears leaves the index.
    other->SetName("renamed");
    EXPECT_EQ(layer->FindGameObjectsByName("other"), nullptr);
    ASSERT_NE(layer->FindGameObjectsByName("renamed"), nullptr);
    EXPECT_EQ(layer->FindGameObjectsByName("renamed")->size(), 1u);
    EXPECT_EQ(layer->FindGameObjectsByName("nobody"), nullptr);

    std::vector<Zemira::GameObject*> all;
    layer->GetGameObjects(all);
    EXPECT_EQ(all, (std::vector<Zemira::GameObject*>{first, second, other}))
        << "the removal is not applied yet";

    // An object waiting to be removed stays out of the index when renamed.
    first->SetName("late rename");
    EXPECT_EQ(layer->FindGameObjectsByName("late rename"), nullptr);
    layer->Update(0.1f);
    EXPECT_TRUE(first->IsDestroyed());
}

// Destroy detaches through the virtual operation, so a camera hands the
// active-listener role back when its layer goes. An object still waiting to
// be filed leaves too: it names the layer, which may be freed while a
// script keeps the object.
TEST_F(LayerQueueTest, DestroyDetachesEveryObjectOnceThroughItsOwnDetach)
{
    ProbeObject* a = Probe("a");
    Core::Pointer<Zemira::Camera> camera = new Zemira::Camera();
    camera->MakeActiveListener();
    ProbeObject* pending = Probe("pending");
    layer->AddGameObject(a);
    layer->AddGameObject(camera.Get());
    layer->Update(0.1f);
    layer->AddGameObject(pending);
    ASSERT_EQ(Zemira::Camera::GetActiveListener(), camera.Get());

    journal.clear();
    layer->Destroy();
    layer->Destroy();
    EXPECT_EQ(journal, (Journal{"a:Detach", "pending:Detach"}));
    EXPECT_EQ(pending->GetLayer(), nullptr);
    EXPECT_TRUE(camera->IsDestroyed());
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
    EXPECT_TRUE(layer->IsDestroyed());
}

TEST_F(LayerQueueTest, ALifeTimeOfTwoSecondsAtHalfSecondFramesExpiresInTheFifthFrame)
{
    ProbeObject* mortal = Probe("mortal");
    ProbeObject* immortal = Probe("immortal");
    mortal->SetLifeTime(2.0f);
    layer->AddGameObject(mortal);
    layer->AddGameObject(immortal);
    for (int frame = 1; frame <= 4; ++frame)
        layer->Update(0.5f);
    EXPECT_EQ(mortal->GetAge(), 2.0f);
    EXPECT_FALSE(mortal->IsDestroyRequested());
    EXPECT_EQ(mortal->updates, 4);

    journal.clear();
    layer->Update(0.5f);
    EXPECT_TRUE(mortal->IsDestroyRequested());
    EXPECT_EQ(Only(journal, "mortal:"), Journal{})
        << "neither Update nor ApplyAppearance in the expiring frame";
    EXPECT_EQ(immortal->GetAge(), 0.0f);
    layer->Update(0.5f);
    EXPECT_TRUE(mortal->IsDestroyed());
}

// Through a game: the layer's node hangs under the scene graph, its
// collision layer is the engine's, and the level's lookups walk the layers in
// index order.
TEST(LayerInLevelTest, LevelsOrderTheirLayersAndFindByName)
{
    Journal journal;
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("levels",
                      [&journal](Zemira::Level& level)
                      {
                          for (const char* name : {"back", "front", "front"})
                          {
                              auto* layer = new Zemira::Layer(name[0] == 'b' ? 927.058f : 0.0f);
                              layer->SetName(name);
                              level.AddLayer(layer);
                              layer->AddGameObject(new ProbeObject(&journal, "shared"));
                          }
                          level.GetLayer(0u)->AddGameObject(new ProbeObject(&journal, "back only"));
                      });
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(1);
    Zemira::Level& level = *game.GetCurrentLevel();
    ASSERT_EQ(level.GetLayersCount(), 3u);
    EXPECT_EQ(level.GetLayer(3u), nullptr);
    EXPECT_EQ(level.GetLayer(Core::String("front")), level.GetLayer(1u));
    EXPECT_EQ(level.GetLayer(Core::String("none")), nullptr);
    for (uint32_t i = 0; i < 3; ++i)
    {
        Zemira::Layer* layer = level.GetLayer(i);
        EXPECT_EQ(layer->GetIndex(), i);
        EXPECT_EQ(layer->GetNode()->parent, game.GetSceneGraph());
        EXPECT_NE(game.GetCollisionEngine()->GetLayer(layer->GetCollisionId()), nullptr);
    }
    EXPECT_EQ(level.GetLayer(0u)->GetNode()->GetTransformation()[14], 927.058f);

    std::vector<Zemira::GameObject*> shared;
    level.GetGameObjectsByName("shared", shared);
    ASSERT_EQ(shared.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(shared[i]->GetLayer(), level.GetLayer(i));

    harness.RunFrames(2);
    std::vector<Zemira::GameObject*> all;
    level.GetGameObjects(all);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->GetName(), "shared");
    EXPECT_EQ(all[1]->GetName(), "back only") << "layer 0 first, in ascending id";
    EXPECT_EQ(all[0]->GetLayer(), level.GetLayer(0u));

    // The registry's layer has no collision layer of its own.
    Core::Pointer<Core::Object> made = Core::ClassRegistry::Create("Zemira::Layer");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<Zemira::Layer*>(made.Get())->GetCollisionId(), 0);
    EXPECT_EQ(game.GetCollisionEngine()->GetLayerCount(), 3);
}

TEST(LayerInLevelTest, UnloadRunsOnceAndEmptiesTheSceneGraph)
{
    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Game& game = harness.Start(
        new Zemira::Game(FrameworkTest::MakeThreeLevels(&journal), ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);
    Core::Pointer<Zemira::Level> level = game.GetCurrentLevel();
    Core::Pointer<Zemira::Viewport> view = new Zemira::Viewport(0, 0, 320, -5);
    EXPECT_EQ(view->GetWidth(), 320);
    EXPECT_EQ(view->GetHeight(), 0);
    level->AddViewport(view.Get());
    level->AddViewport(view.Get());
    level->AddViewport(nullptr);
    EXPECT_EQ(level->GetViewportsCount(), 1u);

    journal.clear();
    level->Unload();
    level->Unload();
    EXPECT_EQ(journal, (Journal{"first:Detach"}));
    EXPECT_EQ(level->GetLayersCount(), 0u);
    EXPECT_EQ(level->GetViewportsCount(), 0u);
    EXPECT_TRUE(game.GetSceneGraph()->GetChildren().empty());
    std::vector<Zemira::GameObject*> none{nullptr};
    level->GetGameObjectsByName("first", none);
    EXPECT_TRUE(none.empty());
}
} // namespace

namespace
{
class Marker : public Zemira::GameObject
{
};

// The lookup the game's modules make every frame.
TEST(FindObjectTest, SearchesLayersInOrderThenFilingOrderForTheFirstOfTheType)
{
    std::vector<Zemira::GameObject*> made;
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("find",
                      [&made](Zemira::Level& level)
                      {
                          for (int i = 0; i < 2; ++i)
                              level.AddLayer(new Zemira::Layer(0.0f));
                          auto add =
                              [&made, &level](uint32_t layer, Zemira::GameObject* object, const char* name)
                          {
                              object->SetName(name);
                              level.GetLayer(layer)->AddGameObject(object);
                              made.push_back(object);
                          };
                          add(1, new Marker(), "target");             // 0: later layer
                          add(0, new Zemira::GameObject(), "target"); // 1: wrong type for Marker
                          add(0, new Marker(), "target");             // 2: the first Marker in layer 0
                          add(0, new Marker(), "Target");             // 3: another name
                      });
    harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    EXPECT_EQ(Zemira::FindObject<Marker>("target"), nullptr) << "no level before the first frame";
    harness.RunFrames(1);
    // Found while still waiting to be added (the layers have not updated yet).
    EXPECT_EQ(Zemira::FindObject<Marker>("target"), made[2]);
    EXPECT_EQ(Zemira::FindObject<Zemira::GameObject>("target"), made[1]);
    EXPECT_EQ(Zemira::FindObject<Marker>("Target"), made[3]);
    EXPECT_EQ(Zemira::FindObject<Marker>("nobody"), nullptr);

    harness.RunFrames(2);
    made[2]->Destroy();
    EXPECT_EQ(Zemira::FindObject<Marker>("target"), made[0]) << "a removal waiting is not found";
}
} // namespace

namespace
{
// Counts what the layer does to it, notes what it must never see, and runs
// an action at its end.
class CountedObject : public Zemira::GameObject
{
public:
    void OnStart() override
    {
        ++starts;
        startedAfterItsEnd = startedAfterItsEnd || IsDetached();
    }
    void OnEnd() override
    {
        ++ends;
        if (onEnd)
            onEnd(*this);
    }
    void Update(float) override { updatedAfterItsEnd = updatedAfterItsEnd || IsDetached(); }
    void Detach() override
    {
        if (!IsDetached())
            ++detaches;
        GameObject::Detach();
    }

    int starts = 0;
    int ends = 0;
    int detaches = 0;
    bool startedAfterItsEnd = false;
    bool updatedAfterItsEnd = false;
    std::function<void(CountedObject&)> onEnd;
};

// What a layer holds after its update, and how it holds it: each object of
// the id map is live, in this layer and drawn by its node; the node draws
// nothing else; the index files exactly the objects of the id map and those
// waiting to start, once each, under their names.
void ExpectWhole(const Zemira::Layer& layer)
{
    std::vector<const Engine::Node*> drawn;
    std::map<const Zemira::GameObject*, std::string> held;
    for (const auto& [id, object] : layer.GetObjectsById())
    {
        EXPECT_FALSE(object->HasLeftTheWorld()) << id;
        EXPECT_EQ(object->GetLayer(), &layer) << id;
        EXPECT_EQ(object->GetSceneNode()->parent, layer.GetNode().Get()) << id;
        drawn.push_back(object->GetSceneNode().Get());
        held[object.Get()] = object->GetName().ToStdString();
    }
    for (const Core::Pointer<Zemira::GameObject>& object : layer.GetPendingAdds())
    {
        if (!object->HasLeftTheWorld())
            held[object.Get()] = object->GetName().ToStdString();
    }
    std::vector<const Engine::Node*> children;
    for (const Core::Pointer<Engine::Node>& child : layer.GetNode()->GetChildren())
        children.push_back(child.Get());
    std::sort(drawn.begin(), drawn.end());
    std::sort(children.begin(), children.end());
    EXPECT_EQ(children, drawn);
    std::map<const Zemira::GameObject*, std::string> filed;
    for (const auto& [name, list] : layer.GetObjectsByName())
    {
        for (const Core::Pointer<Zemira::GameObject>& object : list)
            EXPECT_TRUE(filed.emplace(object.Get(), name.ToStdString()).second) << "filed twice";
    }
    EXPECT_EQ(filed, held);
}

// Random sequences of layer operations: objects added, destroyed, removed
// twice and renamed, and ends that destroy another object, add one, or add
// one and destroy it at once. After every update the layer is whole, and no
// object started, ended or detached twice, started after its end or was
// updated after it.
TEST(LayerSequenceTest, RandomOperationsKeepTheLayerWholeAndEachObjectEndsOnce)
{
    const char* const names[] = {"a", "b", "c"};
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&random](size_t count) { return static_cast<size_t>(random() % count); };
        Core::Pointer<Zemira::Layer> layer = new Zemira::Layer(0.0f);
        std::vector<Core::Pointer<CountedObject>> made;
        std::function<CountedObject*()> make = [&]() -> CountedObject*
        {
            auto* object = new CountedObject();
            made.push_back(object);
            object->SetName(names[pick(3)]);
            switch (pick(4))
            {
            case 0:
                object->onEnd = [&](CountedObject&) { made[pick(made.size())]->Destroy(); };
                break;
            case 1:
                object->onEnd = [&](CountedObject&) { layer->AddGameObject(make()); };
                break;
            case 2:
                object->onEnd = [&](CountedObject&)
                {
                    CountedObject* added = make();
                    layer->AddGameObject(added);
                    added->Destroy();
                };
                break;
            default:
                break;
            }
            return object;
        };
        for (int step = 0; step < 300; ++step)
        {
            switch (pick(6))
            {
            case 0:
                layer->AddGameObject(make());
                break;
            case 1:
                if (!made.empty())
                    made[pick(made.size())]->Destroy();
                break;
            case 2:
                if (!made.empty())
                {
                    CountedObject* object = made[pick(made.size())].Get();
                    layer->RemoveGameObject(object);
                    layer->RemoveGameObject(object);
                }
                break;
            case 3:
                if (!made.empty())
                    made[pick(made.size())]->SetName(names[pick(3)]);
                break;
            default:
                layer->Update(0.1f);
                ExpectWhole(*layer);
                break;
            }
        }
        for (const Core::Pointer<CountedObject>& object : made)
        {
            EXPECT_LE(object->starts, 1);
            EXPECT_LE(object->ends, 1);
            EXPECT_LE(object->detaches, 1);
            EXPECT_FALSE(object->startedAfterItsEnd);
            EXPECT_FALSE(object->updatedAfterItsEnd);
        }
        if (HasFailure())
            return;
    }
}
} // namespace
