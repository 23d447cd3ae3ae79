// Every way a game object in a layer is renamed refiles it in the layer's
// by-name index, so that a renamed object that is then destroyed leaves the
// layer whole: found under no name and held by nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Layer.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/LiveLevelScriptTest.h"
#include "tests/framework/support/ObjectStreams.h"

namespace
{
using FrameworkTest::NamesFiling;

class ObjectNameTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    Zemira::Layer& SampleLayer() { return *game->GetCurrentLevel()->GetLayer(0u); }
};

// The object reads the record that the host's object of that name writes
// with the given operation.
void ReadHostRecord(Zemira::GameObject& object, const char* name,
                    void (Zemira::GameObject::*write)(Core::File&),
                    void (Zemira::GameObject::*read)(Core::File&))
{
    Zemira::GameObject host;
    host.SetName(name);
    Core::MemoryFile record;
    (host.*write)(record);
    Core::MemoryFile in(record.GetData(), record.GetSize());
    (object.*read)(in);
    EXPECT_FALSE(in.HasFailed());
}

TEST_F(ObjectNameTest, ARenamedObjectIsFiledUnderItsNewNameAndLetGoWhenDestroyed)
{
    using Rename = std::function<void(Zemira::GameObject&, const char*)>;
    const std::vector<std::pair<std::string, Rename>> renamers = {
        {"an update record",
         [](Zemira::GameObject& object, const char* name)
         {
             ReadHostRecord(object, name, &Zemira::GameObject::NetworkSyncSend,
                            &Zemira::GameObject::NetworkSyncReceive);
         }},
        {"a full record",
         [](Zemira::GameObject& object, const char* name) {
             ReadHostRecord(object, name, &Zemira::GameObject::NetworkSave, &Zemira::GameObject::NetworkLoad);
         }},
        {"the script word",
         [this](Zemira::GameObject& object, const char* name)
         {
             object.PushToLua(state);
             SetGlobalFromTop("renamed");
             Run(std::string("renamed:SetName('") + name + "') renamed = nil");
             lua_gc(state, LUA_GCCOLLECT, 0);
         }},
    };
    for (const auto& [how, rename] : renamers)
    {
        SCOPED_TRACE(how);
        Core::Pointer<Zemira::GameObject> object = new (__FILE__, __LINE__) Zemira::GameObject();
        object->SetName("before");
        SampleLayer().AddGameObject(object.Get());
        harness.RunFrame();
        ASSERT_EQ(SampleLayer().GetGameObject(object->GetID()), object.Get());

        rename(*object, "after");
        EXPECT_EQ(object->GetName(), "after");
        EXPECT_EQ(NamesFiling(SampleLayer(), object.Get()), std::vector<std::string>{"after"});

        object->Destroy();
        harness.RunFrame();
        EXPECT_TRUE(object->IsDestroyed());
        EXPECT_TRUE(NamesFiling(SampleLayer(), object.Get()).empty());
        EXPECT_EQ(object->GetReferenceCount(), 1) << "held by this test alone";
    }
}
// A layer's index holds the names its objects bear and no other: an object
// renamed 100,000 times (a networked copy whose host renames it in every
// update record, or a game that renames it every frame), then removed,
// leaves no name behind, and the layer's record stays small.
TEST(ObjectNameIndexTest, NamesAnObjectNoLongerBearsLeaveTheIndex)
{
    Core::Pointer<Zemira::Layer> layer = new (__FILE__, __LINE__) Zemira::Layer(0.0f);
    Core::Pointer<Zemira::GameObject> object = new (__FILE__, __LINE__) Zemira::GameObject();
    object->SetName("first");
    auto* other = new (__FILE__, __LINE__) Zemira::GameObject();
    other->SetName("other");
    layer->AddGameObject(object.Get());
    layer->AddGameObject(other);
    layer->Update(0.0f);
    const size_t recordBefore = FrameworkTest::WriteObjectBytes(layer.Get()).size();

    Zemira::GameObject host;
    for (int i = 0; i < 100000; ++i)
    {
        const Core::String name(("name " + std::to_string(i)).c_str());
        if (i % 2 == 0)
        {
            object->SetName(name);
            continue;
        }
        host.SetName(name);
        Core::MemoryFile record;
        host.NetworkSyncSend(record);
        Core::MemoryFile in(record.GetData(), record.GetSize());
        object->NetworkSyncReceive(in);
        ASSERT_FALSE(in.HasFailed());
    }
    ASSERT_EQ(object->GetName(), "name 99999");
    std::vector<std::string> names;
    for (const auto& [name, list] : layer->GetObjectsByName())
        names.push_back(name.ToStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"name 99999", "other"}));
    EXPECT_LT(FrameworkTest::WriteObjectBytes(layer.Get()).size(), recordBefore + 64);

    object->Destroy();
    layer->Update(0.0f);
    names.clear();
    for (const auto& [name, list] : layer->GetObjectsByName())
        names.push_back(name.ToStdString());
    EXPECT_EQ(names, std::vector<std::string>{"other"});
    EXPECT_LT(FrameworkTest::WriteObjectBytes(layer.Get()).size(), recordBefore);
    EXPECT_EQ(object->GetReferenceCount(), 1) << "held by this test alone";
}
} // namespace
