// What a holder's "Constructor" makes is its run's, in the order made: the
// objects of the holders it starts in turn too, and nothing made after it
// ends. A holder's last run is its latest, and goes with the holder; an
// object that goes leaves its place in its run empty, and one that takes
// another's place leaves its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/particles/Zemira_ParticleEmitter.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "script/Script_State.h"
#include "tests/framework/saves/ReadOnceSaveGameTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace ReadOnceSaveGame
{
namespace
{
// A holder script that copies the template, starts a copy of the plain
// spawner with a script of its own (which copies the template once more),
// copies the template again and throws a last copy away; the copies kept
// in globals.
const char* const kMakesFourAndAThrowaway = R"lua(
  function Constructor()
    local template = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]
    first = template:Clone()
    started = Game:GetCurrentLevel():GetGameObjectsByName("plain spawner")[1]:Clone()
    started:SetScript("makes_one.lua")
    started:RunScript()
    last = template:Clone()
    template:Clone()
  end
)lua";
const char* const kMakesOne = R"lua(
  function Constructor()
    one = Game:GetCurrentLevel():GetGameObjectsByName("template")[1]:Clone()
  end
)lua";
} // namespace

class ConstructorRunsTest : public ReadOnceSaveGameFixture
{
protected:
    void SetUp() override
    {
        ReadOnceSaveGameFixture::SetUp();
        WriteScript("makes_four_and_a_throwaway.lua", kMakesFourAndAThrowaway);
        WriteScript("makes_one.lua", kMakesOne);
    }

    // Runs the holder's script; gives the holder and its script.
    std::pair<const Core::Object*, const LuaScript*> RunHolder(const char* kind, const char* script)
    {
        if (std::string(kind) == "level")
        {
            Zemira::Level* level = game->GetCurrentLevel();
            level->SetScriptFile(script);
            level->RunScript();
            return {level, level->GetScript()};
        }
        if (std::string(kind) == "emitter")
        {
            Zemira::ParticleEmitter* emitter = AddScriptableEmitter();
            emitter->SetScriptName(script);
            emitter->RunScript();
            return {emitter, emitter->GetScript()};
        }
        Zemira::GameObject* holder = Named("holder");
        holder->SetScriptFileName(script);
        holder->RunScript(false);
        return {holder, holder->GetScript()};
    }
};

// Whichever kind of holder runs it, the "Constructor"'s run lists what it
// made in the order made, the nested holder's copy among them (which has no
// run of its own), the copy it threw away gone; a copy made after the run is
// none of it; the next run of the holder is its last; and once the holder
// is gone so is its run.
TEST_F(ConstructorRunsTest, AHoldersRunListsWhatItsConstructorMadeInOrder)
{
    for (const char* kind : {"sprite", "level", "emitter"})
    {
        SCOPED_TRACE(kind);
        StartLevel();
        const auto [holder, script] = RunHolder(kind, "makes_four_and_a_throwaway.lua");
        ASSERT_NE(script, nullptr);
        Run("collectgarbage()");
        auto* started = dynamic_cast<Zemira::GameObject*>(GlobalObject(script, "started"));
        ASSERT_NE(started, nullptr);
        const std::vector<Zemira::GameObject*> expected = {
            dynamic_cast<Zemira::GameObject*>(GlobalObject(script, "first")), started,
            dynamic_cast<Zemira::GameObject*>(GlobalObject(started->GetScript(), "one")),
            dynamic_cast<Zemira::GameObject*>(GlobalObject(script, "last")), nullptr};
        const Zemira::ConstructorRun* run = Zemira::ConstructorRuns::LastRunOf(holder);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->made, expected);
        for (size_t i = 0; i + 1 < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i]->GetMadeInRun().GetRun(), run) << i;
            EXPECT_EQ(expected[i]->GetMadeInRun().GetPlace(), i);
        }
        EXPECT_EQ(Zemira::ConstructorRuns::LastRunOf(started), nullptr) << "a run inside a run is its own";
        Run("later = Game:GetCurrentLevel():GetGameObjectsByName('template')[1]:Clone()");
        lua_getglobal(state, "later");
        const Core::ScriptUserdata* later = Core::ToScriptUserdata(state, -1);
        lua_pop(state, 1);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(static_cast<Zemira::GameObject*>(later->counted)->GetMadeInRun().GetRun(), nullptr);
        EXPECT_EQ(run->made.size(), expected.size());
        Run("later = nil");

        // The holder runs its script again.
        if (auto* emitter = dynamic_cast<Zemira::ParticleEmitter*>(const_cast<Core::Object*>(holder)))
        {
            emitter->SetScriptName("makes_one.lua");
            emitter->RunScript();
        }
        else
        {
            RunHolder(kind, "makes_one.lua");
        }
        const Zemira::ConstructorRun* next = Zemira::ConstructorRuns::LastRunOf(holder);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->made, std::vector<Zemira::GameObject*>{dynamic_cast<Zemira::GameObject*>(
                                  GlobalObject(script, "one"))})
            << "the first run is still the holder's last";
        // (An emitter whose script runs lives as long as the script does:
        // see below.)
        if (kind == std::string("emitter"))
            continue;
        const void* gone = holder;
        StartLevel();
        Run("collectgarbage()");
        EXPECT_EQ(Zemira::ConstructorRuns::LastRunOf(static_cast<const Core::Object*>(gone)), nullptr)
            << "the run outlives its holder";
    }
}

// An emitter whose script ran its "Constructor" takes its run with it when
// it ends (its script holds it until the scripts end).
TEST_F(ConstructorRunsTest, AnEmitterThatEndsTakesItsRunWithIt)
{
    StartLevel();
    const Core::Object* emitter = RunHolder("emitter", "makes_one.lua").first;
    ASSERT_NE(Zemira::ConstructorRuns::LastRunOf(emitter), nullptr);
    StartLevel();
    Script::CloseSharedState();
    state = nullptr;
    EXPECT_EQ(Zemira::ConstructorRuns::LastRunOf(emitter), nullptr) << "the run outlives its holder";
}

// An object of one run that takes the place of another run's copy leaves its
// own place empty, and the copy has none.
TEST_F(ConstructorRunsTest, TakingACopysPlaceLeavesTheObjectsOwn)
{
    StartLevel();
    const auto [level, levelScript] = RunHolder("level", "makes_one.lua");
    const auto [sprite, spriteScript] = RunHolder("sprite", "makes_one.lua");
    auto* object = dynamic_cast<Zemira::GameObject*>(GlobalObject(levelScript, "one"));
    auto* copy = dynamic_cast<Zemira::GameObject*>(GlobalObject(spriteScript, "one"));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(copy, nullptr);
    Zemira::ConstructorRuns::TakePlace(*object, *copy);
    EXPECT_EQ(Zemira::ConstructorRuns::LastRunOf(level)->made, std::vector<Zemira::GameObject*>{nullptr});
    EXPECT_EQ(Zemira::ConstructorRuns::LastRunOf(sprite)->made, std::vector<Zemira::GameObject*>{object});
    EXPECT_EQ(object->GetMadeInRun().GetRun(), Zemira::ConstructorRuns::LastRunOf(sprite));
    EXPECT_EQ(copy->GetMadeInRun().GetRun(), nullptr);
}
} // namespace ReadOnceSaveGame
