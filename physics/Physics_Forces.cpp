#include "physics/Physics_Forces.h"

namespace Physics2D
{
Forces::~Forces()
{
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i])
            Drop(i);
}

void* Forces::GetScriptEngine()
{
    return nullptr;
}

void Forces::PushToLua(lua_State*)
{
    // Reaches scripts through the script bridge's "Forces" table.
}

uint32_t Forces::AddForce(Force* force)
{
    Core::Pointer<Force> held(force);
    force->Initialize(body);
    if (!freeIndices.empty())
    {
        const uint32_t index = freeIndices.back();
        freeIndices.pop_back();
        slots[index] = held;
        return index;
    }
    slots.push_back(held);
    return static_cast<uint32_t>(slots.size() - 1);
}

void Forces::Drop(uint32_t index)
{
    Core::Pointer<Force> force = slots[index];
    slots[index] = nullptr;
    // Someone else may still hold the force: it must not keep a pointer to a
    // body that no longer evaluates it and may be destroyed.
    if (force->GetBody() == body)
        force->Initialize(nullptr);
}

bool Forces::RemoveForce(uint32_t index)
{
    if (index >= slots.size() || !slots[index])
        return false;
    Drop(index);
    freeIndices.push_back(index);
    return true;
}

bool Forces::RemoveAllForces()
{
    for (uint32_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i])
        {
            Drop(i);
            freeIndices.push_back(i);
        }
    }
    return true;
}

void Forces::UpdateForces(float step, Math::Vector2D& force, float& torque)
{
    for (uint32_t i = 0; i < slots.size(); ++i)
    {
        Force* current = slots[i].Get();
        if (!current)
            continue;
        const bool alive = current->Update(step);
        force += current->GetEvaluatedForce();
        torque += current->GetEvaluatedTorque();
        if (!alive)
            RemoveForce(i);
    }
}
} // namespace Physics2D
