/*
 * Holds an IPv4 endpoint whose port and address stay in network byte order, ready for the socket
 * layer, and converts it from host names and to and from 16 raw bytes. The text is kept
 * separately: Set stores the host as given, and changing the address directly leaves the old text
 * until UpdateText is called.
 */
#include "network/Network_Address.h"

#include <arpa/inet.h>
#include <cstring>

namespace Network
{
NetworkAddress::NetworkAddress(const char* host, int32_t port)
{
    // The result is dropped here; a caller who must know whether the host was resolved uses Set.
    Set(host, port);
}

bool NetworkAddress::Set(const char* host, int32_t port)
{
    address = PAL::SocketAddress();
    SetPort(port);
    if (!host)
        return true;
    // The text is stored before the lookup, so a host that fails to resolve still keeps its name.
    text = host;
    uint32_t resolved = 0;
    bool found = PAL::ResolveIPv4(host, resolved);
    // All ones is the "no address" value of the classic resolver.
    if (!found || resolved == 0xFFFFFFFFu)
        resolved = 0;
    address.addressNetworkOrder = resolved;
    return found;
}

void NetworkAddress::UpdateText()
{
    text = PAL::IPv4ToText(address.addressNetworkOrder);
}

bool NetworkAddress::SameEndpoint(const NetworkAddress& other) const
{
    return address.portNetworkOrder == other.address.portNetworkOrder &&
           address.addressNetworkOrder == other.address.addressNetworkOrder;
}

uint16_t NetworkAddress::GetPort() const
{
    return ntohs(address.portNetworkOrder);
}

void NetworkAddress::SetPort(int32_t port)
{
    address.portNetworkOrder = (port >= 1 && port <= 65535) ? htons(static_cast<uint16_t>(port)) : 0;
}

void NetworkAddress::WriteRaw(uint8_t bytes[kRawSize]) const
{
    // The family is split by shifts, which puts its low byte first on any machine. Port and
    // address are copied unchanged, being in network order already.
    bytes[0] = static_cast<uint8_t>(address.family & 0xFF);
    bytes[1] = static_cast<uint8_t>(address.family >> 8);
    std::memcpy(bytes + 2, &address.portNetworkOrder, 2);
    std::memcpy(bytes + 4, &address.addressNetworkOrder, 4);
    std::memset(bytes + 8, 0, 8);
}

NetworkAddress NetworkAddress::FromRaw(const uint8_t bytes[kRawSize])
{
    NetworkAddress result;
    result.address.family = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    std::memcpy(&result.address.portNetworkOrder, bytes + 2, 2);
    std::memcpy(&result.address.addressNetworkOrder, bytes + 4, 4);
    result.UpdateText();
    return result;
}
} // namespace Network
