/*
 * Applies a local matrix to a branch of the scene graph. Update multiplies the parent's stored
 * world matrix by the local one and hands the product to UpdateWithWorldMatrix, so a parent has to
 * be updated before its children. Draw adds nothing but the box, and only while it is switched on.
 */
#include "render/scene/Engine_TransformationGroup.h"

#include "foundation/core/Core_File.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
void SubmitBoundsItem(BoundingVolume& volume, const Core::Pointer<Renderer::Effect>& effect)
{
    volume.RefreshMesh();
    RenderItem item;
    item.effect = effect;
    item.mesh = volume.GetMesh();
    item.range = 0;
    item.primitiveType = 4;
    if (RenderQueue* queue = RenderQueue::GetInstance())
        queue->Add(item);
}

TransformationGroup::TransformationGroup() : boundsEffect(Renderer::Effect::CreateColorBlend()) {}

TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other), transformation(other.transformation), boundsEffect(Renderer::Effect::CreateColorBlend())
{
}

Core::Object* TransformationGroup::Clone() const
{
    return new (__FILE__, __LINE__) TransformationGroup(*this);
}

void TransformationGroup::Save(Core::File& file)
{
    Group::Save(file);
    Math::WriteMatrix4(file, transformation);
    Math::WriteMatrix4(file, reserved[0]);
    Math::WriteMatrix4(file, reserved[1]);
}

// Reads in the order Save writes. The reserved pair has to be read as well, or whatever follows in
// the stream would be taken from the wrong place.
void TransformationGroup::Load(Core::File& file)
{
    Group::Load(file);
    Math::ReadMatrix4(file, transformation);
    Math::ReadMatrix4(file, reserved[0]);
    Math::ReadMatrix4(file, reserved[1]);
}

Math::Matrix4 TransformationGroup::GetWorldMatrix() const
{
    return parent ? parent->worldMatrix * transformation : transformation;
}

void TransformationGroup::Update(float dt)
{
    // The callback and controllers run before the product is formed, so a change they make to the
    // local matrix counts in this same update.
    CallUpdateCallback(dt);
    RunControllers(dt);
    UpdateWithWorldMatrix(dt, parent ? parent->worldMatrix * transformation : transformation);
}

void TransformationGroup::Draw()
{
    if (showBoundingVolume)
        SubmitBoundsItem(boundingVolume, boundsEffect);
}
} // namespace Engine
