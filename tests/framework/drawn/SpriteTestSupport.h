#pragma once

// Sprites for the framework tests, cut from sheets written on the fly.

#include <string>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Frame.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"

namespace DrawnTest
{
// Animation 0 "WALK": three frames of 0.25 s; animation 1 "JUMP": two
// frames of 0.5 s; both from one 2 x 2 sheet of 16-pixel cells.
inline std::vector<Core::Pointer<Zemira::SpriteAnimation>> WalkAndJump(const TestImages::TempFolder& folder)
{
    const std::string sheet = WriteSheet(folder, "WALK.png", 16, 16, 2, 2, {kRed, kGreen, kBlue, kWhite});
    Core::Pointer<Zemira::SpriteAnimation> walk =
        new Zemira::SpriteAnimation(sheet.c_str(), 2, 2, {0.25f, 0.25f, 0.25f});
    walk->SetName("WALK");
    Core::Pointer<Zemira::SpriteAnimation> jump =
        new Zemira::SpriteAnimation(sheet.c_str(), 2, 2, {0.5f, 0.5f});
    jump->SetName("JUMP");
    return {walk, jump};
}

// A collision actor with one animation per entry of `frames`, each frame
// holding that many circles of radius 2 (user ids from 1) spaced 10 apart
// along x, a segment under each circle, and the rectangle (top 8, left -8,
// right 8, bottom -8), flip variants built. The game owns it.
inline Collision2D::CollisionActor* MakeShapesActor(Zemira::Game& game,
                                                    const std::vector<std::vector<int>>& frames)
{
    auto* actor = new Collision2D::CollisionActor();
    for (const std::vector<int>& animationFrames : frames)
    {
        auto* animation = new Collision2D::CollisionAnimation();
        for (int shapes : animationFrames)
        {
            auto* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::ZemRect(8, -8, 8, -8), true);
            for (int i = 0; i < shapes; ++i)
            {
                const float x = 10.0f * static_cast<float>(i);
                frame->AddCircle(Math::Point2D(x, 0), 2.0f, i + 1, true);
                frame->AddLineSegment(Math::Point2D(x - 2, -4), Math::Point2D(x + 2, -4), i + 1, true);
            }
            animation->AddCollisionFrame(frame);
        }
        actor->AddCollisionAnimation(animation);
    }
    game.AddCollisionAssets(actor);
    return actor;
}
} // namespace DrawnTest
