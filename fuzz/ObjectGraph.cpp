// Fuzz target: the object-graph reader over a memory stream, with a few
// classes whose loads read plain fields, strings, counts and nested
// references, besides the engine's. Game objects may run the fuzz targets'
// holder script, whose managed objects' records follow theirs (a seed of
// such an object is written when asked). Checks, beyond the sanitizers:
// - a failed load returns null and leaves nothing of itself unowned;
// - a graph that loads writes back, reads again and writes the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "fuzz/support/ScriptedHolders.h"

namespace
{
using Core::File;
using Core::Object;
using Core::Pointer;

class Tracked;
std::vector<Tracked*>& Live()
{
    static std::vector<Tracked*> live;
    return live;
}

// Every fuzz object is listed while it lives, so counted cycles that a
// hostile graph builds can be broken after each input.
class Tracked : public Object
{
public:
    Tracked() { Live().push_back(this); }
    ~Tracked() override { Live().erase(std::find(Live().begin(), Live().end(), this)); }
    virtual void DropReferences() = 0;
};

// Short class names let the fuzzer reach the nesting cap within its inputs.
class Node : public Tracked
{
public:
    const char* GetClassName() const override { return "N"; }
    void Save(File& file) override
    {
        file.WriteInt32(value);
        file.WriteByte(static_cast<uint8_t>(children.size()));
        for (auto& child : children)
            file.WriteObject(child.Get());
        Core::WriteCoreString(file, name);
    }
    void Load(File& file) override
    {
        value = file.ReadInt32();
        uint8_t count = file.ReadByte() % 4;
        for (uint8_t i = 0; i < count && !file.HasFailed(); ++i)
        {
            Pointer<Node> child;
            Core::ReadPointer(file, child);
            children.push_back(child);
        }
        Core::ReadCoreString(file, name);
    }
    void DropReferences() override { children.clear(); }

    int32_t value = 0;
    std::vector<Pointer<Node>> children;
    Core::String name;
};

class Leaf : public Tracked
{
public:
    const char* GetClassName() const override { return "L"; }
    void Save(File& file) override
    {
        file.WriteDouble(number);
        file.WriteFloat(weight);
        file.WriteBool(flag);
    }
    void Load(File& file) override
    {
        // Raw bits survive the round trip, NaNs included.
        number = file.ReadDouble();
        weight = file.ReadFloat();
        flag = file.ReadBool();
    }
    void DropReferences() override {}

    double number = 0;
    float weight = 0;
    bool flag = false;
};

// A counted list of references to any class, with the count checked against
// what the stream still holds before anything is reserved.
class List : public Tracked
{
public:
    const char* GetClassName() const override { return "V"; }
    void Save(File& file) override
    {
        file.WriteUInt32(static_cast<uint32_t>(items.size()));
        for (auto& item : items)
            file.WriteObject(item.Get());
    }
    void Load(File& file) override
    {
        uint32_t count = file.ReadUInt32();
        if (!file.CanRead(count, 1))
            return;
        items.reserve(count);
        for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
        {
            Pointer<Object> item;
            Core::ReadPointer(file, item);
            items.push_back(item);
        }
    }
    void DropReferences() override { items.clear(); }

    std::vector<Pointer<Object>> items;
};

void BreakCyclesAndRelease()
{
    std::vector<Tracked*> left = Live();
    for (Tracked* object : left)
        object->AddReference();
    for (Tracked* object : left)
        object->DropReferences();
    for (Tracked* object : left)
        object->Release();
}

std::vector<uint8_t> Write(Object* root)
{
    Core::MemoryFile out;
    out.WriteObject(root);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}
} // namespace

// The target's own small classes, besides the engine's (registered by the
// shared initializer). This file is linked directly, so the object is kept.
const struct RegisterFuzzClasses
{
    RegisterFuzzClasses()
    {
        Core::ClassRegistry::Register("N", []() -> Object* { return new (__FILE__, __LINE__) Node(); });
        Core::ClassRegistry::Register("L", []() -> Object* { return new (__FILE__, __LINE__) Leaf(); });
        Core::ClassRegistry::Register("V", []() -> Object* { return new (__FILE__, __LINE__) List(); });
    }
} registerFuzzClasses;

// A game object running the holder script, its keepsake changed as play
// would.
std::vector<uint8_t> ScriptedHolder()
{
    Pointer<Zemira::GameObject> holder(new (__FILE__, __LINE__) Zemira::GameObject());
    holder->SetScriptFileName(FuzzScriptedHolders::kScript);
    holder->SetScriptEnabled(true);
    holder->RunScript(false);
    FuzzScriptedHolders::ChangeKeepsake(holder->GetManagedObjects().GetObject(0), 77);
    holder->Mount(FuzzScriptedHolders::HeldObject(holder->GetManagedObjects()));
    return Write(holder.Get());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    FuzzScriptedHolders::StartWithSeed(&ScriptedHolder);
    {
        Core::MemoryFile file(data, static_cast<uint32_t>(size));
        Pointer<Object> root(file.ReadObject());
        if (file.HasFailed())
        {
            if (root)
                __builtin_trap();
            // What a failed load made is gone, or kept only by its own cycles.
            for (Tracked* object : Live())
                if (object->GetReferenceCount() < 1)
                    __builtin_trap();
        }
        else if (root)
        {
            std::vector<uint8_t> first = Write(root.Get());
            Core::MemoryFile again(first.data(), static_cast<uint32_t>(first.size()));
            Pointer<Object> copy(again.ReadObject());
            if (!copy || again.HasFailed() || again.GetRemaining() != 0)
                __builtin_trap();
            if (Write(copy.Get()) != first)
                __builtin_trap();
        }
    }
    BreakCyclesAndRelease();
    if (!Live().empty())
        __builtin_trap();
    FuzzScriptedHolders::EndInput();
    return 0;
}
