/*
 * Blinks by counting updates rather than time, so the rate follows the frame rate and the float
 * passed to Update is ignored.
 */
#include "game/actors/The_Varnok_BlinkingTextClass.h"

namespace
{
constexpr int32_t kStartCount = 100;
constexpr int32_t kResetCount = 1000;
constexpr int32_t kInterval = 10;
} // namespace

BlinkingTextClass::BlinkingTextClass(const Core::String& text, const Core::String& fontPath)
    : Zemira::Text(text, fontPath)
{
}

BlinkingTextClass::BlinkingTextClass(const BlinkingTextClass& source) : Zemira::Text(source) {}

BlinkingTextClass::~BlinkingTextClass() = default;

Core::Object* BlinkingTextClass::Clone() const
{
    return new (__FILE__, __LINE__) BlinkingTextClass(*this);
}

void BlinkingTextClass::OnStart()
{
    blinkCounter = kStartCount;
}

void BlinkingTextClass::Load(Core::File& file)
{
    Zemira::Text::Load(file);
    OnStart();
}

void BlinkingTextClass::Update(float)
{
    if (blinkCounter > 0)
    {
        --blinkCounter;
        // The test follows the decrement: from 100, the tenth update reaches 90 and switches.
        // Reaching 0 switches too, and the next update only refills the count.
        if (blinkCounter % kInterval == 0)
            SetVisible(!GetVisible());
    }
    else
    {
        blinkCounter = kResetCount;
    }
}
