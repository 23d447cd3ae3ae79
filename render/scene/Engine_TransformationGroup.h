#pragma once

#include "render/renderer/Renderer_Effect.h"
#include "render/scene/Engine_Group.h"

namespace Engine
{
// A group applying its own local transformation to everything below it.
class TransformationGroup : public Group
{
public:
    TransformationGroup();
    // The group part and the local transformation; a new bounds effect.
    TransformationGroup(const TransformationGroup& other);

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::TransformationGroup"; }
    uint32_t GetSize() const override { return sizeof(TransformationGroup); }

    int32_t GetKind() const override { return 4; }
    // Parent world x local, computed anew (the local alone without a parent).
    Math::Matrix4 GetWorldMatrix() const override;
    void Update(float dt) override;
    // The bounds item when the box is shown.
    void Draw() override;

    void SetTransformation(const Math::Matrix4& matrix) { transformation = matrix; }
    const Math::Matrix4& GetTransformation() const { return transformation; }
    const Core::Pointer<Renderer::Effect>& GetBoundsEffect() const { return boundsEffect; }

private:
    Math::Matrix4 transformation;
    // Stored and streamed only.
    Math::Matrix4 reserved[2];
    Core::Pointer<Renderer::Effect> boundsEffect;
};

// Hands the render queue the item that shows a node's box: its mesh vertices
// are already in world space, so the world matrix stays identity.
void SubmitBoundsItem(BoundingVolume& volume, const Core::Pointer<Renderer::Effect>& effect);
} // namespace Engine
