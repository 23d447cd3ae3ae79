// The scripted particle emitter: its hooks, a clone's script, its stored
// form with the managed objects, and its words.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Strings = std::vector<std::string>;

// Emits every particle at (7, 8) heading up, counts its updates, and keeps a
// text it made as a managed object.
const char* const kEmitterScript = R"lua(
  updates = 0
  function Constructor() constructed = (constructed or 0) + 1 self:AddManagedObject(NewKept(), "kept") end
  function GetPositionAndDirection(dt)
    local p = CreatePoint() p.X = 7 p.Y = 8
    local d = CreateVector() d.Y = 1
    asked = dt
    return p, d
  end
  function Update(dt) updates = updates + 1 end
  function OnClone(source) clonedFrom = source:GetPositionAndDirection(0).X end
  function Save() saved = true end
  function Load() loaded = true end
)lua";

// A managed object whose record is one number.
class Kept : public Core::Object
{
public:
    void Save(Core::File& file) override { file.WriteUInt32(value); }
    void Load(Core::File& file) override { value = file.ReadUInt32(); }
    Core::Object* Clone() const override
    {
        auto* copy = new (__FILE__, __LINE__) Kept();
        copy->value = value + 1;
        return copy;
    }
    uint32_t value = 5;
};

int NewKept(lua_State* state)
{
    (new (__FILE__, __LINE__) Kept())->PushToLua(state);
    return 1;
}

class EmitterScriptTest : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        lua_register(state, "NewKept", &NewKept);
        WriteScript("emitter.lua", kEmitterScript);
    }

    static uint32_t KeptValue(const Zemira::ParticleEmitter& emitter)
    {
        return static_cast<Kept*>(emitter.GetManagedObjects().GetObject(0))->value;
    }
};

// Without a constructed script the caller's values stay; with one, the
// script's hooks answer (dt handed on), and a system emits from them.
TEST_F(EmitterScriptTest, TheScriptAnswersWhereParticlesStartAndWhichWayTheyLeave)
{
    Core::Pointer<Zemira::ParticleEmitter> emitter(new Zemira::ParticleEmitter());
    Math::Point2D position(1, 2);
    Math::Vector2D direction(3, 4);
    emitter->SetScriptName("emitter.lua");
    emitter->GetPositionAndDirection(0.5f, position, direction);
    emitter->Update(0.5f);
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(direction.y, 4.0f);
    EXPECT_EQ(emitter->GetScript(), nullptr);

    emitter->RunScript();
    EXPECT_TRUE(emitter->IsScriptConstructed());
    emitter->GetPositionAndDirection(0.25f, position, direction);
    EXPECT_EQ(position.x, 7.0f);
    EXPECT_EQ(position.y, 8.0f);
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_EQ(direction.y, 1.0f);
    EXPECT_EQ(Global(emitter->GetScript(), "asked"), "0.25");

    Core::Pointer<Zemira::ParticleSystem> system(
        new Zemira::ParticleSystem("\\Resources\\ParticleSystems\\NONE.png", 4, 64.0f, {0.0f, 0.0f}));
    system->SetEmitter(emitter.Get());
    system->SetEmissionRate(400.0f, 400.0f);
    system->SetParticleLifeTime(5.0f, 5.0f);
    system->SetParticleSpeed(0.0f, 0.0f);
    system->UpdateInternal(0.01f);
    EXPECT_EQ(Global(emitter->GetScript(), "updates"), "1");
    for (const Zemira::Particle& particle : system->GetParticles())
    {
        EXPECT_TRUE(particle.alive);
        EXPECT_EQ(particle.startPosition.x, 7.0f);
        EXPECT_EQ(particle.startPosition.y, 8.0f);
    }
}

// A clone of an emitter whose script is constructed starts its own script
// from the source's chunk (no "Constructor"), gets clones of the managed
// objects as its globals and hears "OnClone" with the source; a clone of an
// emitter without one has no script and no managed objects.
TEST_F(EmitterScriptTest, AClonesScriptStartsFromItsSourcesWithCopiesOfItsObjects)
{
    Core::Pointer<Zemira::PointEmitter> source(new Zemira::PointEmitter(Math::Point2D(3, 4)));
    Core::Pointer<Zemira::ParticleEmitter> bare(static_cast<Zemira::ParticleEmitter*>(source->Clone()));
    EXPECT_EQ(bare->GetScript(), nullptr);
    EXPECT_EQ(bare->GetManagedObjects().GetCount(), 0u);

    source->SetScriptName("emitter.lua");
    source->RunScript();
    Core::Pointer<Zemira::ParticleEmitter> copy(static_cast<Zemira::ParticleEmitter*>(source->Clone()));
    ASSERT_NE(dynamic_cast<Zemira::PointEmitter*>(copy.Get()), nullptr);
    ASSERT_NE(copy->GetScript(), nullptr);
    EXPECT_NE(copy->GetScript(), source->GetScript());
    EXPECT_TRUE(copy->IsScriptCloned());
    EXPECT_EQ(Global(copy->GetScript(), "constructed"), "nil");
    EXPECT_EQ(Global(copy->GetScript(), "clonedFrom"), "3");
    EXPECT_EQ(Global(copy->GetScript(), "kept"), "Object");
    ASSERT_EQ(copy->GetManagedObjects().GetCount(), 1u);
    EXPECT_EQ(KeptValue(*copy), 6u);
    // The copy's self is the copy: a shape answers from its own geometry.
    copy->PushToLua(state);
    SetGlobalFromTop("copy");
    EXPECT_EQ(Values("local p = copy:GetPositionAndDirection(0) return getmetatable(copy), p.X, p.Y"),
              (Strings{"PointEmitter", "3", "4"}));
}

