#pragma once

// Byte images of the GUI's saved records, written field by field in the
// order the records list them, independently of the GUI's own writers. Each
// record is a struct of its fields (defaults give a sane control) whose Write
// appends it; references are writers of their own, so records nest.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ByteFixture.h"

namespace GuiTest
{
using RecordBytes = Test::ByteFixture;

// An object reference: absent, met for the first time (header, then the
// object's fields), or met again (header only).
using Ref = std::function<void(RecordBytes&)>;
Ref NoRef();
Ref NewRef(const std::string& className, uint32_t id, Ref fields);
Ref BackRef(const std::string& className, uint32_t id);
void WriteRefs(RecordBytes& out, const std::vector<Ref>& refs);

struct CursorRecord
{
    std::array<float, 2> hotSpot{0, 32};
    std::string imageName;
    void Write(RecordBytes& out) const;
};

struct ControlRecord
{
    std::array<float, 2> position{0, 0};
    std::array<std::array<float, 4>, 4> rectangles{}; // rectangle, client, visible, visible client
    std::vector<Ref> children;
    std::vector<Ref> pendingRemovals;
    Ref parent = NoRef();
    Ref lastAddedChild = NoRef();
    Ref rememberedChild = NoRef();
    std::string name;
    Ref cursor = NoRef();
    std::array<float, 4> modulationColor{1, 1, 1, 1};
    std::array<float, 4> textModulationColor{1, 1, 1, 1};
    float opacity = 1;
    std::array<uint8_t, 5> flags{1, 1, 1, 0, 1}; // visible, enabled, tab stop, focused, needs initial focus
    int32_t tabIndex = 0;
    std::string text, fontName, skinName;
    float depth = 0;
    int32_t clippingMode = 2;
    int32_t tabPosition = -1;
    int32_t previousTabPosition = -1;
    Ref userData = NoRef();
    std::vector<Ref> tabStops;
    float width = 64, height = 64;
    std::array<float, 2> previousMousePosition{0, 0};
    std::array<uint8_t, 4> inputFlags{0, 0, 0, 0};   // entered, pressed, part of parent, double-click armed
    std::array<float, 3> doubleClick{0.1f, 0.5f, 0}; // minimum, maximum, timer
    std::array<uint8_t, 2> lastFlags{1, 0};          // accepts Enter, mouse inside
    std::array<float, 2> mousePosition{0, 0};
    Ref childToFront = NoRef();
    void Write(RecordBytes& out) const;
};

struct GuiImageRecord
{
    std::string name;
    std::array<std::array<float, 12>, 9> parts{};
    std::array<float, 4> borders{}; // left, right, top, bottom
    std::array<float, 2> textureSize{0, 0};
    uint8_t visible = 1;
    std::array<float, 4> color{1, 1, 1, 1};
    std::array<float, 4> values{1, 0, 0, 0}; // opacity, width, height, depth
    std::array<float, 2> position{0, 0};
    uint32_t stateIndex = 0;
    std::vector<std::array<float, 8>> states;
    std::array<float, 4> lastClip{};
    void Write(RecordBytes& out) const;
};

struct ButtonRecord
{
    ControlRecord control;
    std::array<int32_t, 6> values{0, 1, 2, 4, 3, 0}; // five records, visual state
    Ref skin;
    void Write(RecordBytes& out) const;
};

struct RadioButtonRecord
{
    ControlRecord control;
    Ref skin;
    uint8_t checked = 0;
    void Write(RecordBytes& out) const;
};

struct FormRecord
{
    ControlRecord control;
    std::array<Ref, 4> strips; // caption, bottom, left, right
    Ref closeButton;
    std::string picture;
    std::array<uint8_t, 5> flags{1, 0, 0, 1, 0};    // close visible, only controls, flashing, phase, modal
    std::array<float, 6> values{0, 0, 32, 8, 8, 8}; // two flash timers, caption, bottom, left, right
    std::array<float, 4> inactiveColor{0.5f, 0.6f, 0.9f, 1};
    uint8_t dragging = 0;
    std::array<float, 2> dragOffset{0, 0};
    void Write(RecordBytes& out) const;
};

struct GraphicsRecord
{
    std::array<float, 4> color{1, 1, 1, 1};
    std::array<float, 4> clip{0, 0, 640, 480};
    float depth = 0, opacity = 1;
    int32_t stippleFactor = 1;
    uint16_t stipplePattern = 0xAAAA;
    std::array<uint8_t, 4> flags{0, 0, 0, 0}; // stipple, horizontal flip, vertical flip, linear filtering
    std::string fontName;
    void Write(RecordBytes& out) const;
};

struct HUDRecord
{
    std::vector<Ref> forms, pendingFormRemovals, registeredControls, pendingDestroys;
    Ref defaultCursor = NoRef();
    std::array<Ref, 7> references{NoRef(), NoRef(), NoRef(), NoRef(), NoRef(), NoRef(), NoRef()};
    uint8_t cursorVisible = 1, systemCursorShown = 0;
    float depthCounter = 0;
    GraphicsRecord graphics;
    Ref currentCursor = NoRef(); // the cursor manager's record
    std::array<float, 2> mouse{0, 0};
    void Write(RecordBytes& out) const;
};

// A record as the bytes of a stream holding only it (an object reference for
// the object records).
std::vector<uint8_t> Bytes(const std::function<void(RecordBytes&)>& write);
} // namespace GuiTest
