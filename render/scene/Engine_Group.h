#pragma once

#include <vector>

#include "render/scene/Engine_Node.h"

namespace Engine
{
// A node holding an ordered list of child nodes.
class Group : public Node
{
public:
    Group() = default;
    // The node part, then a clone of every child with the copy as its parent.
    Group(const Group& other);
    ~Group() override;

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Group"; }
    uint32_t GetSize() const override { return sizeof(Group); }

    int32_t GetKind() const override { return 3; }
    bool IsLeaf() const override { return false; }
    void SetSceneGraph(SceneGraph* sceneGraph) override;
    Core::Pointer<Node> FindByName(const Core::String& name) override;
    void Notify() override;
    void Update(float dt) override;
    void Render(const Math::Frustum& frustum) override;
    void Draw() override;
    void RenderTree() override;
    void SetVisibleRecursive(bool flag) override;
    void SetShowBoundingVolumeRecursive(bool flag) override;

    // A null node is ignored; the list is not searched for the node.
    void AddChild(const Core::Pointer<Node>& child);
    // Removes the first entry that is the node; calls no hook.
    void RemoveChild(const Core::Pointer<Node>& child);
    // Removes every entry that is one of the nodes in one pass, keeping the
    // order of the children that stay (the order they are drawn in); calls
    // no hook. For many removals at once, where RemoveChild would search and
    // shift the list once per node.
    void RemoveChildren(const std::vector<const Node*>& leaving);
    // Removes every entry of the node as RemoveChildren does, as far as any
    // later use of the group can tell: the node's link to the group goes at
    // once, and from the next question or walk on the list leaves it out.
    // The list closes up then, in one pass for every node dropped since, so
    // nodes that leave one at a time between two walks (a layer's objects
    // whose removals each other's hooks queue) cost one pass, not one each.
    // Calls no hook.
    void DropChild(Node& child);
    // Closes up the list after drops. Every use of the list does it first;
    // a derived group that walks the list itself must too.
    void CloseUpDropped() const
    {
        if (!dropped.empty())
            CloseUpNow();
    }
    // OnDetach on every child in order, then the list is emptied.
    void RemoveAllChildren();

    const std::vector<Core::Pointer<Node>>& GetChildren() const
    {
        CloseUpDropped();
        return children;
    }

protected:
    // The walk shared by groups: callback, controllers, the world matrix
    // given, the box moved by it, the children, then the merge upwards.
    void UpdateWithWorldMatrix(float dt, const Math::Matrix4& world);
    // Lets go of a child: its parent link goes when it names this group.
    void ReleaseParentLink(Node& child) const;

    // Mutable: closing up after drops changes no answer the group gives, so
    // the questions that do it stay const.
    mutable std::vector<Core::Pointer<Node>> children;

private:
    void CloseUpNow() const;
    // Takes every entry of the nodes out in one pass, keeping the order of
    // the rest.
    void TakeOut(const std::vector<const Node*>& leaving) const;

    // Nodes dropped since the list was last closed up. Their addresses are
    // compared, never followed: until the close-up, no node joins the list
    // (a dropped node freed meanwhile cannot come back under its address).
    mutable std::vector<const Node*> dropped;
};
} // namespace Engine
