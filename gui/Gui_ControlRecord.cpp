// The control's saved form, and the checks that keep a loaded tree a tree.
#include <unordered_set>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Fonts.h"
#include "gui/Gui_RecordReading.h"
#include "gui/Gui_ResourcePaths.h"

namespace GUI
{
namespace
{
void WriteControlList(Core::File& file, const std::vector<Core::Pointer<Control>>& list)
{
    file.WriteUInt32(static_cast<uint32_t>(list.size()));
    for (const Core::Pointer<Control>& entry : list)
        file.WriteObject(entry.Get());
}
} // namespace

void Control::AppendHeldControls(std::vector<Control*>& out) const
{
    for (const auto* list : {&children, &pendingRemovals, &tabStops})
        for (const Core::Pointer<Control>& entry : *list)
            out.push_back(entry.Get());
    if (childToFront)
        out.push_back(childToFront.Get());
    if (auto* held = dynamic_cast<Control*>(userData.Get()))
        out.push_back(held);
}

bool Control::Holds(const Control* from, const Control* target)
{
    // Depth first with a visited set: the same control may be held by many.
    std::vector<Control*> pending;
    std::unordered_set<const Control*> visited;
    if (!from)
        return false;
    from->AppendHeldControls(pending);
    while (!pending.empty())
    {
        Control* control = pending.back();
        pending.pop_back();
        if (control == target)
            return true;
        if (control && visited.insert(control).second)
            control->AppendHeldControls(pending);
    }
    return false;
}

void Control::Save(Core::File& file)
{
    position.Write(file);
    for (const NRectangle* r : {&rectangle, &clientRectangle, &visibleRectangle, &visibleClientRectangle})
        r->Write(file);
    WriteControlList(file, children);
    WriteControlList(file, pendingRemovals);
    file.WriteObject(parent);
    file.WriteObject(lastAddedChild);
    file.WriteObject(rememberedChild);
    Core::WriteCoreString(file, name);
    file.WriteObject(cursor.Get());
    Math::WriteVector4D(file, modulationColor);
    Math::WriteVector4D(file, textModulationColor);
    file.WriteFloat(opacity);
    for (bool flag : {visible, enabled, tabStop, focused, needsInitialFocus})
        file.WriteBool(flag);
    file.WriteInt32(tabIndex);
    for (const Core::String* field : {&text, &fontName, &skinName})
        Core::WriteCoreString(file, *field);
    file.WriteFloat(depth);
    file.WriteInt32(clippingMode);
    file.WriteInt32(tabPosition);
    file.WriteInt32(previousTabPosition);
    file.WriteObject(userData.Get());
    WriteControlList(file, tabStops);
    file.WriteFloat(width);
    file.WriteFloat(height);
    previousMousePosition.Write(file);
    for (bool flag : {entered, pressed, partOfParent, doubleClickArmed})
        file.WriteBool(flag);
    file.WriteFloat(doubleClickMinimum);
    file.WriteFloat(doubleClickMaximum);
    file.WriteFloat(doubleClickTimer);
    file.WriteBool(acceptsEnter);
    file.WriteBool(mouseInside);
    mousePosition.Write(file);
    file.WriteObject(childToFront.Get());
}

void Control::Load(Core::File& file)
{
    // A list of counted references to controls, none of them null, none
    // holding this control already.
    auto readList = [this, &file](std::vector<Core::Pointer<Control>>& list)
    {
        list.clear();
        const uint32_t count = file.ReadUInt32();
        // Every reference takes at least one byte.
        if (file.HasFailed() || !file.CanRead(count))
            return;
        for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
        {
            Core::Pointer<Control> entry = file.ReadObjectAs<Control>();
            if (!file.HasFailed() && !(entry && MayHold(entry.Get())))
                file.SetFailed();
            if (!file.HasFailed())
                list.push_back(entry);
        }
    };

    // The parent and the two children below are named without being
    // counted, and nothing answers for them until the whole load is checked.
    file.ForgetLinkIfLoadFails(this,
                               [this]
                               {
                                   parent = nullptr;
                                   lastAddedChild = nullptr;
                                   rememberedChild = nullptr;
                               });
    position.Read(file);
    for (NRectangle* r : {&rectangle, &clientRectangle, &visibleRectangle, &visibleClientRectangle})
        r->Read(file);
    readList(children);
    readList(pendingRemovals);
    Core::ReadRawPointer(file, parent);
    // A circle of parents would make every walk up the tree endless. The
    // parents of controls still being read are not known yet: the last link
    // of a circle to be read finds it.
    std::unordered_set<const Control*> chain{this};
    for (const Control* up = parent; up && !file.HasFailed(); up = up->parent)
        if (!chain.insert(up).second)
            file.SetFailed();
    Core::ReadRawPointer(file, lastAddedChild);
    Core::ReadRawPointer(file, rememberedChild);
    ReadStringField(file, name);
    Core::ReadPointer(file, cursor);
    Math::ReadVector4D(file, modulationColor);
    Math::ReadVector4D(file, textModulationColor);
    opacity = file.ReadFloat();
    for (bool* flag : {&visible, &enabled, &tabStop, &focused, &needsInitialFocus})
        *flag = file.ReadBool();
    tabIndex = file.ReadInt32();
    for (Core::String* read : {&text, &fontName, &skinName})
        ReadStringField(file, *read);
    depth = file.ReadFloat();
    clippingMode = file.ReadInt32();
    tabPosition = file.ReadInt32();
    previousTabPosition = file.ReadInt32();
    // Counted references are kept only once checked: a circle, once made,
    // would keep itself alive when the load is abandoned.
    Core::Pointer<Core::Object> data;
    Core::ReadPointer(file, data);
    if (auto* held = dynamic_cast<Control*>(data.Get()); held && !MayHold(held))
        file.SetFailed();
    if (!file.HasFailed())
        userData = data;
    readList(tabStops);
    width = file.ReadFloat();
    height = file.ReadFloat();
    previousMousePosition.Read(file);
    for (bool* flag : {&entered, &pressed, &partOfParent, &doubleClickArmed})
        *flag = file.ReadBool();
    doubleClickMinimum = file.ReadFloat();
    doubleClickMaximum = file.ReadFloat();
    doubleClickTimer = file.ReadFloat();
    acceptsEnter = file.ReadBool();
    mouseInside = file.ReadBool();
    mousePosition.Read(file);
    Core::Pointer<Control> front;
    Core::ReadPointer(file, front);
    if (front && !MayHold(front.Get()))
        file.SetFailed();
    if (!file.HasFailed())
        childToFront = front;
    if (file.HasFailed())
        return;
    font = LoadFont(GetFontPath(fontName));
}
} // namespace GUI
