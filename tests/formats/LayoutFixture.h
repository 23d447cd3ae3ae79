#pragma once

// Hand-written byte fixtures of saved records, and the table of cases that
// SavedRecordLayoutTest runs. Each subsystem's cases live in a file of their
// own (FoundationLayouts.cpp, SceneLayouts.cpp, ...).

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "tests/support/ByteFixture.h"

namespace Layout
{
// Fixtures are little-endian byte strings built field by field.
using Fixture = Test::ByteFixture;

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

// A case for a value type: the sample is a default-made value that fill
// sets; reading takes a default-made one. write and read are the type's own
// operations (read answers false for a refused record).
template <class T>
Case ValueCase(const std::string& name, std::function<void(T&)> fill, std::function<Fixture()> fixture,
               std::function<void(const T&, Core::File&)> write, std::function<bool(T&, Core::File&)> read)
{
    Case c;
    c.name = name;
    c.fixture = std::move(fixture);
    c.write = [fill, write](Core::File& file)
    {
        T value;
        fill(value);
        write(value, file);
    };
    c.readBack = [write, read](Core::File& in, Core::File& out)
    {
        T value;
        if (!read(value, in) || in.HasFailed())
            return false;
        write(value, out);
        return true;
    };
    return c;
}

std::vector<Case> FoundationCases();
std::vector<Case> SceneCases();
std::vector<Case> CollisionCases();
std::vector<Case> PhysicsCases();
std::vector<Case> FrameworkCases();
std::vector<Case> FrameworkObjectCases();
std::vector<Case> NetworkCases();
std::vector<Case> AllCases();
} // namespace Layout
