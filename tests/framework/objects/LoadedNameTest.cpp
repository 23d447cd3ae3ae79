// A save record read into a game object that sits in a layer: the layer's
// by-name index follows the name the record gives, though the record names
// another layer (here none), as the record of an object a script made and
// handed over names the layer it was saved in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

namespace LoadedNameTestLocal
{
using FrameworkTest::NamesFiling;

class LoadedNameTest : public FrameworkTest::LiveLevelScriptTest
{
};

TEST_F(LoadedNameTest, ARecordReadIntoAnObjectInALayerFilesItUnderTheRecordsNameAlone)
{
    Zemira::Layer& layer = *game->GetCurrentLevel()->GetLayer(0u);
    Core::Pointer<Zemira::GameObject> object = new (__FILE__, __LINE__) Zemira::GameObject();
    object->SetName("before");
    layer.AddGameObject(object.Get());
    harness.RunFrame();
    ASSERT_EQ(layer.GetGameObject(object->GetID()), object.Get());
    ASSERT_EQ(NamesFiling(layer, object.Get()), std::vector<std::string>{"before"});

    // The record of the same object (its id) under another name, in no layer.
    const uint32_t nextId = Zemira::GameObject::GetIdCounter();
    Zemira::GameObject::SetIdCounter(object->GetID());
    Core::Pointer<Zemira::GameObject> renamed = new (__FILE__, __LINE__) Zemira::GameObject();
    Zemira::GameObject::SetIdCounter(nextId);
    ASSERT_EQ(renamed->GetID(), object->GetID());
    renamed->SetName("after");
    Core::MemoryFile record;
    renamed->Save(record);

    Core::MemoryFile in(record.GetData(), record.GetSize());
    object->Load(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(object->GetName(), "after");
    EXPECT_EQ(NamesFiling(layer, object.Get()), std::vector<std::string>{"after"});
    const Zemira::FiledObjects* before = layer.FindGameObjectsByName("before");
    EXPECT_TRUE(!before || before->empty()) << "still found under its former name";
}
} // namespace LoadedNameTestLocal
