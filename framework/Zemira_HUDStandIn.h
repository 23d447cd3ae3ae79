#pragma once

// Stand-in for the GUI's HUD that the GUI issue builds in gui/. It declares
// only what the game calls and does nothing; framework code names GUI::HUD
// from inside namespace Zemira, so the real class takes over by a change of
// include when it lands.

namespace Zemira::GUI
{
class HUD
{
public:
    HUD() { instance = this; }
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;
    ~HUD() = default;

    static HUD* GetInstance() { return instance; }
    void Update(float) {}
    void Render() {}
    void Clear() {}
    void SetCursorVisible(bool) {}

private:
    static inline HUD* instance = nullptr;
};
} // namespace Zemira::GUI
