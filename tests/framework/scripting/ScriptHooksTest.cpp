// A game object's script: the hooks under their guards, the script part of
// the save record, "ObjectFunction" between scripts, and what the object
// keeps of the script's objects.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/objects/Zemira_GameObject.h"
#include "tests/framework/support/Keepsake.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace
{
using FrameworkTest::Keepsake;
using FrameworkTest::NewKeepsake;
using FrameworkTest::ScriptedTest;

const char* const kJournalingHooks = R"lua(
  journal = ""
  local function note(text) journal = journal .. text .. ";" end
  function Constructor() note("Constructor") end
  function OnStart() note("OnStart") end
  function Update(dt) note("Update " .. dt) end
  function OnEnd() note("OnEnd") end
  function Destroy() note("Destroy") end
  function Save() note("Save") end
  function Load() note("Load") end
)lua";

class ScriptHooksTest : public ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        lua_register(state, "NewKeepsake", &NewKeepsake);
    }
    void TearDown() override
    {
        ScriptedTest::TearDown();
        EXPECT_EQ(Keepsake::alive, 0);
    }

    Core::Pointer<Zemira::GameObject> Scripted(const char* fileName, const char* text, bool enabled)
    {
        Core::Pointer<Zemira::GameObject> object(new Zemira::GameObject());
        object->SetScriptFileName(WriteScript(fileName, text));
        object->SetScriptEnabled(enabled);
        return object;
    }
};

// OnStart, Update and OnEnd need the enabled flag; Destroy runs for any
// started script, once; an object without a script runs nothing.
TEST_F(ScriptHooksTest, HooksRunUnderTheirGuards)
{
    struct Case
    {
        bool runScript;
        bool enabled;
        const char* journal;
    } const cases[] = {
        {false, true, "no script"},
        {true, false, "Constructor;Destroy;"},
        {true, true, "Constructor;OnStart;Update 0.5;OnEnd;Destroy;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.journal);
        Core::Pointer<Zemira::GameObject> object = Scripted("hooks.lua", kJournalingHooks, c.enabled);
        if (c.runScript)
            object->RunScript(false);
        object->OnStart();
        object->Update(0.5f);
        object->OnEnd();
        object->Destroy();
        object->Destroy();
        EXPECT_EQ(Global(object->GetScript(), "journal"), c.journal);
    }
}

// A later object of the same file starts from the compiled chunk; skipping
// the constructor skips only "Constructor"; "self" is each script's object.
TEST_F(ScriptHooksTest, RunScriptMakesTheObjectSelfAndReusesTheCompiledFile)
{
    const char* text = R"lua(
      function Constructor() constructed = (constructed or 0) + 1 end
      function Id() return self:GetID() end
    )lua";
    Core::Pointer<Zemira::GameObject> first = Scripted("self.lua", text, true);
    Core::Pointer<Zemira::GameObject> second = Scripted("self.lua", text, true);
    first->RunScript(false);
    first->RunScript(false);
    second->RunScript(true);
    EXPECT_EQ(second->GetSourceScript(), first->GetScript());
    EXPECT_EQ(Global(first->GetScript(), "constructed"), "2");
    EXPECT_EQ(Global(second->GetScript(), "constructed"), "nil");
    EXPECT_TRUE(second->IsScriptConstructed());
    first->PushToLua(state);
    SetGlobalFromTop("first");
    second->PushToLua(state);
    SetGlobalFromTop("second");
    EXPECT_EQ(Values("return first:ObjectFunction('Id', 1), second:ObjectFunction('Id', 1)"),
              (std::vector<std::string>{std::to_string(first->GetID()), std::to_string(second->GetID())}));
}

// A file name that would leave the scripts folder names no script file.
TEST_F(ScriptHooksTest, AScriptNameOutsideTheScriptsFolderLoadsNothing)
{
    WriteScript("inside.lua", "loaded = true");
    for (const char* name : {"../Scripts/inside.lua", "..\\Scripts\\inside.lua", "/tmp/inside.lua"})
    {
        SCOPED_TRACE(name);
        Core::Pointer<Zemira::GameObject> object(new Zemira::GameObject());
        object->SetScriptFileName(name);
        object->RunScript(false);
        EXPECT_TRUE(object->GetScript()->IsNotStarted());
    }
}

