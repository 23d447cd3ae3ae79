#pragma once

#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_Joint.h"

namespace Physics2D
{
// Holds body 2 rigidly against body 1: its centre of mass at the offset it had
// in body 1's frame, and the relative angle it had, when prepared.
class JointFixed : public Joint
{
public:
    static constexpr float kDefaultCorrectionFactor = 0.7f;

    // The factor is clamped to 0..1.
    explicit JointFixed(float correctionFactor = kDefaultCorrectionFactor);

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "JointFixed"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    void Prepare() override;
    void FillRows() override;

    const Math::Vector2D& GetLocalSeparation() const { return localSeparation; }
    float GetReferenceAngle() const { return referenceAngle; }

private:
    Math::Vector2D localSeparation;
    Math::Vector2D separation;
    Math::Vector2D rotatedSeparation;
    float referenceAngle = 0.0f;
};
} // namespace Physics2D