// The stored form: the four script fields, then (constructed, enabled and
// running) each managed object's record and "Save"; then the shape's fields.
// Loading runs the script again, whose "Constructor" hands its objects over
// anew, reads their records and runs "Load". Without the enabled flag the
// script is not run and no managed data is read.
TEST_F(EmitterScriptTest, TheStoredFormCarriesTheManagedObjectsBeforeTheShape)
{
    const std::vector<uint8_t> record =
        ::Test::ByteFixture().U8(1).Str("emitter.lua").U8(0).U8(1).U32(9).Floats({3, 4, 10, 20}).data;
    Core::MemoryFile reading(record.data(), static_cast<uint32_t>(record.size()));
    Core::Pointer<Zemira::PointEmitter> loaded(new Zemira::PointEmitter());
    loaded->Load(reading);
    EXPECT_EQ(reading.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetPosition().y, 4.0f);
    EXPECT_EQ(loaded->GetMaxAngle(), 20.0f);
    EXPECT_EQ(Global(loaded->GetScript(), "constructed"), "1");
    EXPECT_EQ(Global(loaded->GetScript(), "loaded"), "true");
    ASSERT_EQ(loaded->GetManagedObjects().GetCount(), 1u);
    EXPECT_EQ(KeptValue(*loaded), 9u);

    Core::MemoryFile saved;
    loaded->Save(saved);
    EXPECT_EQ(std::vector<uint8_t>(saved.GetData(), saved.GetData() + saved.GetSize()), record);
    EXPECT_EQ(Global(loaded->GetScript(), "saved"), "true");

    const std::vector<uint8_t> disabled =
        ::Test::ByteFixture().U8(1).Str("emitter.lua").U8(0).U8(0).Floats({3, 4, 10, 20}).data;
    Core::MemoryFile plain(disabled.data(), static_cast<uint32_t>(disabled.size()));
    Core::Pointer<Zemira::PointEmitter> unscripted(new Zemira::PointEmitter());
    unscripted->Load(plain);
    EXPECT_EQ(unscripted->GetScript(), nullptr);
    EXPECT_EQ(unscripted->GetMaxAngle(), 20.0f);
}

// The six words, the same in every emitter table, each table refusing the
// other classes' emitters.
TEST_F(EmitterScriptTest, EveryEmitterClassAnswersTheSixWords)
{
    Core::Pointer<Zemira::ParticleEmitter> scripted(new Zemira::ParticleEmitter());
    scripted->PushToLua(state);
    SetGlobalFromTop("scripted");
    Core::Pointer<Zemira::LineEmitter> line(
        new Zemira::LineEmitter(Math::Point2D(0, 0), Math::Point2D(10, 0)));
    line->PushToLua(state);
    SetGlobalFromTop("line");
    const std::vector<std::pair<std::string, Strings>> rows = {
        {"local p, d = scripted:GetPositionAndDirection(1) return p.className, p.X, d.className, d.Y",
         {"Point2D", "0", "Vector2D", "0"}},
        {"return scripted:ObjectFunction('GetPositionAndDirection', 1, 0)", {}},
        {"scripted:SetScript('emitter.lua') scripted:RunScript() "
         "return scripted:GetPositionAndDirection(1).X, scripted:ObjectFunction('GetPositionAndDirection', "
         "1, 0).Y",
         {"7", "8"}},
        {"local c = scripted:Clone() return getmetatable(c), c:GetPositionAndDirection(1).X",
         {"ParticleEmitter", "7"}},
        {"local p, d = line:GetPositionAndDirection(1) return p.Y, d.X, d.Y", {"0", "-0", "1"}},
        {"return getmetatable(line:Clone())", {"LineEmitter"}},
        {"line:AddManagedObject(7, 'x') line:AddManagedObject(NewKept()) return "
         "line:GetPositionAndDirection()",
         {}},
    };
    for (const auto& [code, expected] : rows)
        EXPECT_EQ(Values(code), expected) << code;
    EXPECT_EQ(line->GetManagedObjects().GetCount(), 0u);
    lua_getglobal(state, "line");
    EXPECT_NE(Error("local f = line.Clone return f(scripted)"), "")
        << "a line emitter's word refuses another class";
    lua_pop(state, 1);
}
} // namespace
