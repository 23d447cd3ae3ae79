#pragma once

#include "physics/Physics_JointNail.h"

namespace Physics2D
{
// A nail under its own class name: the same rows, fields and record.
class JointHinge : public JointNail
{
public:
    JointHinge() { kind = kHinge; }

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "JointHinge"); }
    const char* GetClassName() const override;
    uint32_t GetSize() const override;
};
} // namespace Physics2D
