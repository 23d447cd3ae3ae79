// libFuzzer target over datagram framing: the input is a split pattern and a
// run of bytes cut into datagrams of those sizes; each datagram gives its
// frame exactly when 8 <= its stated total <= the bytes received, and the
// event made from it never reaches past the frame.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "network/Network_Event.h"
#include "network/Network_Frame.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t splitCount = (data[0] & 15) + 1;
    if (size < 1 + splitCount)
        return 0;
    const uint8_t* splits = data + 1;
    const uint8_t* bytes = data + 1 + splitCount;
    size_t length = size - 1 - splitCount;
    size_t position = 0;
    for (size_t piece = 0; position < length; ++piece)
    {
        size_t received = splits[piece % splitCount];
        if (received > length - position)
            received = length - position;
        const uint8_t* datagram = bytes + position;
        uint8_t* frame = Network::CopyDatagramFrame(datagram, static_cast<uint32_t>(received));
        bool expected = false;
        if (received >= Network::kFrameHeaderSize)
        {
            uint32_t total = Network::ReadFrameTotal(datagram);
            expected = total >= Network::kFrameHeaderSize && total <= received;
        }
        Check((frame != nullptr) == expected);
        if (frame)
        {
            Network::NetworkEvent event(Network::NetworkEventKind::DataReceived, nullptr, nullptr, 1, nullptr,
                                        Network::NetworkAddress(), frame, 0);
            Check(event.frameLength <= received);
            Check(event.payload + event.payloadLength == frame + event.frameLength);
            Check(std::memcmp(frame, datagram, event.frameLength) == 0);
            event.FreeFrame();
        }
        position += received ? received : 1;
    }
    return 0;
}
