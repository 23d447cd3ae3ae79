#pragma once

#include "framework/Zemira_Level.h"

// The main menu: start, time trial, controls, credits, exit, full screen and mute.
class MenuLevel : public Zemira::Level
{
public:
    MenuLevel();
    ~MenuLevel() override;

    const char* GetClassName() const override { return "MenuLevel"; }
    uint32_t GetSize() const override { return sizeof(MenuLevel); }
    void Update(float dt) override;
};
