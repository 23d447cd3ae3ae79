#pragma once

#include <memory>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_ScriptLifetime.h"
#include "foundation/core/Core_String.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Graphics.h"

struct lua_State;

namespace Core
{
class File;
}

namespace GUI
{
class Form;

// The root of the GUI: one process-wide object that owns the top-level
// controls (forms) in drawing order, the state all controls share (the
// control under the mouse, the one holding the mouse, the focused one, the
// active and the modal form), the drawing context, the cursor manager and
// the default cursor, and runs the whole GUI once per frame.
//
// The game makes it before the scene graph and deletes it at shutdown;
// each frame it calls Update right after sampling mouse and keyboard and
// Render as the last step, and Clear at a level switch.
class HUD
{
public:
    // Becomes the process-wide HUD, publishes its drawing context and hides
    // the system's own mouse cursor.
    HUD();
    virtual ~HUD();
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // Script hooks: no script engine of its own; a push hands the script the
    // HUD under the table "HUD". A script may keep it past the game's end: its
    // words then raise an error and touch nothing.
    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state);

    // The process-wide HUD; null when there is none.
    static HUD* GetInstance();

    // One frame of the GUI; dt in seconds.
    void Update(float dt);
    // Draws every screen item queued this frame (the render queue's screen pass).
    void Render();
    // Level switch: no forms or controls any more; the cursor settings stay.
    void Clear();

    // The HUD's part of a save game: the four lists, the default cursor, the
    // seven control references, the cursor flags, the depth counter, the
    // drawing context, the cursor manager's current cursor and the mouse.
    void Save(Core::File& file);
    // Reads that part and appends it to the HUD (which the game clears
    // first); the mouse moves to the saved position. The loading flag is set
    // meanwhile, so forms and buttons made by the load build nothing of
    // their own. A load takes list entries and references only of their
    // classes, and plain references (the registered controls, the pending
    // destroys, the seven references, the controls' parents and remembered
    // children) only when they name a control the loaded forms hold, and
    // each control's parent only when it holds the control as a child.
    // Anything else fails the stream and leaves the HUD as it was. A last
    // added or remembered child that is no child of its control is let go.
    void Load(Core::File& file);
    // The same in two steps, for a save game that reads its whole file before
    // it replaces anything: the part read and checked (null, with the stream
    // failed, when it would not load), then taken into the HUD.
    struct LoadedRecord;
    std::shared_ptr<LoadedRecord> ReadRecord(Core::File& file);
    void TakeRecord(const LoadedRecord& record);

    // Appends the form to the forms and the registered controls, and
    // activates it (it becomes the active form and gets the focus).
    void AddForm(const Core::Pointer<Form>& form);
    // The first form of that name, or null.
    Control* FindForm(const Core::String& name) const;
    const std::vector<Core::Pointer<Control>>& GetForms() const { return forms; }

    // Whether the default cursor shows while no control is under the mouse.
    void SetCursorVisible(bool visible) { cursorVisible = visible; }
    bool IsCursorVisible() const { return cursorVisible; }
    bool IsSystemCursorShown() const { return systemCursorShown; }
    bool IsLoading() const { return loading; }

    Control* GetActiveForm() const { return activeForm; }
    void SetActiveForm(Control* control) { activeForm = control; }
    Control* GetSelectedControl() const { return selectedControl; }
    void SetSelectedControl(Control* control) { selectedControl = control; }
    Control* GetFocusedControl() const { return focusedControl; }
    void SetFocusedControl(Control* control) { focusedControl = control; }
    Control* GetCapturedControl() const { return capturedControl; }
    Control* GetHoveredControl() const { return hoveredControl; }
    Control* GetModalForm() const { return modalForm; }
    Control* GetFrontForm() const { return frontForm; }
    // Moves the top-level control to the front at the start of the next update.
    void SetFrontForm(Control* control) { frontForm = control; }
    // Front, active and modal form all become the control (or none).
    void SetModalForm(Control* control);
    // Starts the modal form's flashing when it is a form, is the active form
    // and does not flash already.
    void FlashModalForm();

    void RegisterControl(Control* control);
    // Removes it from the registered controls, then ForgetControl.
    void UnregisterControl(Control* control);
    // The control is destroyed (DestroyNow) at the end of this frame's update.
    void QueueDestroy(Control* control);
    // The top-level control leaves the forms at the start of the next update.
    void RemoveForm(Control* control);
    // Clears each of the seven control references that names the control.
    void ForgetControl(Control* control);
    // A control being deleted leaves every list that names it without a count.
    void OnControlDeleted(Control* control);
    const std::vector<Control*>& GetRegisteredControls() const { return registeredControls; }
    const std::vector<Control*>& GetPendingDestroys() const { return pendingDestroys; }
    const std::vector<Core::Pointer<Control>>& GetPendingFormRemovals() const { return pendingFormRemovals; }

    // The front-most enabled control under the mouse, or null.
    Control* FindHoveredControl() const;
    // The front-most enabled and visible top-level control, or null.
    Control* FindTopForm() const;

    // Depth counter: restarted by each update, one more for every control
    // updated, so depths number the controls in update order.
    static float GetDepthCounter();
    static void SetDepthCounter(float value);

    Graphics& GetGraphics() { return *graphics; }
    const Core::Pointer<CursorManager>& GetCursorManager() const { return cursorManager; }
    const Core::Pointer<Cursor>& GetDefaultCursor() const { return defaultCursor; }

private:
    // Clears the seven control references.
    void ForgetAll();

    // The forms are counted; the other links to controls are plain and
    // cleared when a control leaves the HUD or is deleted (the rule written
    // with the control's links, Gui_Control.h).
    std::vector<Core::Pointer<Control>> forms;
    std::vector<Core::Pointer<Control>> pendingFormRemovals;
    std::vector<Control*> registeredControls;
    std::vector<Control*> pendingDestroys;
    std::unique_ptr<Graphics> graphics;
    Core::Pointer<CursorManager> cursorManager;
    Core::Pointer<Cursor> defaultCursor;
    Control* activeForm = nullptr;
    Control* selectedControl = nullptr;
    Control* focusedControl = nullptr;
    Control* capturedControl = nullptr;
    Control* hoveredControl = nullptr;
    Control* frontForm = nullptr;
    Control* modalForm = nullptr;
    bool cursorVisible = true;
    bool systemCursorShown = false;
    bool loading = false;
    // Keeps the forms of the update alive while they run (a handler may
    // empty the HUD); its storage is reused from frame to frame.
    std::vector<Core::Pointer<Control>> formsInUpdate;
    Core::ScriptLifetime scriptLifetime{"HUD"};
};
} // namespace GUI
