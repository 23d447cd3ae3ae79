#pragma once

#include "framework/loop/Zemira_Level.h"

// The game-over level: its only content, the report, tells how the run
// ended and returns to the menu.
class GameOver : public Zemira::Level
{
public:
    GameOver();
    ~GameOver() override;

    const char* GetClassName() const override { return "GameOver"; }
    uint32_t GetSize() const override { return sizeof(GameOver); }
    // Restarts the report "report" when the level has one.
    void OnStart() override;
};
