/*
 * Stores float vectors as a length and its values, and reads back only a vector of the length the
 * caller expects.
 */
#include "physics/Physics_Stream.h"

namespace Physics2D
{
void WriteFloatVector(Core::File& file, const std::vector<float>& values)
{
    file.WriteUInt32(static_cast<uint32_t>(values.size()));
    for (float value : values)
        file.WriteFloat(value);
}

void ReadFloatVector(Core::File& file, std::vector<float>& values, uint32_t expectedLength)
{
    const uint32_t length = file.ReadUInt32();
    // Checked before values is touched, so a refused vector keeps its contents.
    if (file.HasFailed() || length != expectedLength || !file.CanRead(length, 4))
    {
        file.SetFailed();
        return;
    }
    values.assign(length, 0.0f);
    for (float& value : values)
        value = file.ReadFloat();
}
} // namespace Physics2D
