/*
 * Turns plain GUI records into a byte stream by appending their fields one after another, so the
 * order of the statements is the format. References are functions that write themselves when
 * called: a null, a new object with its fields, or a mention of an object by id. Records built on
 * a control write the control part first, then their own fields. Bytes runs such a function on an
 * empty buffer and returns the result.
 */
#include "tests/gui/GuiRecordBytes.h"

namespace GuiTest
{
Ref NoRef()
{
    return [](RecordBytes& out) { out.Null(); };
}

// Captures by copy because the returned function runs later, when the arguments may be gone. The
// class name and id come first, then the object's fields in place.
Ref NewRef(const std::string& className, uint32_t id, Ref fields)
{
    return [=](RecordBytes& out)
    {
        out.Ref(className, id);
        fields(out);
    };
}

// Makes the same Ref call as NewRef but adds no fields, so it suits an id whose fields are already
// in the stream.
Ref BackRef(const std::string& className, uint32_t id)
{
    return [=](RecordBytes& out) { out.Ref(className, id); };
}

// The count comes first, so an empty list is just a zero; a null entry still counts as one.
void WriteRefs(RecordBytes& out, const std::vector<Ref>& refs)
{
    out.U32(static_cast<uint32_t>(refs.size()));
    for (const Ref& ref : refs)
        ref(out);
}

namespace
{
// Writes no count: the length is fixed by the array's type, unlike in WriteRefs.
template <size_t N> void WriteFloats(RecordBytes& out, const std::array<float, N>& values)
{
    for (float value : values)
        out.F32(value);
}

template <size_t N> void WriteBytes(RecordBytes& out, const std::array<uint8_t, N>& values)
{
    for (uint8_t value : values)
        out.U8(value);
}
} // namespace

void CursorRecord::Write(RecordBytes& out) const
{
    WriteFloats(out, hotSpot);
    out.Str(imageName);
}

void ControlRecord::Write(RecordBytes& out) const
{
    WriteFloats(out, position);
    for (const auto& r : rectangles)
        WriteFloats(out, r);
    // The children come before the single references below, so lastAddedChild and rememberedChild
    // can be back references to objects already written here.
    WriteRefs(out, children);
    WriteRefs(out, pendingRemovals);
    parent(out);
    lastAddedChild(out);
    rememberedChild(out);
    out.Str(name);
    cursor(out);
    WriteFloats(out, modulationColor);
    WriteFloats(out, textModulationColor);
    out.F32(opacity);
    WriteBytes(out, flags);
    out.I32(tabIndex);
    out.Str(text).Str(fontName).Str(skinName);
    out.F32(depth).I32(clippingMode).I32(tabPosition).I32(previousTabPosition);
    userData(out);
    WriteRefs(out, tabStops);
    out.F32(width).F32(height);
    WriteFloats(out, previousMousePosition);
    WriteBytes(out, inputFlags);
    WriteFloats(out, doubleClick);
    WriteBytes(out, lastFlags);
    WriteFloats(out, mousePosition);
    childToFront(out);
}

void GuiImageRecord::Write(RecordBytes& out) const
{
    out.Str(name);
    // The parts go out without a count, whereas the states further down are preceded by theirs.
    for (const auto& part : parts)
        WriteFloats(out, part);
    WriteFloats(out, borders);
    WriteFloats(out, textureSize);
    out.U8(visible);
    WriteFloats(out, color);
    WriteFloats(out, values);
    WriteFloats(out, position);
    out.U32(stateIndex);
    out.U32(static_cast<uint32_t>(states.size()));
    for (const auto& state : states)
        WriteFloats(out, state);
    WriteFloats(out, lastClip);
}

void ButtonRecord::Write(RecordBytes& out) const
{
    control.Write(out);
    for (int32_t value : values)
        out.I32(value);
    skin(out);
}

void RadioButtonRecord::Write(RecordBytes& out) const
{
    control.Write(out);
    skin(out);
    out.U8(checked);
}

void FormRecord::Write(RecordBytes& out) const
{
    control.Write(out);
    // No count marks where the strips end and the close button begins.
    for (const Ref& strip : strips)
        strip(out);
    closeButton(out);
    out.Str(picture);
    WriteBytes(out, flags);
    WriteFloats(out, values);
    WriteFloats(out, inactiveColor);
    out.U8(dragging);
    WriteFloats(out, dragOffset);
}

void GraphicsRecord::Write(RecordBytes& out) const
{
    WriteFloats(out, color);
    WriteFloats(out, clip);
    out.F32(depth).F32(opacity).I32(stippleFactor).U16(stipplePattern);
    WriteBytes(out, flags);
    out.Str(fontName);
}

void HUDRecord::Write(RecordBytes& out) const
{
    // Four lists, each with its own count, in the order named in the braces; swapping two names
    // changes the format.
    for (const auto* list : {&forms, &pendingFormRemovals, &registeredControls, &pendingDestroys})
        WriteRefs(out, *list);
    defaultCursor(out);
    for (const Ref& reference : references)
        reference(out);
    out.U8(cursorVisible).U8(systemCursorShown).F32(depthCounter);
    // The graphics record is embedded directly, with no class name or id before it.
    graphics.Write(out);
    currentCursor(out);
    WriteFloats(out, mouse);
}

// Everything the function writes goes into one buffer, so an object and the back references to it
// belong in the same call.
std::vector<uint8_t> Bytes(const std::function<void(RecordBytes&)>& write)
{
    RecordBytes out;
    write(out);
    return out.data;
}
} // namespace GuiTest
