#pragma once

#include <cstdint>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "physics/Physics_ConstraintRows.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
// A constraint between two rigid bodies. Each step a joint reports how many
// solver rows it needs and writes them through the view the engine hands it.
// The engine binds the bodies (a missing side is the static body) and
// prepares the joint when it is added.
class Joint : public Core::Object
{
public:
    // Kind codes saved with a joint.
    static constexpr int32_t kNail = 1;
    static constexpr int32_t kHinge = 2;
    static constexpr int32_t kSpring = 3;
    static constexpr int32_t kSlider = 4;
    static constexpr int32_t kFixed = 5;
    static constexpr int32_t kAngularMotor = 6;
    static constexpr int32_t kContact = 7;

    Joint() = default;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "Joint"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
    // Kind, row counts, active flag, correction factor, the position-pass
    // flag, the flag byte and both bodies; each kind then adds its fields.
    void Save(Core::File& file) override;
    // Fails the stream when the base row count is not the kind's or when
    // both bodies are missing; one missing body becomes the static body.
    // The position-pass byte is read and ignored: a saved pass must not bias
    // the next velocity solve.
    void Load(Core::File& file) override;

    // Work done once the bodies are bound (and again when one is replaced).
    virtual void Prepare();
    // Rows of this step; stored and returned.
    virtual uint32_t GetRowCount();
    // Writes this step's rows through the stored view; the solver has zeroed
    // every entry, so only non-zero ones need writing.
    virtual void FillRows() = 0;

    bool IsActive() const { return active; }
    void SetActive(bool value) { active = value; }
    int32_t GetKind() const { return kind; }
    uint32_t GetBaseRows() const { return baseRows; }
    uint32_t GetRows() const { return rows; }
    uint8_t GetFlag() const { return flag; }
    float GetCorrectionFactor() const { return correctionFactor; }
    // Clamped to 0..1.
    void SetCorrectionFactor(float value);

    void SetRowView(const ConstraintRows& view) { rowView = view; }
    const ConstraintRows& GetRowView() const { return rowView; }

    RigidBody* GetBody1() const { return body1.Get(); }
    RigidBody* GetBody2() const { return body2.Get(); }
    void SetBody1(RigidBody* body) { body1 = body; }
    void SetBody2(RigidBody* body) { body2 = body; }

    // Membership mark of the engine's per-pass lists.
    uint32_t activeMark = 0;

protected:
    // Error-correction gain of this step: inverse step times the factor.
    float GetCorrectionGain() const;

    int32_t kind = 0;
    uint32_t baseRows = 0;
    uint32_t rows = 0;
    bool active = true;
    float correctionFactor = 0.0f;
    ConstraintRows rowView;
    uint8_t flag = 0;
    // Declared in this order so that destruction releases body 2, then body 1.
    Core::Pointer<RigidBody> body1;
    Core::Pointer<RigidBody> body2;
};
} // namespace Physics2D
