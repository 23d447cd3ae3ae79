/*
 * Checks sprites and their frame animations: stepping with time, choosing animations and frames,
 * finding a sheet cell, submitting the render item, and saving and loading. Most tests build a
 * sprite from MakeAnimation and MakeSprite and drive it directly, without a scene. The drawing
 * tests hang the sprite below a translated group, and the scene must be updated after each move
 * and before RenderTree, because culling and the item's matrix depend on the world matrix. The
 * stream tests write to memory and compare the object read back with the one written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_MemoryFile.h"
#include "render/scene/Engine_Sprite.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
// Has a size and a file name but no pixels. The size is what a frame's cell is measured against,
// and the name is what an animation writes when it is saved.
class SheetTexture : public Renderer::ITexture
{
public:
    SheetTexture(int32_t width, int32_t height, const char* file) : width(width), height(height), name(file)
    {
    }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return 1; }
    uint32_t GetHandle() const override { return 0; }
    void Reload() override {}
    void ReleaseTexture() override {}
    bool HasMipmaps() const override { return true; }
    const Core::String& GetFileName() const override { return name; }
    int32_t width, height;
    Core::String name;
};

// Lays the frames out four to a row, so frame 5 is at column 5 % 4 = 1 and row 5 / 4 = 1. Cells
// are 32 x 16, which makes four columns fill a sheet 128 wide. A count of 0 gives an animation
// without frames.
Core::Pointer<Engine::SpriteAnimation> MakeAnimation(int frames, float delay, const char* name = "walk",
                                                     Core::Pointer<Renderer::ITexture> texture = nullptr)
{
    std::vector<Engine::SpriteFrame> list;
    for (int k = 0; k < frames; ++k)
        list.push_back({k % 4, k / 4, delay});
    Core::Pointer<Engine::SpriteAnimation> animation =
        new (__FILE__, __LINE__) Engine::SpriteAnimation(texture, 32, 16, list);
    animation->SetName(name);
    return animation;
}

Core::Pointer<Engine::Sprite> MakeSprite(std::vector<Core::Pointer<Engine::SpriteAnimation>> animations)
{
    return new (__FILE__, __LINE__) Engine::Sprite(animations);
}

// Written to one stream and read from another, so the reader makes new objects.
Core::Pointer<Engine::Sprite> RoundTrip(const Core::Pointer<Engine::Sprite>& sprite)
{
    Core::MemoryFile out;
    out.WriteObject(sprite.Get());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    // A load that fails comes back as a null pointer, which the test of out-of-range indices
    // relies on.
    return in.ReadObjectAs<Engine::Sprite>();
}

class SpriteDrawTest : public SceneFixture
{
protected:
    SpriteDrawTest()
    {
        // The near and far distances are 1 and 1000. The tests put their sprites at z -100,
        // between the two, so only a sideways move takes a sprite out of view.
        scene->viewFrustum.SetProjection(Math::Matrix4::Perspective(45.0f, 640.0f / 480.0f, 1.0f, 1000.0f));
        group = new (__FILE__, __LINE__) Engine::TransformationGroup();
        scene->AddChild(group.Get());
    }

    // The update comes last because it passes the group's new matrix on to the sprite. There is
    // one group per test, so a second call would also move the sprites already below it.
    void Place(const Core::Pointer<Engine::Sprite>& sprite, float x, float y, float z)
    {
        group->SetTransformation(Math::Matrix4::Translation(x, y, z));
        group->AddChild(sprite.Get());
        scene->UpdateScene(0.0f);
    }

    Core::Pointer<Engine::TransformationGroup> group;
};
} // namespace

TEST(SpriteAnimationStep, FramesAdvanceOnlyWhenTheDelayIsStrictlyExceeded)
{
    struct Case
    {
        const char* name;
        float delay;
        float dt;
        std::vector<int> frames; // current frame after each update
    };
    const Case cases[] = {
        // 0.1, 0.2, 0.3 > 0.25: advance in the third; the time restarts at 0, not 0.05.
        {"0.25 by 0.1", 0.25f, 0.1f, {0, 0, 1, 1, 1, 2}},
        // Equal to the delay after two updates: no advance until the third.
        {"0.5 by 0.25", 0.5f, 0.25f, {0, 0, 1, 1, 1, 2}},
        // Much more than the delay: still one frame per update.
        {"0.1 by 5", 0.1f, 5.0f, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new sprite, so no time is carried over from the last one. Eight frames
        // are more than any case reaches, which keeps looping out of the result.
        Core::Pointer<Engine::Sprite> sprite = MakeSprite({MakeAnimation(8, c.delay)});
        sprite->Play(true);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            sprite->Update(c.dt);
            seen.push_back(sprite->GetCurrentFrameIndex());
        }
        EXPECT_EQ(seen, c.frames) << c.name;
    }
}

TEST(SpriteAnimationStep, LoopRangeRepeatsAndFlagsEachWrap)
{
    // With a delay of 0 any positive time step exceeds it, so each update moves exactly one frame.
    Core::Pointer<Engine::SpriteAnimation> animation = MakeAnimation(6, 0.0f);
    animation->SetLoopStartingFrame(2);
    animation->SetLoopEndingFrame(4);
    Core::Pointer<Engine::Sprite> sprite = MakeSprite({animation});
    sprite->Play(true);
    std::vector<int> frames;
    std::vector<bool> ends;
    for (int i = 0; i < 8; ++i)
    {
        sprite->Update(0.01f);
        frames.push_back(sprite->GetCurrentFrameIndex());
        ends.push_back(sprite->IsEndOfAnimation());
    }
    // Playback starts at frame 0, before the loop range, and runs into it. After frame 4 it goes
    // back to 2, so frame 5 is never shown.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 2}));
    // The flag is set by the update that wraps, not by the one that reaches frame 4, and the next
    // update clears it. The fifth and eighth updates wrap here.
    EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, true, false, false, true}));
    EXPECT_TRUE(sprite->IsPlaying());
}

TEST(SpriteAnimationStep, WithoutLoopStopsOnTheLastFrameAndPlayRestarts)
{
    Core::Pointer<Engine::Sprite> sprite = MakeSprite({MakeAnimation(3, 0.0f)});
    sprite->SetLoop(false);
    sprite->Play(true);
    // Two updates reach frame 2, the last of three. After the third the sprite is still on it,
    // with the end flagged and playback over.
    for (int i = 0; i < 3; ++i)
        sprite->Update(0.01f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2);
    EXPECT_TRUE(sprite->IsEndOfAnimation());
    EXPECT_FALSE(sprite->IsPlaying());
    sprite->Update(0.01f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2) << "a stopped sprite does not step";

    // Playing again after the end rewinds to frame 0, whereas playing after a pause, further down,
    // goes on from the frame that was showing.
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    EXPECT_TRUE(sprite->IsPlaying());

    // A paused sprite continues where it was; a stop rewinds.
    sprite->Update(0.01f);
    // The sprite is on frame 1 by now. That differs from the start, so resuming and rewinding give
    // different results below.
    sprite->Pause();
    EXPECT_TRUE(sprite->IsPaused());
    sprite->Update(0.01f);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1);
    sprite->Play(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 1);
    sprite->Play(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_FALSE(sprite->IsPaused());
}

TEST(SpriteAnimationSelection, IndicesNamesAndForce)
{
    Core::Pointer<Engine::Sprite> sprite = MakeSprite(
        {MakeAnimation(4, 1.0f, "idle"), MakeAnimation(5, 1.0f, "run"), MakeAnimation(0, 1.0f, "none")});
    sprite->SetCurrentFrameIndex(3, false);
    // Setting the time by hand makes it a marker: it survives a call that changes nothing and goes
    // to 0 when the frame is really set again.
    sprite->frameTime = 0.5f;
    sprite->SetCurrentFrameIndex(3, false);
    EXPECT_FLOAT_EQ(sprite->frameTime, 0.5f) << "the same index without force keeps the time";
    sprite->SetCurrentFrameIndex(3, true);
    EXPECT_FLOAT_EQ(sprite->frameTime, 0.0f);
    // The first animation has frames 0 to 3, so 4 is one past its end. Force does not get round
    // the range check.
    sprite->SetCurrentFrameIndex(4, true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3) << "out of range is ignored";

    sprite->SetCurrentAnimationName("run", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 1);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 0);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "run");
    sprite->GoToLastFrame(false);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 4);
    sprite->SetCurrentAnimationName("nothing of that name", false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0) << "an unknown name selects animation 0";
    // The animation "run" is at index 1, so the 0 here means not found. A caller cannot tell that
    // result from a match on the first animation.
    EXPECT_EQ(sprite->FindAnimationIndex("Run"), 0) << "names compare byte for byte";

    // Three animations have the indices 0 to 2, so 3 is ignored and the selection stays as it was,
    // unlike an unknown name, which selects 0.
    sprite->SetCurrentAnimationIndex(3, true);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 0);
    // Moves to frame 3 so that a kept frame can be told from one reset to 0. After the switch the
    // frame index is 3 although the animation has no frames, so code that uses it has to check the
    // count first.
    sprite->GoToLastFrame(false);
    sprite->SetCurrentAnimationIndex(2, false);
    EXPECT_EQ(sprite->GetCurrentAnimationIndex(), 2);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3) << "an animation without frames keeps the frame";
    sprite->GoToFirstFrame(true);
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 3);
}

TEST(SpriteTextureMatrix, FrameCellFromColumnAndRow)
{
    Core::Pointer<Renderer::ITexture> sheet = new (__FILE__, __LINE__) SheetTexture(128, 64, "sheet.png");
    struct Case
    {
        int32_t column, row;
        float tu, tv;
    };
    // 32 x 16 cells in a 128 x 64 sheet: su 0.25, sv 0.25.
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0.25f, 0}, {3, 2, 0.75f, 0.5f}, {256, 257, 0, 0.25f}};
    Engine::SpriteAnimation animation(sheet, 32, 16, {});
    for (const Case& c : cases)
    {
        // Elements 0 and 5 hold the scale, 12 and 13 the offset. The point (1, 1) must land on the
        // far corner of the cell, which is (1, 0.75) for column 3, row 2.
        const Math::Matrix4 m = animation.GetTextureMatrix({c.column, c.row, 0.1f});
        const Math::Vector3D corner = m * Math::Vector3D(1, 1, 0);
        EXPECT_FLOAT_EQ(m.m[0], 0.25f);
        EXPECT_FLOAT_EQ(m.m[5], 0.25f);
        EXPECT_FLOAT_EQ(m.m[12], c.tu) << c.column;
        EXPECT_FLOAT_EQ(m.m[13], c.tv) << c.row;
        EXPECT_FLOAT_EQ(corner.x, c.tu + 0.25f);
        EXPECT_FLOAT_EQ(corner.y, c.tv + 0.25f);
    }
    // Without a texture there is no sheet size to divide by, so the result is the identity.
    Engine::SpriteAnimation bare;
    EXPECT_TRUE(SameMatrix(bare.GetTextureMatrix({3, 2, 0.1f}), Math::Matrix4()));
}

TEST_F(SpriteDrawTest, ItemCarriesFrameSizeFlipsColourAndCell)
{
    Core::Pointer<Renderer::ITexture> sheet = new (__FILE__, __LINE__) SheetTexture(128, 64, "sheet.png");
    Core::Pointer<Engine::Sprite> sprite = MakeSprite({MakeAnimation(8, 0.1f, "walk", sheet)});
    sprite->SetCurrentFrameIndex(5, false); // column 1, row 1
    // The alpha of 0 differs from the opacity set next, so the w of 0.5 in the item can only come
    // from the opacity.
    sprite->SetColor(Math::Vector4D(0.2f, 0.4f, 0.6f, 0.0f));
    sprite->SetOpacity(0.5f);
    sprite->SetFlipHorizontal(true);
    Place(sprite, 3, 4, -100);
    scene->RenderTree();

    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    const Engine::RenderItem& item = Queue().GetTransparentItems()[0];
    // The quad is scaled to the frame size before it is moved. The horizontal flip is the minus
    // sign on the width, so the sprite is mirrored about its own centre and its position stays the
    // same.
    EXPECT_TRUE(SameMatrix(item.worldMatrix,
                           Math::Matrix4::Translation(3, 4, -100) * Math::Matrix4::Scaling(-32, 16, 1)));
    EXPECT_FLOAT_EQ(item.textureMatrix.m[12], 0.25f);
    EXPECT_FLOAT_EQ(item.textureMatrix.m[13], 0.25f);
    EXPECT_FLOAT_EQ(item.color.y, 0.4f);
    EXPECT_FLOAT_EQ(item.color.w, 0.5f);
    EXPECT_EQ(item.texture.Get(), sheet.Get());
    EXPECT_EQ(item.range, 0);
    EXPECT_TRUE(item.spriteQuad);
    EXPECT_EQ(item.mesh, Queue().GetUnitQuad());
    EXPECT_FALSE(item.overlay);

    // The world box of a flipped sprite is the same box mirrored.
    const Math::BoundingBox box = sprite->GetWorldBoundingBox();
    // A negative width swaps the left and right corners, so the limits are searched over all
    // corners instead of being read from fixed ones. Half of 32 on each side of 3 gives -13 and
    // 19.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& corner : box.corners)
    {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
    }
    EXPECT_FLOAT_EQ(minX, 3 - 16);
    EXPECT_FLOAT_EQ(maxX, 3 + 16);
}

TEST_F(SpriteDrawTest, MissingTextureStillSubmitsWithIdentityTextureMatrix)
{
    Core::Pointer<Engine::Sprite> sprite = MakeSprite({MakeAnimation(8, 0.1f)});
    // Frame 6 is at column 2, row 1, which is not the sheet's first cell. An identity matrix
    // therefore comes from the missing texture and not from the choice of frame.
    sprite->SetCurrentFrameIndex(6, false);
    Place(sprite, 0, 0, -100);
    scene->RenderTree();
    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    EXPECT_TRUE(SameMatrix(Queue().GetTransparentItems()[0].textureMatrix, Math::Matrix4()));
    EXPECT_FALSE(Queue().GetTransparentItems()[0].texture);
}

TEST_F(SpriteDrawTest, CulledOutsideTheViewUnlessHeadUpOrInvisible)
{
    Core::Pointer<Engine::Sprite> sprite = MakeSprite({MakeAnimation(1, 0.1f)});
    // At a distance of 100, an offset of 5000 to the side is far beyond a 45 degree view.
    Place(sprite, 5000, 0, -100);
    scene->RenderTree();
    EXPECT_TRUE(Queue().GetTransparentItems().empty());

    sprite->screenSpace = true;
    scene->RenderTree();
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_TRUE(Queue().GetOverlayItems()[0].overlay);

    sprite->screenSpace = false;
    sprite->SetVisible(false, false);
    // Brings the sprite back into view, so that being invisible is the one reason left for it not
    // to be drawn.
    group->SetTransformation(Math::Matrix4::Translation(0, 0, -100));
    scene->UpdateScene(0.0f);
    scene->RenderTree();
    EXPECT_TRUE(Queue().GetTransparentItems().empty());
}

TEST(SpriteStream, SavedAndLoadedWithItsAnimations)
{
    // Without a sheet: loading one needs OpenGL.
    Core::Pointer<Engine::SpriteAnimation> walk = MakeAnimation(6, 0.125f, "walk");
    walk->SetLoopStartingFrame(1);
    // The same animation is listed twice to check that loading yields one object with two
    // references and not two equal objects.
    Core::Pointer<Engine::Sprite> sprite = MakeSprite({walk, walk});
    // The animation is chosen before the frame, because changing the animation takes the frame
    // back to 0.
    sprite->SetCurrentAnimationIndex(1, false);
    sprite->SetCurrentFrameIndex(4, false);
    sprite->SetFlipVertical(true);
    sprite->Play(true);
    sprite->SetAnimationSpeed(2.0f);

    Core::Pointer<Engine::Sprite> loaded = RoundTrip(sprite);
    ASSERT_TRUE(loaded);
    ASSERT_NE(loaded.Get(), sprite.Get());
    ASSERT_EQ(loaded->GetAnimationsCount(), 2);
    EXPECT_EQ(loaded->GetAnimation(0).Get(), loaded->GetAnimation(1).Get())
        << "a shared animation stays shared";
    EXPECT_EQ(loaded->GetCurrentAnimationIndex(), 1);
    EXPECT_EQ(loaded->GetCurrentFrameIndex(), 4);
    EXPECT_TRUE(loaded->GetFlipVertical());
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_FLOAT_EQ(loaded->GetAnimationSpeed(), 2.0f);
    const Engine::SpriteAnimation& animation = *loaded->GetAnimation(0);
    EXPECT_EQ(animation.GetFramesCount(), 6);
    EXPECT_EQ(animation.GetFrame(5).column, 1);
    EXPECT_EQ(animation.GetFrame(5).row, 1);
    EXPECT_FLOAT_EQ(animation.GetFrame(5).delay, 0.125f);
    EXPECT_EQ(animation.name, "walk");
    EXPECT_EQ(animation.GetLoopStartingFrame(), 1);
    // The loop end was not set before saving, so it is the last of the six frames.
    EXPECT_EQ(animation.GetLoopEndingFrame(), 5);
    EXPECT_EQ(animation.frameWidth, 32);
    EXPECT_EQ(animation.frameHeight, 16);
    EXPECT_FALSE(animation.GetTexture()) << "saved without a sheet, loaded without one";
}

TEST(SpriteStream, TextureIsWrittenByItsBaseName)
{
    Core::Pointer<Renderer::ITexture> sheet =
        new (__FILE__, __LINE__) SheetTexture(128, 64, "C:\\game\\Resources\\Animations/PLAYER.png");
    Core::Pointer<Engine::SpriteAnimation> walk = MakeAnimation(1, 0.1f, "w", sheet);
    Core::MemoryFile file;
    walk->Save(file);
    // Reading starts at the beginning of the same stream and has to follow the order in which Save
    // wrote the fields. The integers and the float are read only to reach the two strings.
    EXPECT_EQ(file.ReadUInt32(), 1u);
    file.ReadInt32();
    file.ReadInt32();
    file.ReadFloat();
    Core::String name, texture;
    Core::ReadCoreString(file, name);
    Core::ReadCoreString(file, texture);
    EXPECT_EQ(texture, "PLAYER.png");
    // The name begins after the last separator, whichever of the two kinds it is. A string without
    // a separator is returned whole.
    EXPECT_EQ(Engine::BaseFileName("a\\b/c\\d.png"), "d.png");
    EXPECT_EQ(Engine::BaseFileName("plain.png"), "plain.png");
}

TEST(SpriteStream, CurrentIndicesOutOfRangeFailTheLoad)
{
    struct Case
    {
        int32_t animation, frame;
        bool loads;
    };
    // One animation with three frames allows animation 0 with frames 0 to 2. The cases take the
    // last valid frame, one past each range, and -1 for each index.
    const Case cases[] = {{0, 2, true}, {0, 3, false}, {1, 0, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases)
    {
        Core::Pointer<Engine::Sprite> sprite = MakeSprite({MakeAnimation(3, 0.1f)});
        // The fields are written directly because the setters ignore values out of range and would
        // leave nothing invalid to save.
        sprite->currentAnimation = c.animation;
        sprite->currentFrame = c.frame;
        Core::Pointer<Engine::Sprite> loaded = RoundTrip(sprite);
        EXPECT_EQ(static_cast<bool>(loaded), c.loads) << c.animation << " " << c.frame;
    }
}

TEST(SpriteRegistry, MadeByNameEmptyAndBlack)
{
    Core::Pointer<Core::Object> object = Core::ClassRegistry::Create("Engine::Sprite");
    auto* sprite = dynamic_cast<Engine::Sprite*>(object.Get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetAnimationsCount(), 0);
    EXPECT_FLOAT_EQ(sprite->color.x, 0.0f);
    EXPECT_FLOAT_EQ(sprite->color.w, 1.0f);
    // There is no animation to step or to show here. Both calls must simply return, and reaching
    // the next line is the check.
    sprite->Update(0.5f);
    sprite->Draw();
    Core::Pointer<Core::Object> animation = Core::ClassRegistry::Create("Engine::SpriteAnimation");
    EXPECT_NE(dynamic_cast<Engine::SpriteAnimation*>(animation.Get()), nullptr);
}
