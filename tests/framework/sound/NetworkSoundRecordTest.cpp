#include <gtest/gtest.h>

#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/sound/Zemira_Sound.h"
#include "tests/framework/support/SoundFixture.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Test::ByteFixture;
using Zemira::Sound;

std::vector<uint8_t> Contents(const Core::MemoryFile& file)
{
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// The game object's update of a sound named "Bell" at the origin.
ByteFixture ObjectUpdate()
{
    return ByteFixture().Str("Bell").Floats({0, 0, 0, 0, 0, 1, 1}).U8(1).Floats({1, 1, 1, 1}).U8(0).U8(0);
}

void Receive(Sound& sound, const ByteFixture& record)
{
    Core::MemoryFile in(record.data.data(), static_cast<uint32_t>(record.data.size()));
    sound.NetworkSyncReceive(in);
    EXPECT_FALSE(in.HasFailed());
}

using NetworkSoundRecordTest = FrameworkTest::SoundFixture;

// A sound's update adds volume, pitch, intensity, looping and whether it
// plays; a copy takes them through its setters' rules, and plays and stops
// with the sender.
TEST_F(NetworkSoundRecordTest, ACopyPlaysAndStopsWithTheSender)
{
    const std::string path = FrameworkTest::ToneFile("bell.wav", 1.0);
    Core::Pointer<Sound> bell = new Sound(path.c_str(), Sound::kRelative, 10.0f, false, 0.0f, false);
    bell->SetName("Bell");
    bell->SetVolume(0.5f);
    bell->SetPitch(1.5f);
    bell->SetLooping(true);
    bell->Play(false);
    Core::MemoryFile written;
    bell->NetworkSyncSend(written);
    const ByteFixture playing = ObjectUpdate().F32(0.5f).F32(1.5f).F32(10.0f).U8(1).U8(1);
    EXPECT_EQ(Contents(written), playing.data);
    bell->Stop();

    Core::Pointer<Sound> copy = new Sound(path.c_str(), Sound::kRelative, 3.0f, false, 0.0f, false);
    Receive(*copy, playing);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(copy->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(copy->GetPitch(), 1.5f);
    EXPECT_EQ(copy->GetIntensity(), 10.0f);
    EXPECT_TRUE(copy->GetLooping());
    Core::MemoryFile again;
    copy->NetworkSyncSend(again);
    EXPECT_EQ(Contents(again), playing.data) << "the copy sends back what it took";

    // Values the setters refuse are passed over; a sender that stopped stops the copy.
    Receive(*copy, ObjectUpdate().F32(-1.0f).F32(0.0f).F32(10.0f).U8(0).U8(0));
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(copy->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(copy->GetPitch(), 1.5f);
    EXPECT_FALSE(copy->GetLooping());
}
} // namespace
