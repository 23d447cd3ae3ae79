// The generic object builders of the level factory: one per kind of row,
// each making one object, configuring it in a fixed order of calls and
// adding it to the layer being built.
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/content/The_Varnok_MyLevelFactory.h"
#include "network/Zemira_ZemNet.h"
#include "physics/Physics_MassProperties.h"

namespace
{
// Euler.
constexpr int32_t kSolverKind = 0;

// Sounds are heard relative to the listener, at this intensity, not looped,
// neither split nor loaded whole.
constexpr uint32_t kSoundPositioning = Zemira::Sound::kRelative;
constexpr float kSoundIntensity = 10.0f;

// The tables store plain pairs; this and the two helpers below turn them into the engine's types
// at the moment of the call.
Math::Point2D ToPoint(const LevelContent::Pair& pair)
{
    return Math::Point2D(pair.x, pair.y);
}

Math::Vector2D ToVector(const LevelContent::Pair& pair)
{
    return Math::Vector2D(pair.x, pair.y);
}

Math::Vector4D ToColor(const LevelContent::Rgba& color)
{
    return Math::Vector4D(color.r, color.g, color.b, color.a);
}

// Disk rows use the radius and ignore the angles; a row of another kind becomes a point emitter,
// which uses the angles and ignores the radius. For example, "smoke0" gets a disk of radius 128,
// while "bulletrail" gets a point spreading from 0 to 360.
Zemira::ParticleEmitter* MakeEmitter(const LevelContent::EmitterRow& row)
{
    if (row.kind == LevelContent::EmitterKind::Disk)
        return new (__FILE__, __LINE__) Zemira::DiskEmitter(ToPoint(row.center), row.radius);
    Zemira::PointEmitter* emitter = new (__FILE__, __LINE__) Zemira::PointEmitter(ToPoint(row.center));
    emitter->SetAngles(row.minimumAngle, row.maximumAngle);
    return emitter;
}

// Joins the parts with backslashes, so ("Sounds", "hitPlayer.wav") gives the game directory
// followed by \Resources\Sounds\hitPlayer.wav. The file part may itself hold a subfolder, as the
// font path does.
Core::String ResourcePath(const char* folder, const char* file)
{
    return Zemira::Game::GetDirectory() + "\\Resources\\" + folder + "\\" + file;
}

// The result keeps the order of the rows, which is what gives a sprite row's animationIndex its
// meaning. An empty span gives an empty vector.
std::vector<Core::Pointer<Zemira::SpriteAnimation>>
MakeAnimations(std::span<const LevelContent::AnimationRow> rows)
{
    std::vector<Core::Pointer<Zemira::SpriteAnimation>> animations;
    for (const LevelContent::AnimationRow& row : rows)
    {
        // One equal delay for each frame, not for each cell of the sheet: a 2 by 2 sheet with 3
        // frames at 0.25 gets three delays of 0.25, and its fourth cell has none.
        const std::vector<float> delays(static_cast<size_t>(row.frames), row.frameSeconds);
        // The animation's name is also its file name, so "YES" loads YES.png and renaming a row
        // means renaming the picture. The temporary string lives until the whole statement ends,
        // so c_str() stays valid during the call.
        const Core::String path = ResourcePath("Animations", (Core::String(row.name) + ".png").c_str());
        Core::Pointer<Zemira::SpriteAnimation> animation = new (__FILE__, __LINE__) Zemira::SpriteAnimation(
            path, static_cast<uint32_t>(row.columns), static_cast<uint32_t>(row.rows), delays);
        animation->SetName(row.name);
        animations.push_back(animation);
    }
    return animations;
}

// Mass 1, no inertia, centred; at rest.
void AddRigidBody(Zemira::GameObject& object)
{
    // This runs after the builder has applied the row's centre, so a row with physics ends up
    // centred on (0, 0) whatever its center field says.
    object.SetCenter(Math::Point2D(0.0f, 0.0f));
    const Physics2D::MassProperties mass(1.0f, 0.0f, Math::Point2D(0.0f, 0.0f));
    object.AddPhysicalProperties(mass, kSolverKind);
    object.SetVelocity(Math::Vector2D(0.0f, 0.0f));
    object.SetAngularVelocity(0.0f);
}
} // namespace

