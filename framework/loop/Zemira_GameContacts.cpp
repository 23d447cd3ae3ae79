/*
 * Turns the collision results of objects attached to rigid bodies into contacts for the physics
 * engine. GenerateContacts walks the engine's bodies, takes the GameObject stored as each body's
 * data and goes through its results, first those against other objects, then those against static
 * geometry. Each contact point is offered to FilterContact, which can refuse it, change its
 * restitution and friction, or set the one-way flag shared by the whole process. Accepted points
 * reach the engine through AddContact.
 */
#include <algorithm>

#include "framework/loop/Zemira_Game.h"
#include "framework/objects/Zemira_GameObject.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Zemira
{
namespace
{
// The default answer of the contact filter.
constexpr float kRestitution = 0.3f;
constexpr float kFriction = 0.5f;

// Written by a filter through SetOneWayCollision and read right after that filter returns. Between
// filter calls it still holds the last outcome.
bool oneWayCollision = false;

// Where the other object stood when it met `self`: the contact pose of its own
// last result about `self`, or its position when it has none.
Math::Point2D OtherAnchor(const GameObject& other, const GameObject* self)
{
    Math::Point2D anchor = other.GetPosition();
    const Collision2D::CollisionResults* results = other.GetCollisionData().GetResults();
    if (!results)
        return anchor;
    const int32_t count = results->currentDynamicGeometriesNumber;
    for (int32_t i = 0; i < count; ++i)
    {
        // The scan doesn't stop at a match, so the last result about `self` wins. If `other` now
        // stands at (15, 4) but its result about `self` has contact pose (12, 4), the anchor is
        // (12, 4).
        const Collision2D::DGEO_C& result = results->dynamicGeometries[static_cast<size_t>(i)];
        if (result.otherOwner == self)
            anchor = result.contactPosition;
    }
    return anchor;
}

// Offers every point of a contact record against another object to the filter.
template <class Record>
void AddPairContacts(Game& game, Physics2D::PhysicsEngine& engine, GameObject& a, GameObject& b,
                     const Record& record, const Math::Point2D& anchorA, const Math::Point2D& anchorB)
{
    for (int32_t k = 0; k < record.GetPointCount(); ++k)
    {
        float restitution = kRestitution;
        float friction = kFriction;
        // Reset for each point, so a one-way answer for point 0 doesn't carry over to point 1.
        oneWayCollision = false;
        if (!game.FilterContact(&a, &b, &restitution, &friction))
            continue;
        auto* contact = new (__FILE__, __LINE__)
            Physics2D::Contact(record.contactPoint[k], record.normal[k], anchorA, anchorB,
                               record.penetrationDistance, restitution, friction, true);
        // Id 0 in second place is what static contacts pass too, so a one-way contact leaves b's
        // body out of it.
        engine.AddContact(a.GetPhysicsId(), oneWayCollision ? 0 : b.GetPhysicsId(), contact);
    }
}

// Offers every point of a contact record against static geometry to the filter.
template <class Record>
void AddStaticContacts(Game& game, Physics2D::PhysicsEngine& engine, GameObject& a, const Record& record)
{
    for (int32_t k = 0; k < record.GetPointCount(); ++k)
    {
        float restitution = kRestitution;
        float friction = kFriction;
        oneWayCollision = false;
        if (!game.FilterContact(&a, nullptr, &restitution, &friction))
            continue;
        // There is no second object here, so the second anchor is just the origin.
        auto* contact = new (__FILE__, __LINE__) Physics2D::Contact(
            record.contactPoint[k], record.normal[k], record.contactPosition, Math::Point2D(0.0f, 0.0f),
            record.penetrationDistance, restitution, friction, false);
        engine.AddContact(a.GetPhysicsId(), 0, contact);
    }
}

void GenerateBodyContacts(Game& game, Physics2D::PhysicsEngine& engine, GameObject& a)
{
    const Collision2D::CollisionResults* results = a.GetCollisionData().GetResults();
    if (!results)
        return;
    for (int32_t i = 0; i < results->currentDynamicGeometriesNumber; ++i)
    {
        const Collision2D::DGEO_C& result = results->dynamicGeometries[static_cast<size_t>(i)];
        auto* b = static_cast<GameObject*>(result.otherOwner);
        if (!b)
            continue;
        const Math::Point2D anchorA = result.contactPosition;
        // Taken from b's own results, as this result holds only a's pose. If b has a body and a
        // result about a, the pair is offered again with the roles swapped.
        const Math::Point2D anchorB = OtherAnchor(*b, &a);
        for (int32_t j = 0; j < result.currentLineSegmentsNumber; ++j)
            AddPairContacts(game, engine, a, *b, result.lineSegments[static_cast<size_t>(j)], anchorA,
                            anchorB);
        for (int32_t j = 0; j < result.currentCirclesNumber; ++j)
            AddPairContacts(game, engine, a, *b, result.circles[static_cast<size_t>(j)], anchorA, anchorB);
    }
    for (int32_t i = 0; i < results->currentLineSegmentsNumber; ++i)
        AddStaticContacts(game, engine, a, results->lineSegments[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < results->currentCirclesNumber; ++i)
        AddStaticContacts(game, engine, a, results->circles[static_cast<size_t>(i)]);
}
} // namespace

// Ignores both objects and overwrites both values, so an override that calls this must set its own
// values afterwards.
bool Game::FilterContact(GameObject*, GameObject*, float* restitution, float* friction)
{
    *restitution = kRestitution;
    *friction = kFriction;
    return true;
}

void Game::GenerateContacts(Physics2D::PhysicsEngine* engine, void* data)
{
    auto* game = static_cast<Game*>(data);
    if (!engine || !game)
        return;
    // By index: a filter may add or remove bodies.
    const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies = engine->GetRigidBodyList();
    for (size_t slot = 0; slot < bodies.size(); ++slot)
    {
        // A copy of the pointer, since a reference into the list could dangle once a filter
        // changes it.
        Core::Pointer<Physics2D::RigidBody> body = bodies[slot];
        if (!body || !body->GetData())
            continue;
        // The cast is unchecked: any non-null data on a body must point to a GameObject.
        GenerateBodyContacts(*game, *engine, *static_cast<GameObject*>(body->GetData()));
    }
}

void Game::SetOneWayCollision(bool on)
{
    oneWayCollision = on;
}

bool Game::IsOneWayCollision()
{
    return oneWayCollision;
}
} // namespace Zemira
