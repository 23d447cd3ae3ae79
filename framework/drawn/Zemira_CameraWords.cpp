// The script words of cameras ("Camera"): the game-object words, then the
// field of view, the free-fly step, the active camera and "Clone".
#include "framework/drawn/Zemira_Camera.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace CameraWordsLocal
{
namespace
{
int SetFOV(lua_State* state, Camera& self)
{
    // Called without an argument, the word leaves the field of view as it is.
    if (Script::ArgumentCount(state) >= 1)
        self.SetFOV(Script::CheckFloat(state, 1));
    return 0;
}

int GetFOV(lua_State* state, Camera& self)
{
    lua_pushnumber(state, self.GetFOV());
    // The return value is the number of results left on the Lua stack: 1 for the getters, 0 for
    // the words that only act.
    return 1;
}

int UpdateFromKeyboard(lua_State*, Camera& self)
{
    self.UpdateFromKeyboard();
    return 0;
}

int MakeActiveListener(lua_State*, Camera& self)
{
    self.MakeActiveListener();
    return 0;
}

int IsActiveListener(lua_State* state, Camera& self)
{
    lua_pushboolean(state, self.IsActiveListener() ? 1 : 0);
    return 1;
}

// Wraps a function that takes a Camera into the plain word type the table holds. The function is a
// template argument, so each one gets its own wrapper at compile time.
template <int (*F)(lua_State*, Camera&)> constexpr Script::ScriptWord C = &OnGameObject<Camera, F>;

// The pair of nulls ends the list and has to stay last. "Clone" is bound through GameObject
// instead of Camera, so it needs no camera function of its own.
const Script::ScriptMethodEntry kCameraWords[] = {
    {"SetFOV", C<SetFOV>},
    {"GetFOV", C<GetFOV>},
    {"UpdateFromKeyboard", C<UpdateFromKeyboard>},
    {"MakeActiveListener", C<MakeActiveListener>},
    {"IsActiveListener", C<IsActiveListener>},
    {"Clone", &OnGameObject<GameObject, CloneWord>},
    {nullptr, nullptr},
};
} // namespace
} // namespace CameraWordsLocal

void AddCameraTable()
{
    using namespace CameraWordsLocal;
    // Static, so the table is composed once, on the first call, and stays alive until the process
    // ends.
    static const Script::ScriptClass kClass = {
        "Camera", nullptr, &ResolveGameObject<Camera>,
        ComposeGameObjectTable(LeftOut::NetworkOwnerAndCollidedData, kCameraWords), nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
