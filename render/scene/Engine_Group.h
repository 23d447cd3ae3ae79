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
    // OnDetach on every child in order, then the list is emptied.
    void RemoveAllChildren();

    const std::vector<Core::Pointer<Node>>& GetChildren() const { return children; }

protected:
    // The walk shared by groups: callback, controllers, the world matrix
    // given, the box moved by it, the children, then the merge upwards.
    void UpdateWithWorldMatrix(float dt, const Math::Matrix4& world);
    // Lets go of a child: its parent link goes when it names this group.
    void ReleaseParentLink(Node& child);

    std::vector<Core::Pointer<Node>> children;
};
} // namespace Engine
