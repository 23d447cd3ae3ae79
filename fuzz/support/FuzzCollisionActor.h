#pragma once

#include "collision/Collision_Actor.h"
#include "collision/Collision_Frame.h"

// The actor the collision fuzz targets bind their dynamic objects to: one
// frame, an 8 by 8 box with a segment, a circle and two hot spots. It owns
// its animation and frame; objects bound to it must go first.
struct FuzzCollisionActor
{
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
    Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();

    FuzzCollisionActor()
    {
        frame->SetBoundingRectangle(Collision2D::ZemRect(4, -4, 4, -4), true);
        frame->AddLineSegment(Math::Point2D(-4, 0), Math::Point2D(4, 0), 1, true);
        frame->AddCircle(Math::Point2D(0, 1), 2, 2, true);
        frame->AddHotSpot(Math::Point2D(1, 1), true);
        frame->AddHotSpot(Math::Point2D(-3, -4), true);
        animation->AddCollisionFrame(frame);
        actor.AddCollisionAnimation(animation);
    }
    ~FuzzCollisionActor()
    {
        delete frame;
        delete animation;
    }
    FuzzCollisionActor(const FuzzCollisionActor&) = delete;
    FuzzCollisionActor& operator=(const FuzzCollisionActor&) = delete;
};
