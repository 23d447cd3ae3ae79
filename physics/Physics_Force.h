#pragma once

#include "foundation/core/Core_Object.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Physics2D
{
class RigidBody;

// A force acting on a rigid body. It follows the body: its application point
// is kept in the body's local frame and carried into the world before every
// evaluation. A force lives until its time exceeds its time to live; a time to
// live of 0 or less means forever.
class Force : public Core::Object
{
public:
    Force(const Math::Point2D& applicationPoint, const Math::Vector2D& vector, float timeToLive);
    // Copies point, vector, time and time to live; the copy has no body.
    Force(const Force& other);

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Force"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    // 52 bytes: application point, vector, local point, arm, time, time to
    // live, evaluated force and torque. The body is not part of the record.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // Writes the evaluated force and torque for a step of the given length.
    virtual void Evaluate(float step) = 0;

    // Binds the force to a body (or to none) and takes its application point
    // into the body's local frame.
    void Initialize(RigidBody* body);
    // Advances the time, follows the body and evaluates; true while alive.
    bool Update(float step);

    void SetApplicationPoint(const Math::Point2D& point) { applicationPoint = point; }
    const Math::Point2D& GetApplicationPoint() const { return applicationPoint; }
    void SetVector(const Math::Vector2D& value) { vector = value; }
    const Math::Vector2D& GetVector() const { return vector; }
    RigidBody* GetBody() const { return body; }
    // Binds a loaded force to its body, keeping the local point it was saved with.
    void BindLoaded(RigidBody* value) { body = value; }
    const Math::Point2D& GetLocalPoint() const { return localPoint; }
    const Math::Vector2D& GetArm() const { return arm; }
    float GetTime() const { return time; }
    void SetTimeToLive(float value) { timeToLive = value; }
    float GetTimeToLive() const { return timeToLive; }
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce; }
    float GetEvaluatedTorque() const { return evaluatedTorque; }

protected:
    Math::Point2D applicationPoint;
    Math::Vector2D vector;
    RigidBody* body = nullptr;
    Math::Point2D localPoint;
    Math::Vector2D arm;
    float time = 0.0f;
    float timeToLive = 0.0f;
    Math::Vector2D evaluatedForce;
    float evaluatedTorque = 0.0f;
};
} // namespace Physics2D
