/*
 * Supplies the behaviour scene nodes share: the per-frame update, copying, saving and loading. An
 * update runs the callback and the controllers, takes the parent's world matrix, then merges the
 * node's box into the parent's. Parents must therefore be updated before their children, as
 * Group's walk does. The parent link is a plain pointer, so whoever holds the node in a list has
 * to keep it right.
 */
#include "render/scene/Engine_Node.h"

#include "foundation/core/Core_File.h"
#include "render/scene/Engine_Group.h"

namespace Engine
{
namespace
{
void DoNothing(const Core::Pointer<Node>&, float) {}
} // namespace

Node::Node() : updateCallback(DoNothing) {}

// The copy names the same parent but is not added to its child list; Group's copy constructor
// points cloned children at the new group. Controllers are cloned, not shared, since each names a
// single node.
Node::Node(const Node& other)
    : Core::Object(other), worldMatrix(other.worldMatrix), parent(other.parent),
      boundingVolume(other.boundingVolume), saved(other.saved), propagateBounds(other.propagateBounds),
      showBoundingVolume(other.showBoundingVolume), visible(other.visible), screenSpace(other.screenSpace),
      updateCallback(other.updateCallback), name(other.name)
{
    for (const auto& controller : other.controllers)
    {
        Core::Pointer<Controller> copy = static_cast<Controller*>(controller->Clone());
        controllers.push_back(copy);
        copy->node = this;
        // Only the Node part exists yet when a derived node is being copied, so virtual calls made
        // from Attach reach Node's versions.
        copy->Attach(this);
    }
}

Node::~Node()
{
    // Controllers are counted and may outlive the node, so their uncounted links to it are
    // cleared.
    for (const auto& controller : controllers)
    {
        controller->node = nullptr;
        controller->Attach(nullptr);
    }
}

Core::Object* Node::Clone() const
{
    return new (__FILE__, __LINE__) Node(*this);
}

void Node::Save(Core::File& file)
{
    Math::WriteMatrix4(file, worldMatrix);
    // A scene graph writes none of its fields, so a reference to one would
    // leave the stream out of step; it is written as no parent.
    Group* savedParent = parent;
    if (savedParent && savedParent->GetKind() == 5)
        savedParent = nullptr;
    file.WriteObject(savedParent);
    file.WriteBool(saved);
    file.WriteBool(propagateBounds);
    file.WriteBool(showBoundingVolume);
    file.WriteBool(visible);
    file.WriteBool(screenSpace);
    Core::WriteCoreString(file, name);
}

// Reads the fields in exactly the order Save writes them; a change to one needs the same change in
// the other.
void Node::Load(Core::File& file)
{
    Math::ReadMatrix4(file, worldMatrix);
    parent = file.ReadObjectAs<Group>();
    // Not counted: a failed load must not leave it naming a freed group.
    file.ForgetLinkIfLoadFails(this, [this] { parent = nullptr; });
    saved = file.ReadBool();
    propagateBounds = file.ReadBool();
    showBoundingVolume = file.ReadBool();
    visible = file.ReadBool();
    screenSpace = file.ReadBool();
    Core::ReadCoreString(file, name);
}

void Node::SetSceneGraph(SceneGraph*) {}

Core::Pointer<Node> Node::FindByName(const Core::String& wanted)
{
    if (name == wanted)
        return this;
    return nullptr;
}

void Node::Notify() {}

void Node::CallUpdateCallback(float dt)
{
    // The default does nothing; skipping it also spares nodes that nothing
    // counts (a root held by value) the counted reference, whose release
    // would delete them.
    if (updateCallback == DoNothing)
        return;
    Core::Pointer<Node> self(this);
    updateCallback(self, dt);
}

void Node::TakeParentWorldMatrix()
{
    // Without a parent the matrix stays as it was set, which lets a root carry its own placement.
    if (parent)
        worldMatrix = parent->worldMatrix;
}

void Node::MergeIntoParent()
{
    // A group moves its own box before updating its children, so their boxes merge into one
    // already in place for this frame.
    if (propagateBounds && parent)
        parent->boundingVolume.Merge(boundingVolume);
}

void Node::Update(float dt)
{
    CallUpdateCallback(dt);
    // Runs before the parent's matrix is taken: on a node with a parent, a world matrix written by
    // a controller is overwritten by the next step.
    RunControllers(dt);
    TakeParentWorldMatrix();
    MergeIntoParent();
}

void Node::Render(const Math::Frustum&) {}

void Node::Draw()
{
    if (showBoundingVolume)
        boundingVolume.RefreshMesh();
}

void Node::RenderTree() {}

void Node::OnAttach() {}

void Node::OnDetach() {}

void Node::SetVisibleRecursive(bool flag)
{
    visible = flag;
}

void Node::SetShowBoundingVolumeRecursive(bool flag)
{
    showBoundingVolume = flag;
}

void Node::RunControllers(float dt)
{
    for (const auto& controller : controllers)
        controller->Update(dt);
}

void Node::SetVisible(bool flag, bool recursive)
{
    // The virtual call lets a group pass the flag down its subtree; on a plain node both branches
    // have the same effect.
    if (recursive)
        SetVisibleRecursive(flag);
    else
        visible = flag;
}

void Node::SetShowBoundingVolume(bool flag, bool recursive)
{
    if (recursive)
        SetShowBoundingVolumeRecursive(flag);
    else
        showBoundingVolume = flag;
}
} // namespace Engine
