/*
 * Ties class names to functions that build a default object of the class, so that the class
 * registry can hand out objects by name. RegisterClasses enters one function per name.
 */
#include "framework/Zemira_Registration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/Zemira_Camera.h"
#include "framework/Zemira_Circle.h"
#include "framework/Zemira_GameObject.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"
#include "framework/Zemira_Line.h"
#include "framework/Zemira_Sprite.h"
#include "framework/Zemira_Text.h"
#include "framework/Zemira_Viewport.h"

namespace Zemira
{
namespace
{
// Needs a default constructor; each instance is a plain function, so its address can be
// registered.
template <class T> Core::Object* Create()
{
    return new (__FILE__, __LINE__) T();
}

// Viewport is built from four arguments, which Create cannot supply.
Core::Object* CreateViewport()
{
    return new (__FILE__, __LINE__) Viewport(0, 0, 800, 600);
}
} // namespace

// The strings are the keys, so changing one makes its class unknown under the former name.
void RegisterClasses()
{
    Core::ClassRegistry::Register("Zemira::GameObject", &Create<GameObject>);
    Core::ClassRegistry::Register("Zemira::Level", &Create<Level>);
    Core::ClassRegistry::Register("Zemira::Layer", &Create<Layer>);
    Core::ClassRegistry::Register("Zemira::Sprite", &Create<Sprite>);
    Core::ClassRegistry::Register("Zemira::Text", &Create<Text>);
    // A camera of 45 degrees.
    Core::ClassRegistry::Register("Zemira::Camera", &Create<Camera>);
    Core::ClassRegistry::Register("Zemira::Viewport", &CreateViewport);
    Core::ClassRegistry::Register("Zemira::Circle", &Create<Circle>);
    Core::ClassRegistry::Register("Zemira::Line", &Create<Line>);
}
} // namespace Zemira
