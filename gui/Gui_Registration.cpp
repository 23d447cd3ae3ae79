/*
 * Ties class names to factory functions, so that an object can be created from its name alone.
 * Each factory takes no arguments and therefore supplies fixed starting values to the constructor.
 * RegisterClasses has to run before the first of these classes is requested by name.
 */
#include "gui/Gui_Registration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_RadioButton.h"

namespace GUI
{
namespace
{
Core::Object* CreateControl()
{
    return new (__FILE__, __LINE__) Control(Math::Point2D(0.0f, 0.0f), 64.0f, 64.0f);
}

Core::Object* CreateButton()
{
    return new (__FILE__, __LINE__) Button();
}

Core::Object* CreateRadioButton()
{
    // While the HUD is loading, this constructor returns early without making a skin, and
    // RadioButton::Load then has to supply one.
    return new (__FILE__, __LINE__) RadioButton();
}

Core::Object* CreateForm()
{
    return new (__FILE__, __LINE__) Form();
}

// Filled by a load.
Core::Object* CreateGuiImage()
{
    return new (__FILE__, __LINE__) GuiImage(Core::String(), Math::Point2D());
}

Core::Object* CreateCursor()
{
    return new (__FILE__, __LINE__) Cursor(Core::String());
}

Core::Object* CreateCursorManager()
{
    return new (__FILE__, __LINE__) CursorManager();
}
} // namespace

void RegisterClasses()
{
    // The names are lookup keys, so they must match exactly; the radio button's key is the same
    // text its GetClassName returns.
    Core::ClassRegistry::Register("GUI::Control", &CreateControl);
    Core::ClassRegistry::Register("GUI::Form", &CreateForm);
    Core::ClassRegistry::Register("GUI::Button", &CreateButton);
    Core::ClassRegistry::Register("GUI::RadioButton", &CreateRadioButton);
    Core::ClassRegistry::Register("GUI::GuiImage", &CreateGuiImage);
    Core::ClassRegistry::Register("GUI::Cursor", &CreateCursor);
    Core::ClassRegistry::Register("GUI::CursorManager", &CreateCursorManager);
}
} // namespace GUI
