#pragma once

// Hand-written byte fixtures of saved records, and the table of cases that
// SavedRecordLayoutTest runs. Each subsystem's cases live in a file of their
// own (FoundationLayouts.cpp, SceneLayouts.cpp, ...).

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace Layout
{
// A little-endian byte string built field by field.
struct Fixture
{
    std::vector<uint8_t> data;

    Fixture& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Fixture& I32(int32_t v) { return Raw(&v, 4); }
    Fixture& U32(uint32_t v) { return Raw(&v, 4); }
    Fixture& F32(float v) { return Raw(&v, 4); }
    Fixture& Floats(std::initializer_list<float> values)
    {
        for (float v : values)
            F32(v);
        return *this;
    }
    // A string: 32-bit length, then the characters.
    Fixture& Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // An object reference: presence 1, class name, id (the fields follow the
    // first time an object is written).
    Fixture& Ref(const std::string& className, uint32_t id) { return U8(1).Str(className).U32(id); }
    Fixture& Null() { return U8(0); }
    Fixture& Then(const Fixture& more)
    {
        data.insert(data.end(), more.data.begin(), more.data.end());
        return *this;
    }
    Fixture& Zeros(size_t count)
    {
        data.insert(data.end(), count, 0);
        return *this;
    }

private:
    Fixture& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
};

struct Case
{
    std::string name;
    // The record written by hand from its field list.
    std::function<Fixture()> fixture;
    // Builds the sample and writes it with the record's writer.
    std::function<void(Core::File&)> write;
    // Reads one record from `in` and writes what was read to `out`; false
    // when the reader refused it.
    std::function<bool(Core::File& in, Core::File& out)> readBack;
};

// Test names show the record's name.
inline void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// A case for a registered object written through the object-graph encoding.
Case ObjectCase(const std::string& name, std::function<Core::Pointer<Core::Object>()> make,
                std::function<Fixture()> fixture);

std::vector<Case> FoundationCases();
std::vector<Case> SceneCases();
std::vector<Case> CollisionCases();
std::vector<Case> PhysicsCases();
std::vector<Case> AllCases();
} // namespace Layout
