// The script words of viewports ("Viewport"). Positions and sizes are
// integers: numbers are truncated toward zero (NaN and infinities give 0,
// numbers past the int range are reduced modulo 2^32), and a negative size
// becomes 0. Positions are read back as held, not through a float.
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace ViewportWordsLocal
{
namespace
{
using Script::ArgumentCount;
using Script::CheckInt32;

int GetWidth(lua_State* state, Viewport& self)
{
    // PushNumber's answer is passed on as the number of results.
    return PushNumber(state, self.GetWidth());
}

int GetHeight(lua_State* state, Viewport& self)
{
    return PushNumber(state, self.GetHeight());
}

int Set(lua_State* state, Viewport& self)
{
    // All four numbers or nothing: a shorter call leaves the rectangle as it was.
    if (ArgumentCount(state) < 4)
        return 0;
    // All four are converted before the viewport is touched.
    const int32_t x = CheckInt32(state, 1);
    const int32_t y = CheckInt32(state, 2);
    const int32_t width = CheckInt32(state, 3);
    const int32_t height = CheckInt32(state, 4);
    self.Set(x, y, width, height);
    return 0;
}

int Get(lua_State* state, Viewport& self)
{
    const Engine::Viewport& rectangle = *self.GetEngineViewport();
    PushNumber(state, rectangle.x);
    PushNumber(state, rectangle.y);
    PushNumber(state, self.GetWidth());
    PushNumber(state, self.GetHeight());
    // Four separate results in the order Set takes them, so a script can pass the results of Get
    // straight to Set.
    return 4;
}

// One body serves both sizes, with the setter as template argument. The setter does the clamping:
// -5 is stored as 0.
template <void (Viewport::*Set)(int32_t)> int SetSize(lua_State* state, Viewport& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(CheckInt32(state, 1));
    return 0;
}

// Two numbers, or one table with "X" and "Y".
int SetPosition(lua_State* state, Viewport& self)
{
    // The table is tested first because it is a single argument, which the count check below would
    // turn away. A table with X = 12.9 and Y = -3.7 moves the viewport to 12, -3.
    if (lua_istable(state, 1))
    {
        const Math::Point2D point = Script::LuaGetPoint(state, 1);
        self.SetPosition(Core::ToInt32(point.x), Core::ToInt32(point.y));
        return 0;
    }
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t x = CheckInt32(state, 1);
    const int32_t y = CheckInt32(state, 2);
    self.SetPosition(x, y);
    return 0;
}

// X chooses the coordinate at compile time. From position 10, 20, "SetPositionX" with 5 gives 5,
// 20, and "SetPositionY" with 5 gives 10, 5.
template <bool X> int SetPositionComponent(lua_State* state, Viewport& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t value = CheckInt32(state, 1);
    // The other coordinate as held: a float would round it beyond 2^24.
    const Engine::Viewport& rectangle = *self.GetEngineViewport();
    self.SetPosition(X ? value : rectangle.x, X ? rectangle.y : value);
    return 0;
}

int GetPosition(lua_State* state, Viewport& self)
{
    const Math::Point2D position = self.GetPosition();
    Script::LuaPushPoint(state, position.x, position.y);
    return 1;
}

template <bool X> int GetPositionComponent(lua_State* state, Viewport& self)
{
    const Engine::Viewport& rectangle = *self.GetEngineViewport();
    return PushNumber(state, X ? rectangle.x : rectangle.y);
}

int SetClearColor(lua_State* state, Viewport& self)
{
    // Read into a local first, so the viewport keeps its colour when ReadColor reports failure.
    Math::Vector4D color;
    if (ReadColor(state, color))
        self.SetClearColor(color);
    return 0;
}

int GetClearColor(lua_State* state, Viewport& self)
{
    const Math::Vector4D& color = self.GetClearColor();
    Script::LuaPushColor(state, color.x, color.y, color.z, color.w);
    return 1;
}

int SetCamera(lua_State* state, Viewport& self)
{
    // When ToCounted yields null the present camera stays: this word can replace a camera but not
    // take it away.
    if (Camera* camera = ToCounted<Camera>(state, 1))
        self.SetCamera(camera);
    return 0;
}

int GetCamera(lua_State* state, Viewport& self)
{
    Camera* camera = self.GetCamera();
    // No result at all, which a script that assigns the call reads as nil.
    if (!camera)
        return 0;
    // The camera pushes itself, and the 1 returned below counts that value.
    camera->PushToLua(state);
    return 1;
}

int SetName(lua_State* state, Viewport& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetName(CheckString(state, 1));
    return 0;
}

int GetName(lua_State* state, Viewport& self)
{
    PushString(state, self.GetName());
    return 1;
}

int SetBackground(lua_State* state, Viewport& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetBackground(CheckString(state, 1));
    return 0;
}

int GetBackground(lua_State* state, Viewport& self)
{
    // After SetBackground this is the path as the script gave it. After a save game is loaded it
    // is the full path that Load built, or empty if the file named no image.
    PushString(state, self.GetBackground());
    return 1;
}

// Bound makes a plain script function from a word that takes a Viewport reference, so a new word
// needs only its function and a row in the table.
template <int (*F)(lua_State*, Viewport&)> constexpr Script::ScriptWord V = &Script::Bound<Viewport, F>;

// The templates are instantiated here, once for width and once for height, once for X and once for
// Y. The null pair must stay last, as it closes the table.
const Script::ScriptMethodEntry kViewportWords[] = {
    {"GetWidth", V<GetWidth>},
    {"GetHeight", V<GetHeight>},
    {"Set", V<Set>},
    {"Get", V<Get>},
    {"SetWidth", V<SetSize<&Viewport::SetWidth>>},
    {"SetHeight", V<SetSize<&Viewport::SetHeight>>},
    {"SetPosition", V<SetPosition>},
    {"SetPositionX", V<SetPositionComponent<true>>},
    {"SetPositionY", V<SetPositionComponent<false>>},
    {"GetPosition", V<GetPosition>},
    {"GetPositionX", V<GetPositionComponent<true>>},
    {"GetPositionY", V<GetPositionComponent<false>>},
    {"SetClearColor", V<SetClearColor>},
    {"GetClearColor", V<GetClearColor>},
    {"SetCamera", V<SetCamera>},
    {"GetCamera", V<GetCamera>},
    {"SetName", V<SetName>},
    {"GetName", V<GetName>},
    {"SetBackground", V<SetBackground>},
    {"GetBackground", V<GetBackground>},
    {nullptr, nullptr},
};
} // namespace
} // namespace ViewportWordsLocal

void AddViewportTable()
{
    using namespace ViewportWordsLocal;
    // A viewport derives from Core::Object directly and is no game object, so it is resolved as a
    // counted object and its table holds just the words above. Static, so the class description
    // outlives this call.
    static const Script::ScriptClass kClass = {"Viewport", nullptr, &Script::ResolveCounted<Viewport>,
                                               kViewportWords, nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
