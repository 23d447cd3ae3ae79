#pragma once

struct lua_State;

namespace Core
{
class File;
}

namespace Zemira
{
// The tagged form a script value takes in a record: a tag (a u32 length and
// its bytes), then what the tag carries (see NetworkScriptValues). Both the
// script words and the network records write values through here, so the
// two stay byte for byte alike.
namespace ScriptValueFile
{
// How a table's "className" and its numeric fields are checked before they
// are written. Both raise a script error after the tag and whatever was
// already written; they differ in what they accept and in the message.
enum class TableCheck
{
    // The library's converting checks: a number "className" is written as
    // its text, and the error names the stack slot (-1) it was read from.
    Converting,
    // Only a text "className"; the error names the value's own position.
    Strict,
};

// A table class carried with its numeric fields, and the script constructor
// that makes it again.
struct CarriedTable
{
    const char* className;
    const char* constructor;
    const char* fields[4];
    int fieldCount;
};

// The carried class of that name (compared up to its first zero byte), or
// nothing for any other.
const CarriedTable* FindCarriedTable(const char* className);

// Writes the value at `index` with its tag. A thread has no tag of its own
// and is written as "nil".
void WriteValue(lua_State* state, int index, Core::File& file, TableCheck check);
} // namespace ScriptValueFile
} // namespace Zemira
