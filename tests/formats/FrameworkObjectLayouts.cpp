// Framework records of a save game: the game object's part, every class that
// adds to it, and the layer, level, viewport, jukebox and playlist records.
// Each sample is made by hand; reading goes through the class registry.
#include "framework/Zemira_Camera.h"
#include "framework/Zemira_Circle.h"
#include "framework/Zemira_GameObject.h"
#include "framework/Zemira_Jukebox.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"
#include "framework/Zemira_Line.h"
#include "framework/Zemira_Playlist.h"
#include "framework/Zemira_Sound.h"
#include "framework/Zemira_Sprite.h"
#include "framework/Zemira_Text.h"
#include "framework/Zemira_Viewport.h"
#include "tests/formats/LayoutFixture.h"

namespace Layout
{
namespace
{
// The game object's part with the values a new object holds, but for its
// id and name; `references` stands for the mounts, the support and the layer.
Fixture PlainObjectPart(uint32_t id, const Fixture& references = Fixture().U32(0).Null().Null(),
                        const std::string& name = "")
{
    return Fixture()
        .Floats({0, 0, 0, 0, 0}) // position, centre, angle
        .Then(references)
        .Str(name)
        .Floats({1, 1, 1, 1, 1, 1, 1}) // scale, opacity, colour
        .U8(1)                         // visible
        .Floats({0, 0, 0})             // life time, age, z-order
        .U32(id)
        .U32(0)
        .U32(0) // collision handle, physics id
        .U8(0)
        .U8(0)
        .U8(1)
        .U8(0) // destroyed, destroy requested, transform enabled, detached
        .U8(0)
        .Str("")
        .U8(0)
        .U8(0); // the script part: enabled, file, cloned, constructed
}

template <class T> Core::Pointer<Core::Object> Made(T* object)
{
    return Core::Pointer<Core::Object>(object);
}

// Objects take their ids from the process-wide counter.
template <class T, class... Args> T* WithId(uint32_t id, Args&&... args)
{
    Zemira::GameObject::SetIdCounter(id);
    return new (__FILE__, __LINE__) T(std::forward<Args>(args)...);
}

Core::Pointer<Core::Object> SampleGameObject()
{
    auto* object = WithId<Zemira::GameObject>(5);
    object->SetName("crate");
    object->SetPosition(Math::Point2D(3, 4));
    object->SetCenter(Math::Point2D(1, 2));
    object->SetRotationAngle(90);
    object->SetScale(2, 3);
    object->SetOpacity(0.5f);
    object->SetModulationColor(0.25f, 0.5f, 0.75f, 1);
    object->SetVisible(false);
    object->SetLifeTime(8);
    object->SetZOrder(6);
    object->Mount(WithId<Zemira::GameObject>(6));
    object->Mount(WithId<Zemira::GameObject>(7));
    return Made(object);
}

Fixture GameObjectFixture()
{
    Fixture f;
    f.Ref("Zemira::GameObject", 1);
    f.Floats({3, 4, 1, 2, 90});
    // Two mounts (each written whole where it is first met), then the
    // support and the layer.
    f.U32(2);
    f.Ref("Zemira::GameObject", 2)
        .Then(PlainObjectPart(6, Fixture().U32(0).Ref("Zemira::GameObject", 1).Null()));
    f.Ref("Zemira::GameObject", 3)
        .Then(PlainObjectPart(7, Fixture().U32(0).Ref("Zemira::GameObject", 1).Null()));
    f.Null().Null();
    f.Str("crate").Floats({2, 3, 0.5f, 0.25f, 0.5f, 0.75f, 1}).U8(0).Floats({8, 0, 6});
    f.U32(5).U32(0).U32(0).U8(0).U8(0).U8(1).U8(0);
    f.U8(0).Str("").U8(0).U8(0);
    return f;
}

Core::Pointer<Core::Object> SampleLayer()
{
    auto* layer = new (__FILE__, __LINE__) Zemira::Layer();
    layer->SetName("walls");
    layer->SetZOrder(2);
    auto* object = WithId<Zemira::GameObject>(3);
    object->SetName("door");
    layer->AddGameObject(object);
    layer->Update(0.0f);
    layer->AddGameObject(WithId<Zemira::GameObject>(4));
    return Made(layer);
}

Fixture LayerFixture()
{
    // The layer writes its objects, and they name the layer back.
    const Fixture inLayer = Fixture().U32(0).Null().Ref("Zemira::Layer", 1);
    Fixture f;
    f.Ref("Zemira::Layer", 1).Str("walls").Floats({2, 1, 1, 0}).U32(0).U8(0).U8(0);
    // By name (ascending): "" holds the object still waiting, "door" the live one.
    f.U32(2);
    f.Str("").U32(1).Ref("Zemira::GameObject", 2).Then(PlainObjectPart(4, inLayer));
    f.Str("door").U32(1).Ref("Zemira::GameObject", 3).Then(PlainObjectPart(3, inLayer, "door"));
    f.U32(1).U32(3).Ref("Zemira::GameObject", 3); // by id
    f.U32(1).Ref("Zemira::GameObject", 2);        // pending adds
    f.U32(0);                                     // pending removals
    f.U8(0).U8(0).Floats({0, 0, 0, 1, 0, 0, 0, 1}).Floats({0, 0}).I32(1).I32(1).I32(1);
    return f;
}
} // namespace

std::vector<Case> FrameworkObjectCases()
{
    return {
        ObjectCase("GameObject", &SampleGameObject, &GameObjectFixture),
        ObjectCase("Layer", &SampleLayer, &LayerFixture),
    };
}
} // namespace Layout
