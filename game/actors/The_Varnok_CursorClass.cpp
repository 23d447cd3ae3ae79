#include "game/actors/The_Varnok_CursorClass.h"

#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Level.h"
#include "gui/Gui_HUD.h"

CursorClass::CursorClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

CursorClass::CursorClass(const CursorClass& source) : Zemira::Sprite(source) {}

CursorClass::~CursorClass() = default;

Core::Object* CursorClass::Clone() const
{
    return new (__FILE__, __LINE__) CursorClass(*this);
}

void CursorClass::Update(float)
{
    Zemira::Game* game = Zemira::Game::GetInstance();
    const Zemira::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Zemira::Viewport* viewport = level ? level->GetViewport(0) : nullptr;
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (viewport && mouse)
    {
        const Math::Point2D at = mouse->GetPosition();
        const Math::Point2D place(at.x - static_cast<float>(viewport->GetWidth()) * 0.5f,
                                  at.y - static_cast<float>(viewport->GetHeight()) * 0.5f);
        // Put there, not moved there: the pointer hovers where it is, and a
        // jump (a warp, a flick, the first place on a level) would sweep the
        // collision rectangle over every button on the way.
        SetPosition(place);
        SetOldPosition(place);
    }
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(false);
}
