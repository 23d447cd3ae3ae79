#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/core/Core_Pointer.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/objects/Zemira_ManagedObjects.h"
#include "framework/objects/Zemira_ScriptWords.h"

namespace
{
// A list that takes over another's objects takes their hold with them: the
// holder is the new list's, the old list keeps nothing, and once the new list
// lets go of an object, however it does, no holder keeps it (it may join a
// layer, or be handed over again).
TEST(ManagedObjectsTest, ATakeOverMovesTheHoldToTheNewList)
{
    const struct
    {
        const char* what;
        std::function<void(std::unique_ptr<Zemira::ManagedObjects>&)> letGo;
    } cases[] = {
        {"the new list lets go", [](auto& list) { list->ReleaseAll(); }},
        {"the new list ends what it keeps", [](auto& list) { list->EndAll(); }},
        {"the new list goes", [](auto& list) { list.reset(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Core::Pointer<Zemira::GameObject> oldHolder = new Zemira::GameObject();
        const Core::Pointer<Zemira::GameObject> newHolder = new Zemira::GameObject();
        const Core::Pointer<Zemira::GameObject> object = new Zemira::GameObject();
        Zemira::ManagedObjects oldList(oldHolder.Get());
        auto newList = std::make_unique<Zemira::ManagedObjects>(newHolder.Get());
        oldList.Add(object.Get(), "kid");
        newList->TakeOver(oldList);

        EXPECT_EQ(oldList.GetCount(), 0u);
        ASSERT_EQ(newList->GetCount(), 1u);
        EXPECT_EQ(newList->GetObject(0), object.Get());
        EXPECT_EQ(newList->GetName(0).ToStdString(), "kid");
        EXPECT_EQ(Zemira::ManagedObjects::HolderOf(object.Get()), newHolder.Get());
        EXPECT_TRUE(object->IsHeldByAScript());
        // The old list has nothing left to let go of.
        oldList.ReleaseAll();
        EXPECT_EQ(Zemira::ManagedObjects::HolderOf(object.Get()), newHolder.Get());

        c.letGo(newList);
        EXPECT_EQ(Zemira::ManagedObjects::HolderOf(object.Get()), nullptr) << "a holder keeps it still";
        EXPECT_FALSE(object->IsHeldByAScript());
        EXPECT_EQ(Zemira::ScriptWords::LayerRefusal(object.Get()), nullptr);
    }
}
} // namespace
