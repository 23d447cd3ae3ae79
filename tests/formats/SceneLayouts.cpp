// Scene-graph nodes: node, groups, sprites and their animations, text, and
// the camera and viewport, which have no fields of their own in a stream.
#include "render/scene/Engine_BitmapFont.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Engine_Sprite.h"
#include "render/scene/Engine_SpriteAnimation.h"
#include "render/scene/Engine_Text.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Engine_Viewport.h"
#include "tests/formats/LayoutFixture.h"
#include "tests/render/scene/SceneTestSupport.h"

namespace Layout
{
namespace
{
// A 4 x 4 matrix as its file form: 16 floats, column by column, the
// translation in elements 12 to 14.
Fixture Translation(float x, float y, float z)
{
    return Fixture().Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

// The node part: world matrix, parent reference, the saved, propagate
// bounds, show bounding volume, visible and screen-space bytes, the name.
Fixture NodePart(const Fixture& matrix, const Fixture& parent, const char* name)
{
    return Fixture().Then(matrix).Then(parent).U8(1).U8(0).U8(1).U8(0).U8(1).Str(name);
}

// The same flag pattern set on a node: 1, 0, 1, 0, 1.
void SetNodeFields(Engine::Node& node, float x, float y, float z, const char* name)
{
    node.worldMatrix = Math::Matrix4::Translation(x, y, z);
    node.saved = true;
    node.propagateBounds = false;
    node.showBoundingVolume = true;
    node.visible = false;
    node.screenSpace = true;
    node.SetName(name);
}

// A texture that only names its file, for animations written without a
// renderer.
Core::Pointer<Renderer::ITexture> NamedTexture(const char* name)
{
    Core::Pointer<SceneTest::FakeTexture> texture = new (__FILE__, __LINE__) SceneTest::FakeTexture();
    texture->name = name;
    return Core::Pointer<Renderer::ITexture>(texture.Get());
}

Core::Pointer<Engine::SpriteAnimation> SampleAnimation()
{
    Core::Pointer<Engine::SpriteAnimation> animation = new (__FILE__, __LINE__)
        Engine::SpriteAnimation(NamedTexture("\\Resources\\Animations\\walk.png"), 16, 8,
                                {Engine::SpriteFrame{1, 2, 0.25f}, Engine::SpriteFrame{3, 0, 0.5f}});
    animation->SetName("walk");
    animation->SetLoopStartingFrame(1);
    animation->SetLoopEndingFrame(1);
    return animation;
}

// Frame count; each frame's column, row, delay; name; the texture's file
// name (its base name); loop start, loop end, frame width, frame height.
Fixture AnimationFields()
{
    return Fixture()
        .U32(2)
        .I32(1)
        .I32(2)
        .F32(0.25f)
        .I32(3)
        .I32(0)
        .F32(0.5f)
        .Str("walk")
        .Str("walk.png")
        .I32(1)
        .I32(1)
        .I32(16)
        .I32(8);
}
} // namespace

std::vector<Case> SceneCases()
{
    std::vector<Case> cases;

    cases.push_back(ObjectCase(
        "Node",
        []
        {
            Core::Pointer<Engine::Node> node = new (__FILE__, __LINE__) Engine::Node();
            SetNodeFields(*node, 1, 2, 3, "lamp");
            return Core::Pointer<Core::Object>(node.Get());
        },
        [] {
            return Fixture()
                .Ref("Engine::Node", 1)
                .Then(NodePart(Translation(1, 2, 3), Fixture().Null(), "lamp"));
        }));

    // A group's node part, its child count and each child; the child names
    // the group, already written, as its parent.
    cases.push_back(ObjectCase(
        "Group",
        []
        {
            Core::Pointer<Engine::Group> group = new (__FILE__, __LINE__) Engine::Group();
            SetNodeFields(*group, 4, 5, 6, "room");
            Core::Pointer<Engine::Node> child = new (__FILE__, __LINE__) Engine::Node();
            group->AddChild(child);
            SetNodeFields(*child, 7, 8, 9, "chair");
            return Core::Pointer<Core::Object>(group.Get());
        },
        []
        {
            return Fixture()
                .Ref("Engine::Group", 1)
                .Then(NodePart(Translation(4, 5, 6), Fixture().Null(), "room"))
                .U32(1)
                .Ref("Engine::Node", 2)
                .Then(NodePart(Translation(7, 8, 9), Fixture().Ref("Engine::Group", 1), "chair"));
        }));

    // The group part, then the local transformation and the two reserved
    // matrices (identity).
    cases.push_back(ObjectCase(
        "TransformationGroup",
        []
        {
            Core::Pointer<Engine::TransformationGroup> group =
                new (__FILE__, __LINE__) Engine::TransformationGroup();
            SetNodeFields(*group, 1, 1, 1, "arm");
            group->SetTransformation(Math::Matrix4::Translation(-2, -3, -4));
            return Core::Pointer<Core::Object>(group.Get());
        },
        []
        {
            return Fixture()
                .Ref("Engine::TransformationGroup", 1)
                .Then(NodePart(Translation(1, 1, 1), Fixture().Null(), "arm"))
                .U32(0)
                .Then(Translation(-2, -3, -4))
                .Then(Translation(0, 0, 0))
                .Then(Translation(0, 0, 0));
        }));

    cases.push_back(ObjectCase(
        "SpriteAnimation", [] { return Core::Pointer<Core::Object>(SampleAnimation().Get()); },
        [] { return Fixture().Ref("Engine::SpriteAnimation", 1).Then(AnimationFields()); }));

    // Node part; animation count and each animation; colour; opacity, frame
    // time, speed; current frame and animation; end of animation, loop,
    // playing, paused, flip horizontal, flip vertical.
    cases.push_back(ObjectCase(
        "Sprite",
        []
        {
            Core::Pointer<Engine::Sprite> sprite =
                new (__FILE__, __LINE__) Engine::Sprite({SampleAnimation()});
            SetNodeFields(*sprite, 0, 1, 0, "ghost");
            sprite->color = Math::Vector4D(0.25f, 0.5f, 0.75f, 0.125f);
            sprite->opacity = 0.625f;
            sprite->frameTime = 0.375f;
            sprite->speed = 2.0f;
            sprite->currentFrame = 1;
            sprite->currentAnimation = 0;
            sprite->endOfAnimation = true;
            sprite->loop = false;
            sprite->playing = true;
            sprite->paused = false;
            sprite->flipHorizontal = true;
            sprite->flipVertical = false;
            return Core::Pointer<Core::Object>(sprite.Get());
        },
        []
        {
            return Fixture()
                .Ref("Engine::Sprite", 1)
                .Then(NodePart(Translation(0, 1, 0), Fixture().Null(), "ghost"))
                .U32(1)
                .Ref("Engine::SpriteAnimation", 2)
                .Then(AnimationFields())
                .Floats({0.25f, 0.5f, 0.75f, 0.125f})
                .Floats({0.625f, 0.375f, 2.0f})
                .I32(1)
                .I32(0)
                .U8(1)
                .U8(0)
                .U8(1)
                .U8(0)
                .U8(1)
                .U8(0);
        }));

    // Node part; text; font name; colour; opacity; anchor; nearest
    // filtering byte; the four reserved values.
    cases.push_back(ObjectCase(
        "Text",
        []
        {
            Core::Pointer<Engine::Text> text = new (__FILE__, __LINE__) Engine::Text("Act II", true);
            SetNodeFields(*text, 3, 0, 0, "title");
            text->SetFont(new (__FILE__, __LINE__) Engine::BitmapFont("Gothic"));
            text->color = Math::Vector4D(0.5f, 0.25f, 0.125f, 0.75f);
            text->opacity = 0.875f;
            text->anchor = Math::Point2D(12, -6);
            text->reserved[0] = 2;
            text->reserved[1] = 3;
            text->reserved[2] = 5;
            text->reserved[3] = 7;
            return Core::Pointer<Core::Object>(text.Get());
        },
        []
        {
            return Fixture()
                .Ref("Engine::Text", 1)
                .Then(NodePart(Translation(3, 0, 0), Fixture().Null(), "title"))
                .Str("Act II")
                .Str("Gothic")
                .Floats({0.5f, 0.25f, 0.125f, 0.75f})
                .F32(0.875f)
                .Floats({12, -6})
                .U8(1)
                .Floats({2, 3, 5, 7});
        }));

    // A camera is written as a node: the node's class name and fields.
    cases.push_back(ObjectCase(
        "Camera",
        []
        {
            Core::Pointer<Engine::Camera> camera =
                new (__FILE__, __LINE__) Engine::Camera(45.0f, 1.0f, 100.0f);
            SetNodeFields(*camera, 0, 0, 10, "eye");
            return Core::Pointer<Core::Object>(camera.Get());
        },
        [] {
            return Fixture()
                .Ref("Engine::Node", 1)
                .Then(NodePart(Translation(0, 0, 10), Fixture().Null(), "eye"));
        }));

    // A viewport is written as a plain object: nothing of its own.
    cases.push_back(ObjectCase(
        "Viewport",
        [] { return Core::Pointer<Core::Object>(new (__FILE__, __LINE__) Engine::Viewport(1, 2, 3, 4, 0)); },
        [] { return Fixture().Ref("Object", 1); }));
    return cases;
}
} // namespace Layout
