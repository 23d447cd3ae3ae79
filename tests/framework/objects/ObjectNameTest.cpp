// Every way a game object in a layer is renamed refiles it in the layer's
// by-name index, so that a renamed object that is then destroyed leaves the
// layer whole: found under no name and held by nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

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
} // namespace
