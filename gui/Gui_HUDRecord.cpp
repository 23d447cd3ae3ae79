// The HUD's part of a save game, and the checks a loaded GUI passes before
// it joins the HUD.
#include <memory>
#include <unordered_set>

#include "foundation/core/Core_File.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Screen.h"

namespace GUI
{
namespace
{
Control* Raw(Control* control)
{
    return control;
}

Control* Raw(const Core::Pointer<Control>& control)
{
    return control.Get();
}

template <class List> void WriteList(Core::File& file, const List& list)
{
    file.WriteUInt32(static_cast<uint32_t>(list.size()));
    for (const auto& entry : list)
        file.WriteObject(Raw(entry));
}

// A count, then that many references to controls, none of them null.
void ReadList(Core::File& file, std::vector<Core::Pointer<Control>>& list)
{
    const uint32_t count = file.ReadUInt32();
    // Every reference takes at least one byte.
    if (file.HasFailed() || !file.CanRead(count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
    {
        Core::Pointer<Control> entry = file.ReadObjectAs<Control>();
        if (!entry)
            file.SetFailed();
        list.push_back(entry);
    }
}

} // namespace

// Everything a load read, held until it is checked and taken.
struct HUD::LoadedRecord
{
    std::vector<Core::Pointer<Control>> forms;
    std::vector<Core::Pointer<Control>> pendingFormRemovals;
    std::vector<Core::Pointer<Control>> registeredControls;
    std::vector<Core::Pointer<Control>> pendingDestroys;
    Core::Pointer<Cursor> defaultCursor;
    Core::Pointer<Control> references[7];
    bool cursorVisible = true;
    bool systemCursorShown = false;
    float depthCounter = 0.0f;
    Graphics::Record graphics;
    Core::Pointer<Cursor> currentCursor;
    Math::Point2D mouse;

    // The controls the loaded forms hold through counted references, the
    // forms included: only these stay alive once the load is taken.
    std::unordered_set<Control*> HeldControls() const
    {
        std::unordered_set<Control*> held;
        std::vector<Control*> pending;
        for (const auto* list : {&forms, &pendingFormRemovals})
            for (const Core::Pointer<Control>& root : *list)
                pending.push_back(root.Get());
        while (!pending.empty())
        {
            Control* control = pending.back();
            pending.pop_back();
            if (held.insert(control).second)
                control->AppendHeldControls(pending);
        }
        return held;
    }

    bool IsSound() const
    {
        const std::unordered_set<Control*> held = HeldControls();
        auto names = [&held](Control* control) { return !control || held.count(control) != 0; };
        for (const auto* list : {&registeredControls, &pendingDestroys})
            for (const Core::Pointer<Control>& entry : *list)
                if (!names(entry.Get()))
                    return false;
        for (const Core::Pointer<Control>& reference : references)
            if (!names(reference.Get()))
                return false;
        for (Control* control : held)
        {
            Control* parent = control->GetParent();
            if (!names(parent) || !names(control->GetLastAddedChild()) ||
                !names(control->GetRememberedChild()))
                return false;
            // A parent clears its children's links when it goes; one that
            // does not hold the control would leave its link dangling.
            if (parent && !parent->HasChild(control))
                return false;
        }
        return true;
    }
};

void HUD::Save(Core::File& file)
{
    WriteList(file, forms);
    WriteList(file, pendingFormRemovals);
    WriteList(file, registeredControls);
    WriteList(file, pendingDestroys);
    file.WriteObject(defaultCursor.Get());
    for (Control* reference :
         {activeForm, selectedControl, focusedControl, capturedControl, hoveredControl, frontForm, modalForm})
        file.WriteObject(reference);
    file.WriteBool(cursorVisible);
    file.WriteBool(systemCursorShown);
    file.WriteFloat(GetDepthCounter());
    graphics->Save(file);
    cursorManager->Save(file);
    GetMousePosition().Write(file);
}

std::shared_ptr<HUD::LoadedRecord> HUD::ReadRecord(Core::File& file)
{
    loading = true;
    auto loaded = std::make_shared<LoadedRecord>();
    {
        // Objects that only plain references name are released with the
        // rest when the load fails.
        Core::File::LoadScope scope(file);
        ReadList(file, loaded->forms);
        ReadList(file, loaded->pendingFormRemovals);
        ReadList(file, loaded->registeredControls);
        ReadList(file, loaded->pendingDestroys);
        Core::ReadPointer(file, loaded->defaultCursor);
        for (Core::Pointer<Control>& reference : loaded->references)
            Core::ReadPointer(file, reference);
        loaded->cursorVisible = file.ReadBool();
        loaded->systemCursorShown = file.ReadBool();
        loaded->depthCounter = file.ReadFloat();
        loaded->graphics.Read(file);
        // The cursor manager's record: its current cursor.
        Core::ReadPointer(file, loaded->currentCursor);
        loaded->mouse.Read(file);
        if (!file.HasFailed() && !loaded->IsSound())
            file.SetFailed();
        if (!file.HasFailed())
            for (Control* control : loaded->HeldControls())
                control->ForgetFormerChildren();
        // A failed read lets go of what it made while the load still holds it.
        if (file.HasFailed())
            loaded = nullptr;
    }
    loading = false;
    return loaded;
}

void HUD::TakeRecord(const LoadedRecord& loaded)
{
    for (const Core::Pointer<Control>& form : loaded.forms)
        forms.push_back(form);
    for (const Core::Pointer<Control>& form : loaded.pendingFormRemovals)
        pendingFormRemovals.push_back(form);
    for (const Core::Pointer<Control>& control : loaded.registeredControls)
        RegisterControl(control.Get());
    for (const Core::Pointer<Control>& control : loaded.pendingDestroys)
        pendingDestroys.push_back(control.Get());
    defaultCursor = loaded.defaultCursor;
    Control** references[] = {&activeForm,     &selectedControl, &focusedControl, &capturedControl,
                              &hoveredControl, &frontForm,       &modalForm};
    for (size_t i = 0; i < 7; ++i)
        *references[i] = loaded.references[i].Get();
    cursorVisible = loaded.cursorVisible;
    systemCursorShown = loaded.systemCursorShown;
    SetDepthCounter(loaded.depthCounter);
    graphics->Apply(loaded.graphics);
    cursorManager->SetCursor(loaded.currentCursor);
    SetMousePosition(loaded.mouse);
}

void HUD::Load(Core::File& file)
{
    if (std::shared_ptr<LoadedRecord> loaded = ReadRecord(file))
        TakeRecord(*loaded);
}
} // namespace GUI