bool MyLevelFactory::IsCollisionAllowed() const
{
    // Needs a running game, since the instance is used without a check.
    const Zemira::ZemNet* network = Zemira::Game::GetInstance()->GetNetworkEngine();
    // The order of the tests matters: a missing network engine ends the expression before it is
    // used. Offline play and the host both give true.
    return !network || !network->IsConnected() || network->IsHost();
}

// Expects buildLayer to be set and the collision actors to be built already. It makes the sprite,
// gives it a body, applies the row's settings, and adds the sprite to the layer last, when it is
// fully configured.
Zemira::GameObject* MyLevelFactory::BuildObject(const LevelContent::SpriteRow& row, bool hudLayer)
{
    // The row's make function picks the concrete class, for instance PlayerClass for "player", so
    // this builder needs no case for each actor class.
    Zemira::Sprite* sprite = row.make(MakeAnimations(row.animations));
    // Asked once, so that the collision body and the rigid body of one sprite follow the same
    // answer.
    const bool collisionAllowed = IsCollisionAllowed();

    // Rows without collision, such as "filmgrid", skip this block but still receive their actor
    // index below.
    if (row.collision && collisionAllowed)
    {
        const LevelContent::CollisionRow& collision = *row.collision;
        Collision2D::DynamicObject* body = new (__FILE__, __LINE__) Collision2D::DynamicObject();
        // The index is not checked, so a row with collision must name an actor slot from 0 up to,
        // but not including, kSlotCount.
        body->AddCollisionData(collisionActors[static_cast<size_t>(row.actor)], 0, 0);
        body->SetCollisionType(collision.type);
        body->SetCollisionThickness(collision.thickness);
        body->SetBoundingRectangleCheckingTileMap(true);
        body->SetZCollision(collision.z);
        // Only the z values listed in the row are switched on here; the others keep the body's own
        // default.
        for (int8_t z : collision.collidesWith)
            body->SetCanCollid(z, true);
        body->SetUpdateOnIdle(collision.updateOnIdle);
        sprite->AddCollision(body, buildLayer->GetCollisionId());
    }

    sprite->SetName(row.name);
    sprite->SetCollisionActorIndex(row.actor);
    sprite->SetOpacity(row.opacity);
    sprite->Play(row.play);
    sprite->SetPosition(ToPoint(row.position));
    // The animation is chosen before the frame, because a frame number has meaning only within an
    // animation. The spawn points pass 1 here and so pick the second entry of their list.
    sprite->SetCurrentAnimationIndex(row.animationIndex, false);
    sprite->SetCurrentFrameIndex(row.frameIndex, false);
    sprite->SetLoop(row.loop);
    sprite->SetAnimationSpeed(row.speed);
    sprite->SetFlipHorizontal(row.flipHorizontal);
    sprite->SetFlipVertical(row.flipVertical);
    sprite->SetLifeTime(row.lifeTime);
    sprite->SetVisible(row.visible);
    sprite->SetRotationAngle(row.rotation);
    sprite->SetScale(row.scale.x, row.scale.y);
    sprite->SetCenter(ToPoint(row.center));
    sprite->SetZOrder(row.zOrder);

    // Without a modulation in the row no call is made, and the sprite keeps the colour it was
    // constructed with.
    if (row.modulation)
        sprite->SetModulationColor(row.modulation->r, row.modulation->g, row.modulation->b,
                                   row.modulation->a);
    if (hudLayer)
        sprite->SetHUDObject(true);
    // Must stay after SetCenter, because the helper sets a centre of its own.
    if (row.physics && collisionAllowed)
        AddRigidBody(*sprite);

    buildLayer->AddGameObject(sprite, false, nullptr);
    // The layer owns the sprite; the caller gets a plain reference to keep in its slot.
    return sprite;
}

