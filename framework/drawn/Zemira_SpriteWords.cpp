// The script words of sprites ("Sprite"): the game-object words, then the
// animation controls, the viewport test, the debug displays and "Clone".
// Animation and frame indices are numbers truncated toward zero; a force
// flag left out is false.
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"
#include "render/scene/Engine_Sprite.h"
#include "render/scene/Engine_SpriteAnimation.h"

namespace Zemira
{
namespace ScriptWords
{
namespace SpriteWordsLocal
{
namespace
{
using Script::ArgumentCount;
using Script::CheckFloat;
using Script::CheckUInt32;
using Script::ToBool;

// Reports one result to Lua, although the colour has four components.
int PushColor(lua_State* state, const Math::Vector4D& color)
{
    Script::LuaPushColor(state, color.x, color.y, color.z, color.w);
    return 1;
}

// Called without an argument, a flip is cleared.
template <void (Sprite::*Set)(bool)> int SetFlag(lua_State* state, Sprite& self)
{
    (self.*Set)(ToBool(state, 1));
    return 0;
}

// Unlike SetFlag, a call without an argument changes nothing here. The table uses it for looping,
// the HUD flag and the two debug displays, and keeps SetFlag for the flips.
template <void (Sprite::*Set)(bool)> int SetRequiredFlag(lua_State* state, Sprite& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(ToBool(state, 1));
    return 0;
}

template <bool (Sprite::*Get)() const> int GetFlag(lua_State* state, Sprite& self)
{
    return PushBool(state, (self.*Get)());
}

// Asks the engine node directly for states that Sprite has no getter for. Without a node the
// answer is false.
template <bool (Engine::Sprite::*Get)() const> int GetNodeFlag(lua_State* state, Sprite& self)
{
    return PushBool(state, self.GetNode() && (self.GetNode()->*Get)());
}

// Takes both indices from the sprite itself, so the answer is the delay of the frame it is on now,
// or 0 when they name no frame.
int GetCurrentFrameDelay(lua_State* state, Sprite& self)
{
    return PushNumber(state,
                      self.GetFrameDelay(self.GetCurrentAnimationIndex(), self.GetCurrentFrameIndex()));
}

int GetFrameDelay(lua_State* state, Sprite& self)
{
    // Both indices are required: with fewer the script receives no value, which is not the same as
    // the 0 given for an unknown frame.
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t animation = CheckUInt32(state, 1);
    const uint32_t frame = CheckUInt32(state, 2);
    return PushNumber(state, self.GetFrameDelay(animation, frame));
}

// R differs between the getters (the count is unsigned, the sizes are signed), so the result is
// widened to double, which holds either exactly.
template <class R, R (Sprite::*Get)(uint32_t) const> int GetOfAnimation(lua_State* state, Sprite& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    return PushNumber(state, static_cast<double>((self.*Get)(CheckUInt32(state, 1))));
}

// index, force (false when left out)
template <void (Sprite::*Set)(uint32_t, bool)> int SetIndex(lua_State* state, Sprite& self)
{
    // The call goes through Sprite's setters, which forward only a changed index. Passing force
    // therefore does nothing for the index that is already current.
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckUInt32(state, 1), ToBool(state, 2));
    return 0;
}

template <uint32_t (Sprite::*Get)() const> int GetIndex(lua_State* state, Sprite& self)
{
    return PushNumber(state, (self.*Get)());
}

// Goes straight to the engine node and hands it the optional argument as its flag; a sprite
// without a node ignores the call.
template <void (Engine::Sprite::*Go)(bool)> int GoToFrame(lua_State* state, Sprite& self)
{
    if (self.GetNode())
        (self.GetNode()->*Go)(ToBool(state, 1));
    return 0;
}

int SetAnimationSpeed(lua_State* state, Sprite& self)
{
    // A negative speed becomes 0 in Sprite's setter, so a script cannot run an animation backwards
    // with it.
    if (ArgumentCount(state) >= 1)
        self.SetAnimationSpeed(CheckFloat(state, 1));
    return 0;
}

int GetAnimationSpeed(lua_State* state, Sprite& self)
{
    // A sprite without a node answers 0 here, while Sprite::Save writes speed 1 for it.
    return PushNumber(state, self.GetNode() ? self.GetNode()->GetAnimationSpeed() : 0.0f);
}

// Plays when called without an argument.
int Play(lua_State* state, Sprite& self)
{
    // lua_isnone is true only for a missing argument, not for an explicit nil. So Play() plays,
    // while Play(nil) is decided by ToBool like any other value.
    self.Play(lua_isnone(state, 1) ? true : ToBool(state, 1));
    return 0;
}

int Stop(lua_State*, Sprite& self)
{
    // The same as Play(false), so it also rewinds to frame 0. Pause is the word to use when
    // playing should resume later.
    self.Play(false);
    return 0;
}

int Pause(lua_State*, Sprite& self)
{
    if (self.GetNode())
        self.GetNode()->Pause();
    return 0;
}

int GetAnimationsCount(lua_State* state, Sprite& self)
{
    return PushNumber(state, self.GetAnimationsCount());
}

// The name of the current animation; empty when there is none.
const Core::String& CurrentAnimationName(const Sprite& self)
{
    // The function returns a reference, so the empty answer must outlive the call, which a static
    // string does. The other answer refers to the name inside the animation and is good only as
    // long as that animation exists.
    static const Core::String kNone;
    Engine::Sprite* node = self.GetNode();
    const uint32_t index = self.GetCurrentAnimationIndex();
    // The index is compared with the count before the cast, so GetAnimation is asked only for an
    // animation the node holds.
    return node && index < self.GetAnimationsCount() ? node->GetAnimation(static_cast<int32_t>(index))->name
                                                     : kNone;
}

// Only a name other than the current animation's selects; an unknown one
// selects animation 0.
int SetCurrentAnimationName(lua_State* state, Sprite& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const bool force = ToBool(state, 2);
    const Core::String name = CheckString(state, 1);
    // The name goes directly to the node, so the comparison that Sprite's index setters make has
    // to be repeated here. Asking for the current name does nothing, even with force.
    if (self.GetNode() && name != CurrentAnimationName(self))
        self.GetNode()->SetCurrentAnimationName(name, force);
    return 0;
}

int GetCurrentAnimationName(lua_State* state, Sprite& self)
{
    PushString(state, CurrentAnimationName(self));
    return 1;
}

// A viewport object, or the index of a viewport of the current level (one
// past them answers false); anything else answers nothing.
int IsInViewport(lua_State* state, Sprite& self)
{
    // lua_type looks at the actual type, whereas lua_isnumber would also accept a string such as
    // "1" as an index.
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        const uint32_t index = CheckUInt32(state, 1);
        const Game* game = Game::GetInstance();
        const Level* level = game ? game->GetCurrentLevel() : nullptr;
        // The viewport is passed on unchecked because Sprite::IsInViewport answers false for null.
        // A missing game or level also gives false.
        return PushBool(state, level && self.IsInViewport(level->GetViewport(index)));
    }
    if (Viewport* viewport = ToCounted<Viewport>(state, 1))
        return PushBool(state, self.IsInViewport(viewport));
    return 0;
}

int SetCollisionActorIndex(lua_State* state, Sprite& self)
{
    // Stores the index only. The collision object keeps the actor it has until BindCollisionActor
    // runs.
    if (ArgumentCount(state) >= 1)
        self.SetCollisionActorIndex(Script::CheckInt32(state, 1));
    return 0;
}

template <void (Sprite::*Set)(const Math::Vector4D&)> int SetColor(lua_State* state, Sprite& self)
{
    // The sprite's colour is replaced only when ReadColor succeeds. Display objects already shown
    // take the new colour at the next display update, which sets it on each object it follows.
    Math::Vector4D color;
    if (ReadColor(state, color))
        (self.*Set)(color);
    return 0;
}

template <const Math::Vector4D& (Sprite::*Get)() const> int GetColor(lua_State* state, Sprite& self)
{
    return PushColor(state, (self.*Get)());
}
} // namespace
} // namespace SpriteWordsLocal

