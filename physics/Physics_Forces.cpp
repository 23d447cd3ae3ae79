/*
 * Holds a body's forces in numbered slots and sums their effect each step. Removing a force
 * empties its slot without moving the others, so indices stay valid, and the emptied index is
 * queued for the next AddForce. Each queued index must name an empty slot and appear only once;
 * removal and Load both keep to this.
 */
#include "physics/Physics_Forces.h"
#include "foundation/core/Core_File.h"
#include "foundation/core/Core_ScriptObject.h"
#include "physics/Physics_Stream.h"

namespace Physics2D
{
// Drops each force so that one still held elsewhere loses its pointer to the body.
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

void Forces::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "Forces");
}

// The force must not be null. The index freed last is reused first: after removing 1 and then 3,
// the next force gets 3.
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
    // The local pointer keeps the force alive after its slot is emptied, as it is still used
    // below. The slot must be filled, and the caller queues the index.
    Core::Pointer<Force> force = slots[index];
    slots[index] = nullptr;
    // Someone else may still hold the force: it must not keep a pointer to a
    // body that no longer evaluates it and may be destroyed.
    if (force->GetBody() == body)
        force->Initialize(nullptr);
}

bool Forces::RemoveForce(uint32_t index)
{
    // Refusing an empty slot also keeps an index from being queued twice.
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

// Adds to the caller's force and torque without clearing them first.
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
        // Removed only after its last contribution is added. The loop can go on because the slots
        // do not shift.
        if (!alive)
            RemoveForce(i);
    }
}

void Forces::Save(Core::File& file) const
{
    file.WriteUInt32(static_cast<uint32_t>(freeIndices.size()));
    // A queue of 2, 5 is written as 5, 2.
    for (auto it = freeIndices.rbegin(); it != freeIndices.rend(); ++it)
        file.WriteUInt32(*it);
    file.WriteUInt32(static_cast<uint32_t>(slots.size()));
    for (const Core::Pointer<Force>& slot : slots)
        file.WriteObject(slot.Get());
}

void Forces::Load(Core::File& file)
{
    uint32_t freeCount = 0;
    if (!ReadCount(file, freeCount, 4))
        return;
    std::vector<uint32_t> loadedFree(freeCount);
    for (uint32_t& index : loadedFree)
        index = file.ReadUInt32();

    uint32_t slotCount = 0;
    if (!ReadCount(file, slotCount, 1))
        return;
    std::vector<Core::Pointer<Force>> loadedSlots(slotCount);
    for (uint32_t i = 0; i < slotCount && !file.HasFailed(); ++i)
        Core::ReadPointer(file, loadedSlots[i]);
    if (file.HasFailed())
        return;

    // A free index must name an empty slot, once: otherwise the next
    // addition writes past the slots or replaces a live force.
    std::vector<bool> seen(slotCount, false);
    for (uint32_t index : loadedFree)
    {
        if (index >= slotCount || loadedSlots[index] || seen[index])
        {
            file.SetFailed();
            return;
        }
        seen[index] = true;
    }

    // The members change only from here on, so a failed load leaves the present forces in place.
    // Loaded forces are not bound to a body here.
    slots.swap(loadedSlots);
    freeIndices.clear();
    // Written from the back of the queue: pushing them in reverse restores it.
    while (!loadedFree.empty())
    {
        // The file's 5, 2 is taken from the back and becomes 2, 5 again, so the next addition
        // reuses the same slot as before saving.
        freeIndices.push_back(loadedFree.back());
        loadedFree.pop_back();
    }
}
} // namespace Physics2D
