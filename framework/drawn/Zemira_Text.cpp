/*
 * Makes a string a game object by hanging one engine text node under the object's own scene node.
 * The string and the HUD flag live in that node alone, while colour and opacity belong to the game
 * object and ApplyAppearance copies them across.
 */
#include "framework/drawn/Zemira_Text.h"

#include "render/scene/Engine_FontCache.h"

namespace Zemira
{
Text::Text() : Text(Core::String(), Core::String()) {}

Text::Text(const Core::String& text, const Core::String& fontPath)
    : node(new (__FILE__, __LINE__) Engine::Text(text, false))
{
    // Without an application there is no cache, and the text no font.
    if (Engine::FontCache* fonts = Engine::FontCache::GetInstance())
        node->SetFont(fonts->GetFont(fontPath));
    GetSceneNode()->AddChild(node);
}

Text::Text(const Text& source) : GameObject(source), node(static_cast<Engine::Text*>(source.node->Clone()))
{
    GetSceneNode()->AddChild(node);
    // The hook runs last, when the cloned node already hangs under this object, so a script sees a
    // complete copy.
    if (IsScriptEnabled() && GetScript())
        CallOnCloneHook(source);
}

void Text::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Text");
}

Core::Object* Text::Clone() const
{
    return new (__FILE__, __LINE__) Text(*this);
}

void Text::ApplyAppearance(float)
{
    // Both values are overwritten here: a colour set on the node directly does not last.
    node->color = GetModulationColor();
    node->opacity = GetOpacity();
}

void Text::SetText(const Core::String& value)
{
    node->SetText(value);
}

const Core::String& Text::GetText() const
{
    return node->GetText();
}

void Text::SetHUDObject(bool flag)
{
    node->screenSpace = flag;
}

bool Text::IsHUDObject() const
{
    return node->screenSpace;
}
} // namespace Zemira
