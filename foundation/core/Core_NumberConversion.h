#pragma once

#include <cstdint>

namespace Core
{
// Converts an outside number (file, packet, script) to an integer without
// undefined behaviour: NaN gives 0, and out-of-range values are reduced
// modulo 2^32 (then read as two's complement for the signed form).
uint32_t ToUInt32(double value);
int32_t ToInt32(double value);
} // namespace Core
