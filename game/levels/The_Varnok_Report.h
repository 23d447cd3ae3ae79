#pragma once

#include <cstdint>

#include "game/levels/The_Varnok_StoryText.h"

// The game-over level's closing text ("report"): waits two seconds, tells
// one of two report files and then returns to the menu.
//
// A run that ended before the last act gets "report.varnok", drawn at twice
// its size; a run that reached the last act gets "report2.varnok" at the
// size it was built with.
class Report : public StoryText
{
public:
    // The wait before the report begins, on the millisecond clock.
    static constexpr uint32_t kWaitMilliseconds = 2000;
    // The act of the story's end.
    static constexpr int32_t kLastAct = 5;

    // The class registry's object: no text, no font.
    Report() = default;
    // The level builders' object.
    Report(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part only, with no file open.
    Report(const Report& source);
    ~Report() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Report"; }
    uint32_t GetSize() const override { return sizeof(Report); }
    // The wait starts now.
    void OnStart() override;
    // A loaded report waits from the load.
    void Load(Core::File& file) override;
    void Update(float dt) override;

    // Millisecond clock when the report started.
    uint32_t startTime = 0;

protected:
    // Back to the menu; the report is not told again.
    void OnScriptEnded() override;
};