// The copy takes "self" and starts from its source's compiled script when it
// got a script of its own; it belongs to no layer until one is given it.
int CloneWord(lua_State* state, GameObject& self)
{
    // Clone is virtual, so the copy has the class of self even though this word is written for
    // GameObject. The cast is needed because Clone returns a Core::Object.
    auto* copy = static_cast<GameObject*>(self.Clone());
    // Done before the push, so the calling script receives a copy whose own script has already
    // been dealt with.
    copy->StartCopiedScript();
    copy->PushToLua(state);
    return 1;
}

namespace SpriteWordsLocal
{
namespace
{
// Fixes the class to Sprite, so that the entries below only name their function.
template <int (*F)(lua_State*, Sprite&)> constexpr Script::ScriptWord S = &OnGameObject<Sprite, F>;

// "Clone" does without the S shorthand because CloneWord takes a GameObject, not a Sprite. The
// null pair must stay last.
const Script::ScriptMethodEntry kSpriteWords[] = {
    {"SetFlipHorizontal", S<SetFlag<&Sprite::SetFlipHorizontal>>},
    {"GetFlipHorizontal", S<GetFlag<&Sprite::GetFlipHorizontal>>},
    {"SetFlipVertical", S<SetFlag<&Sprite::SetFlipVertical>>},
    {"GetFlipVertical", S<GetFlag<&Sprite::GetFlipVertical>>},
    {"GetCurrentFrameDelay", S<GetCurrentFrameDelay>},
    {"GetFrameDelay", S<GetFrameDelay>},
    {"GetFramesCount", S<GetOfAnimation<uint32_t, &Sprite::GetFramesCount>>},
    {"GetFrameWidth", S<GetOfAnimation<int32_t, &Sprite::GetFrameWidth>>},
    {"GetFrameHeight", S<GetOfAnimation<int32_t, &Sprite::GetFrameHeight>>},
    {"SetCurrentFrameIndex", S<SetIndex<&Sprite::SetCurrentFrameIndex>>},
    {"GetCurrentFrameIndex", S<GetIndex<&Sprite::GetCurrentFrameIndex>>},
    {"IsEndOfAnimation", S<GetNodeFlag<&Engine::Sprite::IsEndOfAnimation>>},
    {"SetLoop", S<SetRequiredFlag<&Sprite::SetLoop>>},
    {"GetLoop", S<GetNodeFlag<&Engine::Sprite::GetLoop>>},
    {"GoToFirstFrame", S<GoToFrame<&Engine::Sprite::GoToFirstFrame>>},
    {"GoToLastFrame", S<GoToFrame<&Engine::Sprite::GoToLastFrame>>},
    {"SetAnimationSpeed", S<SetAnimationSpeed>},
    {"GetAnimationSpeed", S<GetAnimationSpeed>},
    {"Play", S<Play>},
    {"Stop", S<Stop>},
    {"IsPlaying", S<GetNodeFlag<&Engine::Sprite::IsPlaying>>},
    {"Pause", S<Pause>},
    {"IsPaused", S<GetNodeFlag<&Engine::Sprite::IsPaused>>},
    {"GetAnimationsCount", S<GetAnimationsCount>},
    {"SetCurrentAnimationIndex", S<SetIndex<&Sprite::SetCurrentAnimationIndex>>},
    {"GetCurrentAnimationIndex", S<GetIndex<&Sprite::GetCurrentAnimationIndex>>},
    {"SetCurrentAnimationName", S<SetCurrentAnimationName>},
    {"GetCurrentAnimationName", S<GetCurrentAnimationName>},
    {"IsInViewport", S<IsInViewport>},
    {"SetHUDObject", S<SetRequiredFlag<&Sprite::SetHUDObject>>},
    {"IsHUDObject", S<GetFlag<&Sprite::IsHUDObject>>},
    {"SetCollisionActorIndex", S<SetCollisionActorIndex>},
    {"SetVisibleCollisionData", S<SetRequiredFlag<&Sprite::SetVisibleCollisionData>>},
    {"GetVisibleCollisionData", S<GetFlag<&Sprite::GetVisibleCollisionData>>},
    {"SetCollisionDataColor", S<SetColor<&Sprite::SetCollisionDataColor>>},
    {"GetCollisionDataColor", S<GetColor<&Sprite::GetCollisionDataColor>>},
    {"SetVisibleBoundingRectangle", S<SetRequiredFlag<&Sprite::SetVisibleBoundingRectangle>>},
    {"GetVisibleBoundingRectangle", S<GetFlag<&Sprite::GetVisibleBoundingRectangle>>},
    {"SetBoundingRectangleColor", S<SetColor<&Sprite::SetBoundingRectangleColor>>},
    {"GetBoundingRectangleColor", S<GetColor<&Sprite::GetBoundingRectangleColor>>},
    {"Clone", &OnGameObject<GameObject, CloneWord>},
    {nullptr, nullptr},
};
} // namespace
} // namespace SpriteWordsLocal

void AddSpriteTable()
{
    using namespace SpriteWordsLocal;
    // Built on the first call and kept from then on, so the registered description does not vanish
    // when this function returns. The composed table joins the shared game-object words with the
    // sprite's own.
    static const Script::ScriptClass kClass = {"Sprite", nullptr, &ResolveGameObject<Sprite>,
                                               ComposeGameObjectTable(LeftOut::NetworkOwner, kSpriteWords),
                                               nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
