/*
 * Holds a player's identity and chooses its input devices, and converts the identity to and from
 * the record exchanged on joining and leaving. WriteInfo and ReadInfo must keep the same field
 * order.
 */
#include "network/Zemira_ZemPlayer.h"

#include "network/Zemira_NetPayload.h"

namespace Zemira
{
ZemPlayer::ZemPlayer(const Core::String& name, bool isLocal, bool isHost,
                     const Network::NetworkAddress& address)
    : name(name), isLocal(isLocal), isHost(isHost), address(address)
{
}

// A local player on a client is not the host, so it too gets the network device, null if none was
// set.
Input::Keyboard* ZemPlayer::GetKeyboard() const
{
    return isLocal && isHost ? Input::Keyboard::GetInstance() : networkKeyboard.Get();
}

Input::Mouse* ZemPlayer::GetMouse() const
{
    return isLocal && isHost ? Input::Mouse::GetInstance() : networkMouse.Get();
}

void ZemPlayer::SetNetworkDevices(const Core::Pointer<Input::Keyboard>& keyboard,
                                  const Core::Pointer<Input::Mouse>& mouse)
{
    networkKeyboard = keyboard;
    networkMouse = mouse;
}

// For the name "Ann" this appends 4 + 1 + 16 + 4 = 25 bytes.
void ZemPlayer::WriteInfo(std::vector<uint8_t>& buffer) const
{
    PayloadWriter writer(buffer);
    writer.U32(id);
    writer.U8(isHost ? 1 : 0);
    uint8_t raw[Network::NetworkAddress::kRawSize];
    address.WriteRaw(raw);
    writer.Bytes(raw, sizeof(raw));
    writer.Text(name);
}

bool ZemPlayer::ReadInfo(PayloadReader& reader)
{
    uint32_t readId = 0;
    uint8_t hostFlag = 0;
    const uint8_t* raw = nullptr;
    Core::String readName;
    if (!reader.U32(readId) || !reader.U8(hostFlag) ||
        !reader.Bytes(raw, Network::NetworkAddress::kRawSize) || !reader.Text(readName))
        return false;
    // Assigned only after every read has succeeded. isLocal is not in the record, so a newly read
    // player counts as remote.
    id = readId;
    isHost = hostFlag != 0;
    address = Network::NetworkAddress::FromRaw(raw);
    name = readName;
    return true;
}
} // namespace Zemira
