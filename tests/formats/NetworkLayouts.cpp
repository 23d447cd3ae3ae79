// Network records of game objects: the full record a peer makes its copy
// from, the update record, an object in a network stream, and script values.
#include <lua.hpp>

#include "framework/drawn/Zemira_Text.h"
#include "framework/network/Zemira_NetworkFile.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/network/Zemira_NetworkScriptValues.h"
#include "framework/objects/Zemira_GameObject.h"
#include "script/Script_Prelude.h"
#include "tests/formats/LayoutFixture.h"

namespace Layout
{
namespace
{
using Zemira::GameObject;

void FillSample(GameObject& object)
{
    object.SetName("Ball");
    object.SetPosition(10.0f, -20.0f);
    object.SetCenter(Math::Point2D(4.0f, 5.0f));
    object.SetRotationAngle(30.0f);
    object.SetScale(2.0f, 0.5f);
    object.SetVisible(false);
    object.SetLifeTime(7.0f);
    object.SetZOrder(3.0f);
    object.SetModulationColor(0.1f, 0.2f, 0.3f, 0.4f);
    object.SetNetworkId(new (__FILE__, __LINE__) Zemira::NetObjectID(6, 42));
}

// Name; position, centre; angle, scale x, scale y; visible; life time, age,
// z-order; colour; two reserved words; the identity byte and the identity;
// script enabled, script file, script cloned, script constructed.
Fixture FullRecord()
{
    return Fixture()
        .Str("Ball")
        .Floats({10, -20, 4, 5})
        .Floats({30, 2, 0.5f})
        .U8(0)
        .Floats({7, 0, 3})
        .Floats({0.1f, 0.2f, 0.3f, 0.4f})
        .U32(0)
        .U32(0)
        .U8(1)
        .U32(6)
        .U32(42)
        .U8(0)
        .Str("")
        .U8(0)
        .U8(0);
}

// Name; position, centre; angle, scale x, scale y; visible; colour; script
// enabled and constructed (the script file follows only when both are 1).
Fixture UpdateRecord()
{
    return Fixture()
        .Str("Ball")
        .Floats({10, -20, 4, 5})
        .Floats({30, 2, 0.5f})
        .U8(0)
        .Floats({0.1f, 0.2f, 0.3f, 0.4f})
        .U8(0)
        .U8(0);
}

// The copy's side of an update: a copy made from a full record takes its
// first update at once, and writes back what it took.
template <class T> bool UpdateReadBack(Core::File& in, Core::File& out)
{
    T copy;
    Core::MemoryFile full;
    T().NetworkSave(full);
    copy.NetworkLoad(full);
    copy.NetworkSyncReceive(in);
    copy.NetworkSyncSend(out);
    return !in.HasFailed();
}

// Reads what is left of `in` as a network stream over the same bytes.
std::vector<uint8_t> Rest(Core::File& in)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(in.GetRemaining()));
    in.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// A state with the script constructors of points, vectors and colours.
struct ScriptState
{
    ScriptState() : state(luaL_newstate()) { Script::RunScriptPrelude(state); }
    ~ScriptState() { lua_close(state); }
    lua_State* state;
};

// Pushes the values the script words would get, saves them and reads them back.
Case ScriptValuesCase(const std::string& name, const char* values, std::function<Fixture()> fixture)
{
    Case c;
    c.name = name;
    c.fixture = std::move(fixture);
    c.write = [values](Core::File& file)
    {
        ScriptState script;
        luaL_loadstring(script.state, (std::string("return ") + values).c_str());
        lua_call(script.state, 0, LUA_MULTRET);
        Zemira::NetworkScriptValues::Save(script.state, file);
    };
    c.readBack = [](Core::File& in, Core::File& out)
    {
        ScriptState script;
        Zemira::NetworkScriptValues::Load(script.state, in);
        Zemira::NetworkScriptValues::Save(script.state, out);
        return !in.HasFailed();
    };
    return c;
}
} // namespace

