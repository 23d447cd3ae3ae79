#pragma once

struct lua_State;

namespace Core
{
class File;
}

namespace Zemira
{
// Script values inside an object's network records: the count of values,
// then for each a tag (a text) and what the tag carries:
//   "nil"     nothing                 "tnum"    the number (8-byte double)
//   "tbool"   one byte, 1 or 0        "string"  the text
//   "tldata"  nothing (light userdata, not carried)
//   "ttable"  the table's "className" (a text); then X and Y of a "Point2D"
//             or "Vector2D", or R, G, B and A of a "Color", as doubles
//   "tfun"    nothing (a function, not carried)
//   "tuser"   nothing (an engine object, not carried)
// A thread has no tag of its own and travels as "nil", so the count always
// matches what follows.
//
// Both run as script words do: they may raise the script's errors, so they
// keep no C++ object with a destructor alive while they call into Lua.
class NetworkScriptValues
{
public:
    // Writes every value on the stack (index 1 to the top); nothing when
    // there is none. A table without a text "className", or a point, vector
    // or colour whose fields are not numbers, raises the argument error of
    // its position after its tag is written.
    static int Save(lua_State* state, Core::File& file);
    // Reads the values back and pushes those a script gets again (nil,
    // booleans, numbers, texts, and points, vectors and colours made by the
    // script's "CreatePoint", "CreateVector" and "CreateColor"); returns how
    // many it pushed. Reading stops where the record ends.
    static int Load(lua_State* state, Core::File& file);
};
} // namespace Zemira
