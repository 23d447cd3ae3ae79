/*
 * Destroys a smoke cloud when the player comes near it or once act 5 is reached. Update acts only
 * on clouds named "smokeAct" or "smokeAttack".
 */
#include "game/actors/The_Varnok_SmokeClass.h"

#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_MyGame.h"

SmokeClass::SmokeClass(const Core::String& texturePath, uint32_t maximumParticles, float boundingBoxSize,
                       const Math::Vector2D& gravity)
    : Zemira::ParticleSystem(texturePath, maximumParticles, boundingBoxSize, gravity)
{
}

SmokeClass::SmokeClass(const SmokeClass& source) : Zemira::ParticleSystem(source) {}

SmokeClass::~SmokeClass() = default;

Core::Object* SmokeClass::Clone() const
{
    return new (__FILE__, __LINE__) SmokeClass(*this);
}

void SmokeClass::Update(float)
{
    MyGame* game = GetGame();
    PlayerClass* player = FindObject<PlayerClass>("player");
    // Without a player the update ends here, so the clouds stay even in act 5.
    if (!game || !player || (GetName() != "smokeAct" && GetName() != "smokeAttack"))
        return;
    // Tested before the distance, so in act 5 a cloud goes however far away the player is.
    if (game->actIndex == 5)
        Destroy();
    else if ((GetPositionRef() - player->GetPositionRef()).GetLength() < kClearDistance)
        Destroy();
}
