/*
 * Holds a Lua chunk that defines global constructors, and the function that compiles and runs it
 * in a given state. Each constructor call builds a fresh table, with the matrix starting as the
 * identity, while the array fillers write into the table they are given and return it.
 */
#include "script/Script_Prelude.h"

#include <cstring>
#include <lua.hpp>

namespace Script
{
const char* const kScriptPrelude = R"lua(
function CreatePoint() return { className = "Point2D", X = 0, Y = 0 } end
function CreateVector() return { className = "Vector2D", X = 0, Y = 0 } end
function CreateColor() return { className = "Color", R = 0, G = 0, B = 0, A = 1 } end
function CreateSize() return { className = "Size", Width = 0, Height = 0 } end
function CreateMatrix()
  return { className = "Matrix", Ma00 = 1, Ma01 = 0, Ma02 = 0, Ma10 = 0, Ma11 = 1, Ma12 = 0,
           Ma20 = 0, Ma21 = 0, Ma22 = 1 }
end
function CreateBRECT_C() return { className = "BRECT_C" } end
function CreateCIR_C() return { className = "CIR_C" } end
function CreateLNS_C() return { className = "LNS_C" } end
function CreateDGEO_C() return { className = "DGEO_C" } end
function CreateTMAP_C() return { className = "TMAP_C" } end
function CreateTMAP_DATA() return { className = "TMAP_DATA" } end
function CreateTMAP_DATA_BASE() return { className = "TMAP_DATA_BASE" } end
function CreateArrayTable(t, a, b, c, d)
  t[1] = a t[2] = b t[3] = c t[4] = d
  return t
end
function CreateArrayTableVar(t, ...)
  local values = { ... }
  for i = 1, #values do t[i] = values[i] end
  return t
end
)lua";

int RunScriptPrelude(lua_State* state)
{
    // This only compiles the chunk. The leading equals sign makes Lua show the name as plain
    // "prelude" in messages.
    int status = luaL_loadbuffer(state, kScriptPrelude, std::strlen(kScriptPrelude), "=prelude");
    // No results are requested, so success leaves nothing on the stack.
    if (status == 0)
        status = lua_pcall(state, 0, 0, 0);
    return status;
}
} // namespace Script
