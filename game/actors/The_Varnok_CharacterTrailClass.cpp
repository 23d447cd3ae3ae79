/*
 * Fades a dropped after-image by elapsed time and destroys it once its opacity is used up; a pause
 * holds the fade.
 */
#include "game/actors/The_Varnok_CharacterTrailClass.h"

#include "game/levels/The_Varnok_MyGame.h"

CharacterTrailClass::CharacterTrailClass(
    const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

CharacterTrailClass::CharacterTrailClass(const CharacterTrailClass& source) : Zemira::Sprite(source) {}

CharacterTrailClass::~CharacterTrailClass() = default;

Core::Object* CharacterTrailClass::Clone() const
{
    return new (__FILE__, __LINE__) CharacterTrailClass(*this);
}

void CharacterTrailClass::Update(float dt)
{
    const MyGame* game = GetGame();
    if (GetName() != "trail" || !game || game->paused)
        return;
    // At 0.02 seconds a frame, a piece starting at opacity 1 lasts about 50 updates.
    SetOpacity(GetOpacity() - dt);
    if (GetOpacity() <= 0.0f)
        Destroy();
}