// The script part of the save record, field by field, with the managed
// object's own record and the "Save" hook; loading it brings the script
// back, lets "Constructor" hand its objects over again, reads their records
// and runs "Load". (The fields ahead of it in the whole record are the
// save records' tests' business.)
TEST_F(ScriptHooksTest, TheScriptPartOfTheSaveRecordCarriesManagedObjects)
{
    const std::string text = std::string(kJournalingHooks) + R"lua(
      function Constructor() note("Constructor") keepsake = NewKeepsake() self:AddManagedObject(keepsake, "keepsake") end
    )lua";
    Core::Pointer<Zemira::GameObject> saved = Scripted("saved.lua", text.c_str(), true);
    saved->RunScript(false);
    static_cast<Keepsake*>(saved->GetManagedObjects().GetObject(0))->value = 77;
    Core::MemoryFile file;
    saved->WriteScriptRecord(file);
    const ::Test::ByteFixture expected = ::Test::ByteFixture().U8(1).Str("saved.lua").U8(0).U8(1).U32(77);
    EXPECT_EQ(std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()), expected.data);
    EXPECT_EQ(Global(saved->GetScript(), "journal"), "Constructor;Save;");

    Core::Pointer<Zemira::GameObject> loaded(new Zemira::GameObject());
    loaded->ReadScriptRecord(file);
    loaded->ResumeScriptAfterLoad(file);
    EXPECT_EQ(file.GetRemaining(), 0u);
    ASSERT_EQ(loaded->GetManagedObjects().GetCount(), 1u);
    EXPECT_EQ(static_cast<Keepsake*>(loaded->GetManagedObjects().GetObject(0))->value, 77u);
    EXPECT_EQ(Global(loaded->GetScript(), "journal"), "Constructor;Load;");
    EXPECT_TRUE(loaded->IsScriptEnabled());
}

// Without an enabled, constructed script the record is the four fields
// alone, and loading it makes no script and reads nothing more.
TEST_F(ScriptHooksTest, AnObjectWithoutEnabledScriptSavesAndLoadsOnlyTheFields)
{
    Core::Pointer<Zemira::GameObject> saved = Scripted("plain.lua", kJournalingHooks, false);
    saved->RunScript(false);
    Core::MemoryFile file;
    saved->WriteScriptRecord(file);
    file.WriteUInt32(0xFEEDu); // what follows the record
    EXPECT_EQ(std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()),
              ::Test::ByteFixture().U8(0).Str("plain.lua").U8(0).U8(1).U32(0xFEED).data);
    EXPECT_EQ(Global(saved->GetScript(), "journal"), "Constructor;");

    Core::Pointer<Zemira::GameObject> loaded(new Zemira::GameObject());
    loaded->ReadScriptRecord(file);
    loaded->ResumeScriptAfterLoad(file);
    EXPECT_EQ(loaded->GetScript(), nullptr);
    EXPECT_EQ(loaded->GetScriptFileName(), "plain.lua");
    EXPECT_EQ(file.GetRemaining(), 4u);
}

// "ObjectFunction" copies the arguments into the other script and its
// results back (points rebuilt by the receiving script's constructor), asks
// for as many results as it is told, and gives nothing for a missing or
// failing function or an object without script.
TEST_F(ScriptHooksTest, ObjectFunctionCallsIntoTheObjectsOwnScript)
{
    Core::Pointer<Zemira::GameObject> callee = Scripted("callee.lua", R"lua(
      function Sum(a, b, point) return a + b, point.X * 10 + point.Y, "extra" end
      function Fail() error("no") end
      function Shift(point) point.X = point.X + 1 return point end
    )lua",
                                                        true);
    callee->RunScript(false);
    callee->PushToLua(state);
    SetGlobalFromTop("callee");
    Core::Pointer<Zemira::GameObject> bare(new Zemira::GameObject());
    bare->PushToLua(state);
    SetGlobalFromTop("bare");
    EXPECT_EQ(Values("return callee:ObjectFunction('Sum', 2, 3, 4, CreatePoint())"),
              (std::vector<std::string>{"7", "0"}));
    EXPECT_EQ(Values("return callee:ObjectFunction('Sum', 3, 1, 2, { className = 'Point2D', X = 3, Y = 5 })"),
              (std::vector<std::string>{"3", "35", "extra"}));
    EXPECT_EQ(Values("return callee:ObjectFunction('Sum')"), std::vector<std::string>{});
    EXPECT_EQ(Values("return callee:ObjectFunction('Fail', 1)"), std::vector<std::string>{});
    EXPECT_EQ(Values("return callee:ObjectFunction('Missing', 1)"), std::vector<std::string>{});
    EXPECT_EQ(Values("return bare:ObjectFunction('Sum', 1, 1, 2)"), std::vector<std::string>{});
    EXPECT_EQ(Values("local p = CreatePoint() p.X = 1 local q = callee:ObjectFunction('Shift', 1, p) "
                     "return p.X, q.X, q ~= p"),
              (std::vector<std::string>{"1", "2", "true"}));
}

