/*
 * Places the compass on a circle around the player, in the direction of a goal's particle system,
 * and works it out afresh on each update.
 */
#include "game/actors/The_Varnok_CompassClass.h"

#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/levels/The_Varnok_MyGame.h"

CompassClass::CompassClass(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
    : Zemira::Sprite(animations)
{
}

CompassClass::CompassClass(const CompassClass& source) : Zemira::Sprite(source) {}

CompassClass::~CompassClass() = default;

Core::Object* CompassClass::Clone() const
{
    return new (__FILE__, __LINE__) CompassClass(*this);
}

void CompassClass::Update(float)
{
    const PlayerClass* player = FindObject<PlayerClass>("player");
    if (!player)
        return;
    // Both markers write the same position and opacity, so the later one found decides. With
    // neither, the compass keeps its last state.
    for (const char* markerName : {"act", "actAttack"})
    {
        const Zemira::ParticleSystem* marker = FindObject<Zemira::ParticleSystem>(markerName);
        if (!marker)
            continue;
        Math::Vector2D toMarker = marker->GetPositionRef() - player->GetPositionRef();
        // A marker 300 units to the right puts the compass 100 units right of the player; at
        // exactly 75 units it is hidden.
        if (toMarker.GetLength() > kHideDistance)
        {
            toMarker.Normalize();
            SetPosition(player->GetPositionRef() + toMarker * kRadius);
            SetOpacity(1.0f);
            SetRotationAngle(toMarker.GetAngle());
        }
        else
        {
            SetOpacity(0.0f);
        }
    }
}
