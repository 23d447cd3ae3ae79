#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Frustum.h"
#include "foundation/math/Math_Matrix4.h"
#include "render/scene/Engine_BoundingVolume.h"
#include "render/scene/Engine_Controller.h"

namespace Engine
{
class Group;
class SceneGraph;
class Node;

// Called first by every update with the node and the time step in seconds.
using UpdateCallback = void (*)(const Core::Pointer<Node>& node, float dt);

// Everything the scene graph draws. Each frame the update walk recomputes
// world matrices and boxes from the root down; the render walk lets every
// visible drawable hand render items to the render queue.
class Node : public Core::Object
{
public:
    Node();
    // Copies everything but the controllers, which are cloned and attached to
    // the copy; the copy names the same parent without being in its list.
    Node(const Node& other);
    ~Node() override;

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Node"; }
    uint32_t GetSize() const override { return sizeof(Node); }

    // 0 node and drawables, 1 camera, 3 group, 4 transformation group, 5 scene graph.
    virtual int32_t GetKind() const { return 0; }
    virtual bool IsLeaf() const { return true; }
    virtual void SetSceneGraph(SceneGraph* sceneGraph);
    virtual Math::Matrix4 GetWorldMatrix() const { return worldMatrix; }
    // This node when its name matches byte for byte, else null.
    virtual Core::Pointer<Node> FindByName(const Core::String& name);
    virtual void Notify();
    virtual void Update(float dt);
    // Drawables draw here; the frustum is unused (they cull against the
    // current scene graph's).
    virtual void Render(const Math::Frustum& frustum);
    virtual void Draw();
    virtual void RenderTree();
    virtual void OnAttach();
    virtual void OnDetach();
    virtual void SetVisibleRecursive(bool flag);
    virtual void SetShowBoundingVolumeRecursive(bool flag);
    virtual void RunControllers(float dt);

    void SetVisible(bool flag, bool recursive);
    bool GetVisible() const { return visible; }
    void SetShowBoundingVolume(bool flag, bool recursive);
    Core::String GetName() const { return name; }
    void SetName(const Core::String& newName) { name = newName; }

    Math::Matrix4 worldMatrix;
    // The group holding the node, not counted; cleared when the group lets go.
    Group* parent = nullptr;
    BoundingVolume boundingVolume;
    bool saved = true;
    bool propagateBounds = true;
    bool showBoundingVolume = false;
    bool visible = true;
    // A head-up node: drawn as a screen-space overlay and never culled.
    bool screenSpace = false;
    UpdateCallback updateCallback;
    std::vector<Core::Pointer<Controller>> controllers;

protected:
    void CallUpdateCallback(float dt);
    // World matrix := the parent's stored one (unchanged without a parent).
    void TakeParentWorldMatrix();
    // Grows the parent's box by this node's when bounds propagate.
    void MergeIntoParent();

    Core::String name;
};
} // namespace Engine