Zemira::GameObject* MyLevelFactory::BuildObject(const LevelContent::TextRow& row, bool hudLayer)
{
    // Every text row shares this font path, which is given without an extension.
    Zemira::Text* text = row.make(Core::String(row.text), ResourcePath("Fonts", "DefaultFont\\DefaultFont"));
    text->SetName(row.name);
    text->SetPosition(ToPoint(row.position));
    text->SetLifeTime(row.lifeTime);
    text->SetVisible(row.visible);
    text->SetRotationAngle(row.rotation);
    text->SetScale(row.scale.x, row.scale.y);
    text->SetCenter(ToPoint(row.center));
    // After the centre, unlike a sprite.
    text->SetOpacity(row.opacity);
    text->SetZOrder(row.zOrder);
    if (hudLayer)
        text->SetHUDObject(true);
    buildLayer->AddGameObject(text, false, nullptr);
    return text;
}

// The HUD flag is part of the signature only so that all row kinds can be built by the same call;
// its value has no effect here.
Zemira::GameObject* MyLevelFactory::BuildObject(const LevelContent::SoundRow& row, bool)
{
    Zemira::Sound* sound = new (__FILE__, __LINE__) Zemira::Sound(
        ResourcePath("Sounds", row.file), kSoundPositioning, kSoundIntensity, false, 0.0f, false);
    sound->SetName(row.name);
    sound->SetPosition(ToPoint(row.position));
    sound->SetVolume(row.volume);
    sound->SetPitch(row.pitch);
    // Fixed for every sound rather than read from the row.
    sound->SetLifeTime(0.0f);
    // A sound has no node to mark as part of the HUD.
    buildLayer->AddGameObject(sound, false, nullptr);
    return sound;
}

// Texture, particle limit, box size and gravity go to the constructor through make; everything
// else is set afterwards, beginning with the emitter.
Zemira::GameObject* MyLevelFactory::BuildObject(const LevelContent::ParticleRow& row, bool)
{
    Zemira::ParticleEmitter* emitter = MakeEmitter(row.emitter);
    Zemira::ParticleSystem* system = row.make(ResourcePath("ParticleSystems", row.texture),
                                              row.maximumParticles, row.boundingBoxSize, row.gravity);
    system->SetEmitter(emitter);
    system->SetName(row.name);
    system->SetLifeTime(row.lifeTime);
    system->SetZOrder(row.zOrder);
    system->SetPosition(ToPoint(row.position));
    system->SetRotationAngle(row.rotation);
    system->SetScale(row.scale.x, row.scale.y);
    system->SetCenter(ToPoint(row.center));
    system->SetVisible(row.visible);

    system->SetRecycleParticles(row.recycleParticles);
    system->SetEmissionRate(row.emissionRate.x, row.emissionRate.y);
    system->SetSrcBlendFactor(row.sourceBlend);
    system->SetDstBlendFactor(row.destinationBlend);
    // Each pair gives the two ends of a range. For "smoke0" the starting colours run from grey 0.4
    // to grey 0.6, both with alpha 0.4.
    system->SetParticleStartingColor(ToColor(row.startingColor[0]), ToColor(row.startingColor[1]));
    system->SetParticleEndingColor(ToColor(row.endingColor[0]), ToColor(row.endingColor[1]));
    system->SetParticleLifeTime(row.particleLifeTime.x, row.particleLifeTime.y);
    system->SetParticleSpeed(row.particleSpeed.x, row.particleSpeed.y);
    // Leaving the value out differs from giving zeros: "particleSystem0" skips this call, while
    // "bulletrail" makes it with 0 and 0.
    if (row.particleRotationSpeed)
        system->SetParticleRotationSpeed(row.particleRotationSpeed->x, row.particleRotationSpeed->y);
    system->SetParticleDirection(row.particleDirection);
    system->SetParticleStartingScale(ToVector(row.startingScale[0]), ToVector(row.startingScale[1]));
    system->SetParticleEndingScale(ToVector(row.endingScale[0]), ToVector(row.endingScale[1]));

    system->SetUseLocalCoordinates(row.useLocalCoordinates);
    // Comes last of the settings, so that the warm-up works with the emitter, rates, life times
    // and coordinate mode already in place.
    system->WarmUp(row.warmUpSeconds);
    // Like a sound, a particle system gets no HUD mark (none stands in a HUD layer).
    buildLayer->AddGameObject(system, false, nullptr);
    return system;
}
