#include "game/actors/The_Varnok_CursorClass.h"

#include "game/levels/The_Varnok_PointerPlace.h"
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
    Math::Point2D place;
    if (GetPointerPlace(place))
    {
        // Put there, not moved there: the pointer hovers where it is, and a
        // jump (a warp, a flick, the first place on a level) would sweep the
        // collision rectangle over every button on the way.
        SetPosition(place);
        SetOldPosition(place);
    }
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(false);
}
