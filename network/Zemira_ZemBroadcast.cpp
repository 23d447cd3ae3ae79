/*
 * Converts a session announcement to and from its payload. Write and Read must keep the same field
 * order, since the payload has no field names. Read decodes into locals and assigns the members
 * once every check has passed.
 */
#include "network/Zemira_ZemBroadcast.h"

#include <cstring>

#include "network/Zemira_NetPayload.h"

namespace Zemira
{
void ZemBroadcast::Write(std::vector<uint8_t>& buffer) const
{
    PayloadWriter writer(buffer);
    uint8_t raw[Network::NetworkAddress::kRawSize];
    address.WriteRaw(raw);
    writer.Bytes(raw, sizeof(raw));
    writer.U32(maxPlayers);
    writer.U32(playerCount);
    writer.U8(passwordProtected);
    // The length counts the zero byte: "Duel" is written as 5, followed by five bytes.
    writer.U32(static_cast<uint32_t>(sessionName.size() + 1));
    writer.Text(sessionName);
    writer.Text(networkID);
}

bool ZemBroadcast::Read(const uint8_t* payload, uint32_t length)
{
    PayloadReader reader(payload, length);
    const uint8_t* raw = nullptr;
    uint32_t readMax = 0, readCount = 0, nameLength = 0;
    uint8_t flag = 0;
    const uint8_t* name = nullptr;
    Core::String readId;
    // The order matters: a zero nameLength is refused before name[nameLength - 1] is looked at.
    if (!reader.Bytes(raw, Network::NetworkAddress::kRawSize) || !reader.U32(readMax) ||
        !reader.U32(readCount) || !reader.U8(flag) || !reader.U32(nameLength) || nameLength == 0 ||
        !reader.Bytes(name, nameLength) || name[nameLength - 1] != 0 || !reader.Text(readId))
        return false;
    address = Network::NetworkAddress::FromRaw(raw);
    maxPlayers = readMax;
    playerCount = readCount;
    passwordProtected = flag;
    // The name up to its first zero byte.
    sessionName.assign(reinterpret_cast<const char*>(name), std::strlen(reinterpret_cast<const char*>(name)));
    networkID = readId;
    // A fresh announcement starts the age again.
    age = 0.0f;
    return true;
}
} // namespace Zemira
