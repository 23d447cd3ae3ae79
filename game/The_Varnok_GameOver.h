#pragma once

#include "framework/Zemira_Level.h"

// The game-over level, which plays the closing report.
class GameOver : public Zemira::Level
{
public:
    GameOver();
    ~GameOver() override;

    const char* GetClassName() const override { return "GameOver"; }
    uint32_t GetSize() const override { return sizeof(GameOver); }
    void Update(float dt) override;
};
