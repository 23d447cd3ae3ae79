#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

// A fixture with the shared script state made the way a host makes it (every
// registered table, the prelude), closed again after each test, and helpers
// to run Lua text in it.
class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs code on the shared state; a Lua error fails the test.
    void Run(const std::string& code);
    // The error message code raises, or "" when it runs.
    std::string Error(const std::string& code);
    // What code returns, each value written out: numbers as %.14g, booleans,
    // "nil", strings as they are, tables as "table", engine objects as their
    // script class name.
    std::vector<std::string> Values(const std::string& code);
    // Global name := the value on top of the stack (popped).
    void SetGlobalFromTop(const char* name);

    // A file in this test's own directory.
    std::string WriteFile(const std::string& name, const std::string& text);

    lua_State* state = nullptr;
    std::string directory;
};

// What the value at index shows as in Values.
std::string Describe(lua_State* state, int index);