// Scripts calling one another in a circle are stopped at a fixed depth, and
// a script that asks from inside a hook for its own file to be run again is
// left running the way it was.
TEST_F(ScriptHooksTest, ScriptsCannotRecurseWithoutEndOrRestartThemselvesMidCall)
{
    const char* ping = R"lua(
      depth = 0
      function Ping() depth = depth + 1 other:ObjectFunction("Ping") end
      function Update() self:RunScript() ticks = (ticks or 0) + 1 end
    )lua";
    Core::Pointer<Zemira::GameObject> a = Scripted("ping.lua", ping, true);
    Core::Pointer<Zemira::GameObject> b = Scripted("ping.lua", ping, true);
    a->RunScript(false);
    b->RunScript(false);
    b->PushToLua(state);
    SetGlobalFromTop("b");
    a->PushToLua(state);
    SetGlobalFromTop("a");
    for (auto [object, other] : {std::pair{a, b}, std::pair{b, a}})
    {
        lua_State* thread = object->GetScript()->GetThread();
        other->PushToLua(thread);
        lua_setfield(thread, LUA_GLOBALSINDEX, "other");
    }
    Run("a:ObjectFunction('Ping')");
    const int depth = std::stoi(Global(a->GetScript(), "depth")) + std::stoi(Global(b->GetScript(), "depth"));
    EXPECT_GT(depth, 10);
    EXPECT_LE(depth, 64);

    a->Update(0.1f);
    a->Update(0.1f);
    EXPECT_EQ(Global(a->GetScript(), "ticks"), "2");
    EXPECT_FALSE(a->GetScript()->IsNotStarted());
}

// The object keeps the objects its script handed over until it detaches,
// by reference: a script that still holds one keeps it alive after that.
TEST_F(ScriptHooksTest, ManagedObjectsLiveAsLongAsTheObjectOrTheScriptHoldsThem)
{
    Core::Pointer<Zemira::GameObject> holder = Scripted("holder.lua", "", true);
    holder->RunScript(false);
    holder->PushToLua(state);
    SetGlobalFromTop("holder");
    Run("held = NewKeepsake() holder:AddManagedObject(held, 'held') "
        "holder:AddManagedObject(NewKeepsake(), 'dropped') holder:AddManagedObject(42, 'not an object')");
    Run("collectgarbage()");
    EXPECT_EQ(holder->GetManagedObjects().GetCount(), 2u);
    EXPECT_EQ(Keepsake::alive, 2);
    holder->Detach();
    EXPECT_EQ(holder->GetManagedObjects().GetCount(), 0u);
    EXPECT_EQ(Keepsake::alive, 1);
    Run("held = nil collectgarbage()");
    EXPECT_EQ(Keepsake::alive, 0);
}
// The four network hooks: the sender's script adds its own values to the
// full and the update record, the copy's script (started by the full record,
// with "Constructor") reads them back. An object whose script is not enabled
// adds nothing.
TEST_F(ScriptHooksTest, NetworkHooksCarryTheScriptsOwnValues)
{
    const char* const text = R"lua(
      journal = ""
      local function note(text) journal = journal .. text .. ";" end
      function Constructor() note("Constructor") end
      function NetworkSave() self:SaveNetworkData(7, "full") end
      function NetworkSyncSend() self:SaveNetworkData(8) end
      function NetworkLoad() local n, t = self:LoadNetworkData() note("NetworkLoad " .. n .. " " .. t) end
      function NetworkSyncReceive() note("NetworkSyncReceive " .. self:LoadNetworkData()) end
    )lua";
    // Sprites: the tables of the derived classes hold the two data words.
    auto scripted = [&](bool enabled)
    {
        Core::Pointer<Zemira::GameObject> object(new Zemira::Sprite());
        object->SetScriptFileName(WriteScript("networked.lua", text));
        object->SetScriptEnabled(enabled);
        object->RunScript(false);
        return object;
    };
    Core::Pointer<Zemira::GameObject> host = scripted(true);
    Core::Pointer<Zemira::GameObject> copy(new Zemira::Sprite());
    for (const bool full : {true, false})
    {
        Core::MemoryFile file;
        host->SetNetworkFile(&file);
        full ? host->NetworkSave(file) : host->NetworkSyncSend(file);
        host->SetNetworkFile(nullptr);
        copy->SetNetworkFile(&file);
        full ? copy->NetworkLoad(file) : copy->NetworkSyncReceive(file);
        copy->SetNetworkFile(nullptr);
        EXPECT_EQ(file.GetRemaining(), 0u) << full;
    }
    ASSERT_TRUE(copy->IsScriptRunning());
    EXPECT_EQ(Global(copy->GetScript(), "journal"), "Constructor;NetworkLoad 7 full;NetworkSyncReceive 8;");

    Core::Pointer<Zemira::GameObject> quiet = scripted(false);
    Core::MemoryFile file;
    quiet->SetNetworkFile(&file);
    quiet->NetworkSyncSend(file);
    quiet->SetNetworkFile(nullptr);
    Core::Pointer<Zemira::GameObject> quietCopy(new Zemira::Sprite());
    quietCopy->NetworkSyncReceive(file);
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(quietCopy->GetScript(), nullptr);
}
} // namespace
