#include "render/scene/Engine_Group.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "foundation/core/Core_File.h"

namespace Engine
{
namespace
{
// Whether target lies in the tree below (and including) from.
bool Reaches(Node* from, const Node* target)
{
    std::vector<Node*> pending{from};
    std::unordered_set<const Node*> seen;
    while (!pending.empty())
    {
        Node* node = pending.back();
        pending.pop_back();
        if (node == target)
            return true;
        if (!seen.insert(node).second)
            continue;
        if (auto* group = dynamic_cast<Group*>(node))
            for (const auto& child : group->GetChildren())
                pending.push_back(child.Get());
    }
    return false;
}

// The addresses of the nodes leaving a group in one pass: an open table,
// at most half full, probed linearly. Asked once per child, it is the inner
// loop of removing many children at once, where a node-based set would chase
// a pointer per question.
class NodeAddressSet
{
public:
    explicit NodeAddressSet(const std::vector<const Node*>& nodes)
    {
        size_t size = 16;
        while (size < 2 * nodes.size())
            size *= 2;
        table.assign(size, nullptr);
        mask = size - 1;
        for (const Node* node : nodes)
        {
            size_t at = Slot(node);
            while (table[at] && table[at] != node)
                at = (at + 1) & mask;
            table[at] = node;
        }
    }

    bool Contains(const Node* node) const
    {
        for (size_t at = Slot(node); table[at]; at = (at + 1) & mask)
        {
            if (table[at] == node)
                return true;
        }
        return false;
    }

private:
    size_t Slot(const Node* node) const
    {
        // Fibonacci hashing of the address, whose low bits are alignment.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
               mask;
    }

    std::vector<const Node*> table;
    size_t mask = 0;
};
} // namespace

Group::Group(const Group& other) : Node(other)
{
    other.CloseUpDropped();
    children.reserve(other.children.size());
    for (const auto& child : other.children)
    {
        Core::Pointer<Node> copy = static_cast<Node*>(child->Clone());
        copy->parent = this;
        children.push_back(copy);
    }
}

Group::~Group()
{
    // Children may outlive the group; none may keep a link to it.
    for (const auto& child : children)
        ReleaseParentLink(*child);
}

Core::Object* Group::Clone() const
{
    return new (__FILE__, __LINE__) Group(*this);
}

void Group::Save(Core::File& file)
{
    CloseUpDropped();
    Node::Save(file);
    file.WriteUInt32(static_cast<uint32_t>(children.size()));
    for (const auto& child : children)
        file.WriteObject(child.Get());
}

void Group::Load(Core::File& file)
{
    CloseUpDropped();
    Node::Load(file);
    const uint32_t count = file.ReadUInt32();
    // Every reference takes at least one byte.
    if (file.HasFailed() || !file.CanRead(count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        Core::Pointer<Node> child = file.ReadObjectAs<Node>();
        if (!child)
            continue;
        // A group inside its own subtree would make every walk endless.
        if (Reaches(child.Get(), this))
        {
            file.SetFailed();
            return;
        }
        children.push_back(child);
    }
}

void Group::SetSceneGraph(SceneGraph* sceneGraph)
{
    CloseUpDropped();
    for (const auto& child : children)
        child->SetSceneGraph(sceneGraph);
}

Core::Pointer<Node> Group::FindByName(const Core::String& wanted)
{
    if (name == wanted)
        return this;
    CloseUpDropped();
    for (const auto& child : children)
    {
        Core::Pointer<Node> found = child->FindByName(wanted);
        if (found)
            return found;
    }
    return nullptr;
}

void Group::Notify()
{
    CloseUpDropped();
    for (const auto& child : children)
        child->Notify();
}

void Group::UpdateWithWorldMatrix(float dt, const Math::Matrix4& world)
{
    worldMatrix = world;
    boundingVolume.Transform(worldMatrix);
    CloseUpDropped();
    for (size_t i = 0; i < children.size(); ++i)
    {
        // Held for the call: a child's update may change the list.
        Core::Pointer<Node> child = children[i];
        child->Update(dt);
    }
    MergeIntoParent();
}

void Group::Update(float dt)
{
    CallUpdateCallback(dt);
    RunControllers(dt);
    UpdateWithWorldMatrix(dt, parent ? parent->worldMatrix : worldMatrix);
}

void Group::Render(const Math::Frustum&)
{
    RenderTree();
}

void Group::Draw() {}

void Group::RenderTree()
{
    Draw();
    CloseUpDropped();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Node> child = children[i];
        child->RenderTree();
    }
}

void Group::SetVisibleRecursive(bool flag)
{
    visible = flag;
    CloseUpDropped();
    for (const auto& child : children)
        child->SetVisibleRecursive(flag);
}

void Group::SetShowBoundingVolumeRecursive(bool flag)
{
    showBoundingVolume = flag;
    CloseUpDropped();
    for (const auto& child : children)
        child->SetShowBoundingVolumeRecursive(flag);
}

void Group::AddChild(const Core::Pointer<Node>& child)
{
    if (!child)
        return;
    CloseUpDropped();
    child->parent = this;
    children.push_back(child);
    child->OnAttach();
}

void Group::ReleaseParentLink(Node& child) const
{
    if (child.parent == this)
        child.parent = nullptr;
}

void Group::RemoveChild(const Core::Pointer<Node>& child)
{
    CloseUpDropped();
    auto it = std::find(children.begin(), children.end(), child);
    if (it == children.end())
        return;
    Core::Pointer<Node> removed = *it;
    children.erase(it);
    // A node listed twice keeps its link while an entry remains.
    if (std::find(children.begin(), children.end(), removed) == children.end())
        ReleaseParentLink(*removed);
}

void Group::RemoveChildren(const std::vector<const Node*>& leaving)
{
    CloseUpDropped();
    TakeOut(leaving);
}

void Group::DropChild(Node& child)
{
    ReleaseParentLink(child);
    dropped.push_back(&child);
}

void Group::CloseUpNow() const
{
    std::vector<const Node*> leaving;
    leaving.swap(dropped);
    TakeOut(leaving);
    // Its room is kept for the next drops, which come in like numbers.
    leaving.clear();
    if (dropped.empty())
        dropped.swap(leaving);
}

void Group::TakeOut(const std::vector<const Node*>& leaving) const
{
    if (leaving.empty())
        return;
    const NodeAddressSet set(leaving);
    size_t kept = 0;
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (set.Contains(children[i].Get()))
        {
            // While the list still holds it: it may be all that keeps the node.
            ReleaseParentLink(*children[i]);
            continue;
        }
        // Swapped, not copied: no count of a staying node is touched.
        if (kept != i)
            children[kept].Swap(children[i]);
        ++kept;
    }
    children.resize(kept);
}

void Group::RemoveAllChildren()
{
    CloseUpDropped();
    for (size_t i = 0; i < children.size(); ++i)
    {
        Core::Pointer<Node> child = children[i];
        child->OnDetach();
    }
    std::vector<Core::Pointer<Node>> removed;
    removed.swap(children);
    for (const auto& child : removed)
        ReleaseParentLink(*child);
}
} // namespace Engine
