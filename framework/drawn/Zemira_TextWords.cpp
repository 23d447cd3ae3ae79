// The script words of texts ("Text"): the game-object words, then the
// string, the HUD-object flag and "Clone".
#include "framework/drawn/Zemira_Text.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace TextWordsLocal
{
namespace
{
// A call without arguments leaves the text as it is and returns nothing to the script.
int SetText(lua_State* state, Text& self)
{
    if (Script::ArgumentCount(state) >= 1)
        self.SetText(CheckString(state, 1));
    return 0;
}

int GetText(lua_State* state, Text& self)
{
    PushString(state, self.GetText());
    return 1;
}

int SetHUDObject(lua_State* state, Text& self)
{
    if (Script::ArgumentCount(state) >= 1)
        self.SetHUDObject(Script::ToBool(state, 1));
    return 0;
}

int IsHUDObject(lua_State* state, Text& self)
{
    lua_pushboolean(state, self.IsHUDObject() ? 1 : 0);
    return 1;
}

// Wraps a word written for a Text reference into the plain function the table holds. The word is a
// template argument, so each one gets its own wrapper.
template <int (*F)(lua_State*, Text&)> constexpr Script::ScriptWord T = &OnGameObject<Text, F>;

// "Clone" is bound through GameObject, the type CloneWord works on, and not through T. New words
// go before the null pair that closes the table.
const Script::ScriptMethodEntry kTextWords[] = {
    {"SetText", T<SetText>},
    {"GetText", T<GetText>},
    {"SetHUDObject", T<SetHUDObject>},
    {"IsHUDObject", T<IsHUDObject>},
    {"Clone", &OnGameObject<GameObject, CloneWord>},
    {nullptr, nullptr},
};
} // namespace
} // namespace TextWordsLocal

void AddTextTable()
{
    using namespace TextWordsLocal;
    // Static, so the game-object words and kTextWords are joined once, on the first call, and the
    // result outlives it.
    static const Script::ScriptClass kClass = {
        "Text", nullptr, &ResolveGameObject<Text>,
        ComposeGameObjectTable(LeftOut::NetworkOwnerAndCollidedData, kTextWords), nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
