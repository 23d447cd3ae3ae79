#pragma once

#include <cstdint>

#include "foundation/core/Core_String.h"
#include "foundation/pal/PAL_Socket.h"

namespace Network
{
// An IPv4 socket address with its text (dotted, or the host name it was made
// from). Copied by value.
class NetworkAddress
{
public:
    static constexpr uint32_t kRawSize = 16;

    // Any address, port 0, empty text.
    NetworkAddress() = default;
    NetworkAddress(const char* host, int32_t port);

    // Ports 1-65535 are kept, anything else means any port (0). A null host
    // means any address and leaves the text alone; a host that cannot be
    // resolved (and 255.255.255.255) gives 0.0.0.0 and false.
    bool Set(const char* host, int32_t port);
    // Text = the dotted form of the address (without the port).
    void UpdateText();
    // Same port and IPv4 address (family and padding are not compared).
    bool SameEndpoint(const NetworkAddress& other) const;

    uint16_t GetPort() const;
    void SetPort(int32_t port);
    uint32_t GetIPv4NetworkOrder() const { return address.addressNetworkOrder; }
    void SetIPv4NetworkOrder(uint32_t value) { address.addressNetworkOrder = value; }
    const Core::String& GetText() const { return text; }

    // The 16-byte wire form: family (little-endian), port and address in
    // network byte order, 8 zero bytes.
    void WriteRaw(uint8_t bytes[kRawSize]) const;
    // Reads the wire form; the text becomes the dotted address.
    static NetworkAddress FromRaw(const uint8_t bytes[kRawSize]);

    PAL::SocketAddress address;
    Core::String text;
};
} // namespace Network
