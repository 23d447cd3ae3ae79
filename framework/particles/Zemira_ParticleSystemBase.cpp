/*
 * Holds one engine particle system under a game object's scene node, and copies, stores, loads and
 * culls it. The constructors and Load hand the system to Adopt, which caches the address and
 * number of its records; the cache holds only while that array keeps its length. Blend codes and
 * the overlay flag live in the engine system itself, so without one their setters do nothing and
 * their getters give fixed answers.
 */
#include "framework/particles/Zemira_ParticleSystemBase.h"

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Frustum.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "gui/Gui_ResourcePaths.h"
#include "render/renderer/Internal_TextureOGL.h"

namespace Zemira
{
namespace
{
// Records are saved and loaded as raw bytes, so their layout is part of the file format.
static_assert(sizeof(Engine::Particle) == 40, "a stored particle record is ten floats");

// The most records a stored system may ask for (40 MiB of records).
constexpr uint32_t kMaxStoredParticles = 1u << 20;

Core::Pointer<Renderer::ITexture> LoadTexture(const Core::String& path)
{
    return Core::Pointer<Renderer::ITexture>(Renderer::TextureOGL::Load(path, true).Get());
}
} // namespace

ParticleSystemBase::ParticleSystemBase(const Core::String& textureFile, uint32_t count, float size)
    : boundingSize(size)
{
    Adopt(new (__FILE__, __LINE__)
              Engine::ParticleSystem(LoadTexture(textureFile), static_cast<int32_t>(count)));
    engineSystem->SetBoundingBoxSize(size);
    // After Adopt, so that the engine system receives the flag too.
    SetUseLocalCoordinates(true);
}

ParticleSystemBase::ParticleSystemBase(const ParticleSystemBase& source)
    : GameObject(source), useLocalCoordinates(source.useLocalCoordinates), boundingSize(source.boundingSize)
{
    // The record pointer and count are not copied from the source: Adopt takes them from the
    // clone, or the copy would write into the source's records.
    if (source.engineSystem)
        Adopt(static_cast<Engine::ParticleSystem*>(source.engineSystem->Clone()));
}

ParticleSystemBase::~ParticleSystemBase()
{
    engineSystem = nullptr;
}

void ParticleSystemBase::Adopt(Engine::ParticleSystem* system)
{
    // The old child must leave the node before the assignment below replaces the only pointer to
    // it held here.
    if (engineSystem)
        GetSceneNode()->RemoveChild(engineSystem);
    engineSystem = system;
    GetSceneNode()->AddChild(engineSystem);
    // The engine system keeps the length it was made with.
    engineRecords = engineSystem->particles.data();
    particleCount = static_cast<uint32_t>(engineSystem->particles.size());
}

Core::Object* ParticleSystemBase::Clone() const
{
    return new (__FILE__, __LINE__) ParticleSystemBase(*this);
}

void ParticleSystemBase::Save(Core::File& file)
{
    GameObject::Save(file);
    // Without an engine system an empty name, a count of 0 and the getters' defaults are written,
    // so the record keeps the field order Load expects.
    const Renderer::ITexture* texture = engineSystem ? engineSystem->texture.Get() : nullptr;
    Core::WriteCoreString(file, texture ? Core::GetFileName(texture->GetFileName()) : Core::String());
    file.WriteUInt32(particleCount);
    if (particleCount != 0)
        file.Write(engineRecords, particleCount * static_cast<uint32_t>(sizeof(Engine::Particle)));
    file.WriteFloat(boundingSize);
    file.WriteInt32(GetSrcBlendFactor());
    file.WriteInt32(GetDstBlendFactor());
    file.WriteBool(IsHUDObject());
    file.WriteBool(useLocalCoordinates);
}

void ParticleSystemBase::Load(Core::File& file)
{
    GameObject::Load(file);
    Core::String name;
    Core::ReadCoreString(file, name);
    const uint32_t count = file.ReadUInt32();
    // The name is joined into a path: it must stay inside the particle folder.
    const bool plainName = name.empty() || GUI::IsPlainResourceName(name);
    // Checked before anything is allocated or adopted, so a refused record leaves the current
    // engine system in place.
    if (file.HasFailed() || !plainName || count > kMaxStoredParticles ||
        !file.CanRead(count, sizeof(Engine::Particle)))
    {
        file.SetFailed();
        return;
    }
    const Core::String path = Game::GetDirectory() + "\\Resources\\ParticleSystems\\" + name;
    Adopt(new (__FILE__, __LINE__) Engine::ParticleSystem(LoadTexture(path), static_cast<int32_t>(count)));
    // GameObject::Load ran before this engine system existed, so the visibility is set again with
    // the new child under the node.
    SetVisible(GetVisible());
    // Adopt has already pointed engineRecords at the new system's array, which is filled in place.
    if (count != 0)
        file.Read(engineRecords, count * static_cast<uint32_t>(sizeof(Engine::Particle)));
    boundingSize = file.ReadFloat();
    engineSystem->SetBoundingBoxSize(boundingSize);
    engineSystem->blendSource = file.ReadInt32();
    engineSystem->blendDestination = file.ReadInt32();
    engineSystem->screenSpace = file.ReadBool();
    SetUseLocalCoordinates(file.ReadBool());
}

bool ParticleSystemBase::IsInViewport(Viewport* viewport) const
{
    if (!viewport || !viewport->GetCamera() || !engineSystem)
        return false;
    // Built afresh on each call, so it follows the camera and the viewport's present size.
    Math::Frustum frustum;
    viewport->GetCamera()->ComputeFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    // A box that straddles a plane counts as in view.
    return frustum.Classify(engineSystem->GetWorldBoundingBox()) != Math::OUTSIDE;
}

void ParticleSystemBase::SetSrcBlendFactor(int32_t code)
{
    if (engineSystem)
        engineSystem->blendSource = code;
}

void ParticleSystemBase::SetDstBlendFactor(int32_t code)
{
    if (engineSystem)
        engineSystem->blendDestination = code;
}

int32_t ParticleSystemBase::GetSrcBlendFactor() const
{
    // The fallback pair, 6 here and 7 for the destination, is ordinary alpha blending.
    return engineSystem ? engineSystem->blendSource : 6;
}

int32_t ParticleSystemBase::GetDstBlendFactor() const
{
    return engineSystem ? engineSystem->blendDestination : 7;
}

void ParticleSystemBase::SetHUDObject(bool on)
{
    if (engineSystem)
        engineSystem->screenSpace = on;
}

bool ParticleSystemBase::IsHUDObject() const
{
    return engineSystem && engineSystem->screenSpace;
}

void ParticleSystemBase::SetUseLocalCoordinates(bool on)
{
    // Kept here as well as in the engine system, so the getter answers even without one.
    useLocalCoordinates = on;
    if (engineSystem)
        engineSystem->SetUseLocalCoordinates(on);
}
} // namespace Zemira
