#pragma once

#include "framework/Zemira_Level.h"

// The play level: the grid of rooms, the acts of the story, the time trial and the pause menu.
class Level1 : public Zemira::Level
{
public:
    Level1();
    ~Level1() override;

    const char* GetClassName() const override { return "Level1"; }
    uint32_t GetSize() const override { return sizeof(Level1); }
    void Update(float dt) override;
};
