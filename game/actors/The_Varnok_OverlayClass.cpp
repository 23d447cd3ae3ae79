/*
 * Keeps a sprite on the player's position at each update and makes it transparent at act 5,
 * conversation 6. Without a player, Update leaves both position and opacity alone.
 */
#include "game/actors/The_Varnok_OverlayClass.h"

#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_MyGame.h"

OverlayClass::OverlayClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

OverlayClass::OverlayClass(const OverlayClass& source) : Zemira::Sprite(source) {}

OverlayClass::~OverlayClass() = default;

Core::Object* OverlayClass::Clone() const
{
    return new (__FILE__, __LINE__) OverlayClass(*this);
}

void OverlayClass::Update(float)
{
    const PlayerClass* player = FindObject<PlayerClass>("player");
    if (!player)
        return;
    SetPosition(player->GetPositionRef());
    const MyGame* game = GetGame();
    // Nothing in this class raises the opacity again afterwards.
    if (game && game->actIndex == 5 && game->conversationIndex == 6)
        SetOpacity(0.0f);
}
