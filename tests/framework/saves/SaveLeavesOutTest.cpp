// A save leaves out the collision object and body of an object it does not
// carry (a copy a script keeps in a global, or hands the game), as if they
// had been removed. That leave-out is the save's alone: it names the save's
// own stream, which is gone once the save is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"

namespace ReadOnceSaveGame
{
namespace
{
// A sprite's script that hands the game a copy of the template, which no
// holder of the level carries.
const char* const kGivesTheGameACopy =
    "function Constructor() given = Game:GetCurrentLevel():GetGameObjectsByName('template')[1]:Clone() "
    "given:SetName('given') Game:AddManagedObject(given, 'given') end";
} // namespace

class SaveLeavesOutTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("gives_the_game_a_copy.lua", kGivesTheGameACopy);
    }

    // The game's physics world as it writes itself, outside any save.
    std::vector<uint8_t> PhysicsRecord() const
    {
        Core::MemoryFile file;
        file.WriteObject(game->GetPhysicsEngine());
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }
};

// Once a save that left a copy's body out is written, the physics world
// writes every body again, whoever writes it next: nothing of the save's
// leave-out stays behind (it would ask the save's stream, gone by then,
// which objects the save carried).
TEST_F(SaveLeavesOutTest, AfterASaveThePhysicsWorldWritesItselfWholeAgain)
{
    const struct
    {
        const char* what;
        const char* script;
        bool level;
    } cases[] = {
        {"a sprite's script keeps a copy in a global", "hides_a_copy.lua", false},
        {"a level's script keeps a copy in a global", "hides_a_copy.lua", true},
        {"a sprite's script hands the game a copy", "gives_the_game_a_copy.lua", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.level)
            StartLevelScript(c.script);
        else
            StartHolderScript(c.script);
        const std::vector<uint8_t> whole = PhysicsRecord();
        for (int save = 1; save <= 2; ++save)
        {
            SCOPED_TRACE("after save " + std::to_string(save));
            const std::string saved = Saved();
            ASSERT_FALSE(saved.empty());
            EXPECT_TRUE(PhysicsRecord() == whole) << "the physics world left bodies out of its record";
        }
    }
}
} // namespace ReadOnceSaveGame
