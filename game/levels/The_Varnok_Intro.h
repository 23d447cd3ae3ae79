#pragma once

#include <cstdint>

#include "framework/loop/Zemira_Level.h"

// The intro: three splash images fade in and out in turn, a dark overlay
// fades in, the three story texts fade in one by one and out together, and
// after 19 seconds the menu follows. A click (left or right) or Escape,
// Space or Enter skips to the menu at once.
//
// The timeline reads the millisecond clock afresh for every row, and every
// bound is strict: at exactly 3000 ms the first splash is neither shown nor
// hidden. A row whose object is missing is skipped.
class Intro : public Zemira::Level
{
public:
    // When the timeline ends and the menu is requested.
    static constexpr uint32_t kEndMilliseconds = 19000;

    Intro();
    ~Intro() override;

    const char* GetClassName() const override { return "Intro"; }
    uint32_t GetSize() const override { return sizeof(Intro); }
    // The timeline starts now; the GUI's pointer is hidden.
    void OnStart() override;
    // A loaded intro does not start: its timeline starts at the load.
    void Load(Core::File& file) override;
    void Update(float dt) override;

    // The millisecond clock when the level started.
    uint32_t startTime = 0;

private:
    uint32_t Elapsed() const;
};
