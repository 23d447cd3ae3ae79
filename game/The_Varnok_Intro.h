#pragma once

#include "framework/Zemira_Level.h"

// The intro: the splash images and the story texts, then the menu.
class Intro : public Zemira::Level
{
public:
    Intro();
    ~Intro() override;

    const char* GetClassName() const override { return "Intro"; }
    uint32_t GetSize() const override { return sizeof(Intro); }
    void Update(float dt) override;
};