std::vector<Case> NetworkCases()
{
    std::vector<Case> cases;
    {
        Case c;
        c.name = "GameObjectFullNetworkRecord";
        c.fixture = FullRecord;
        c.write = [](Core::File& file)
        {
            GameObject object;
            FillSample(object);
            object.NetworkSave(file);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            GameObject object;
            object.NetworkLoad(in);
            object.NetworkSave(out);
            return !in.HasFailed();
        };
        cases.push_back(c);
    }
    {
        Case c;
        c.name = "GameObjectUpdateRecord";
        c.fixture = UpdateRecord;
        c.write = [](Core::File& file)
        {
            GameObject object;
            FillSample(object);
            object.NetworkSyncSend(file);
        };
        c.readBack = &UpdateReadBack<GameObject>;
        cases.push_back(c);
    }
    {
        // The game object's record, then the text.
        Case c;
        c.name = "TextFullNetworkRecord";
        c.fixture = [] { return FullRecord().Str("Hello"); };
        c.write = [](Core::File& file)
        {
            Zemira::Text text;
            FillSample(text);
            text.SetText("Hello");
            text.NetworkSave(file);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            Zemira::Text text;
            text.NetworkLoad(in);
            text.NetworkSave(out);
            return !in.HasFailed();
        };
        cases.push_back(c);
    }
    {
        // The game object's update, then the text and the HUD flag.
        Case c;
        c.name = "TextUpdateRecord";
        c.fixture = [] { return UpdateRecord().Str("Hello").U8(1); };
        c.write = [](Core::File& file)
        {
            Zemira::Text text;
            FillSample(text);
            text.SetText("Hello");
            text.SetHUDObject(true);
            text.NetworkSyncSend(file);
        };
        c.readBack = &UpdateReadBack<Zemira::Text>;
        cases.push_back(c);
    }
    {
        // Presence byte, class name, the full record.
        Case c;
        c.name = "ObjectInNetworkStream";
        c.fixture = [] { return Fixture().U8(1).Str("Zemira::GameObject").Then(FullRecord()); };
        c.write = [](Core::File& file)
        {
            Zemira::NetworkFile stream;
            GameObject object;
            FillSample(object);
            stream.WriteObject(&object);
            file.Write(stream.GetData(), stream.GetSize());
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            Zemira::ZemNet network;
            Zemira::NetworkObjects prototypes(network, nullptr);
            prototypes.AddBaseNetObject(new (__FILE__, __LINE__) GameObject(), "Ball");
            const std::vector<uint8_t> bytes = Rest(in);
            Zemira::NetworkFile stream(bytes.data(), static_cast<uint32_t>(bytes.size()), &prototypes);
            Core::Pointer<GameObject> object = dynamic_cast<GameObject*>(stream.ReadObject());
            if (!object || stream.HasFailed() || stream.GetRemaining() != 0)
                return false;
            Zemira::NetworkFile again;
            again.WriteObject(object.Get());
            out.Write(again.GetData(), again.GetSize());
            return true;
        };
        cases.push_back(c);
    }
    // The count, then each value's tag and what it carries.
    cases.push_back(ScriptValuesCase(
        "ScriptValuesNumberTextNilBoolean", "5, 'abc', nil, true",
        [] {
            return Fixture().U32(4).Str("tnum").F64(5.0).Str("string").Str("abc").Str("nil").Str("tbool").U8(
                1);
        }));
    cases.push_back(
        ScriptValuesCase("ScriptValuesPointVectorColor",
                         "{className = 'Point2D', X = 1, Y = 2}, {className = 'Vector2D', X = -3, Y = 0.5}, "
                         "{className = 'Color', R = 0.25, G = 0.5, B = 0.75, A = 1}",
                         []
                         {
                             return Fixture()
                                 .U32(3)
                                 .Str("ttable")
                                 .Str("Point2D")
                                 .F64(1)
                                 .F64(2)
                                 .Str("ttable")
                                 .Str("Vector2D")
                                 .F64(-3)
                                 .F64(0.5)
                                 .Str("ttable")
                                 .Str("Color")
                                 .F64(0.25)
                                 .F64(0.5)
                                 .F64(0.75)
                                 .F64(1);
                         }));
    return cases;
}
} // namespace Layout
