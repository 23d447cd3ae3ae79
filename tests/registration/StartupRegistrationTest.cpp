#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/app/Engine_RunApplication.h"
#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/pal/PAL_FakeBackend.h"

namespace
{
std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    for (const char* name : Core::ClassRegistry::GetNames())
        names.emplace_back(name);
    return names;
}

// What the registry held when the game's factory ran, and the class names the
// objects made from each name answered.
std::vector<std::string> namesAtFactory;
std::vector<std::string> answeredNames;

class QuitAtOnce : public Engine::Application
{
public:
    void Step() override { Exit(); }
};

Core::Pointer<Engine::Application> CreateEveryRegisteredClass(const char*)
{
    namesAtFactory = RegisteredNames();
    for (const std::string& name : namesAtFactory)
    {
        Core::Pointer<Core::Object> object(Core::ClassRegistry::Create(name.c_str()));
        answeredNames.push_back(object ? object->GetClassName() : "(null)");
    }
    return Core::Pointer<Engine::Application>(new (__FILE__, __LINE__) QuitAtOnce);
}

// The run function registers every subsystem's classes before it asks for the
// game: the registry is emptied first, so only the start-up path can fill it.
// Every name it holds then makes an object answering exactly that name, so a
// written name always leads back to the same class.
TEST(StartupRegistration, TheRunFunctionRegistersEverySubsystemsClasses)
{
    PAL::FakeBackendScope fake;
    const std::vector<std::string> registeredByTestMain = RegisteredNames();
    Core::ClassRegistry::UnregisterAll();
    ASSERT_TRUE(RegisteredNames().empty());
    namesAtFactory.clear();
    answeredNames.clear();

    EXPECT_EQ(Engine::RunApplication("", &CreateEveryRegisteredClass), 0);

    // The test programs register through the same call as the game.
    EXPECT_EQ(namesAtFactory, registeredByTestMain);
    EXPECT_EQ(answeredNames, namesAtFactory);
    // A name from every subsystem that makes classes by name.
    for (const char* name : {"Object",
                             "Engine::Node",
                             "Engine::Group",
                             "Engine::TransformationGroup",
                             "Engine::Sprite",
                             "Engine::SpriteAnimation",
                             "Engine::Text",
                             "Physics2D::PhysicsEngine",
                             "Physics2D::RigidBody",
                             "Physics2D::JointNail",
                             "Physics2D::ODESolverRungeKuttaN4",
                             "GUI::Control",
                             "GUI::Form",
                             "GUI::GuiImage",
                             "GUI::Cursor",
                             "GUI::CursorManager",
                             "GUI::Button",
                             "GUI::RadioButton",
                             "Zemira::GameObject",
                             "Zemira::Level",
                             "Zemira::Layer"})
    {
        EXPECT_NE(std::find(namesAtFactory.begin(), namesAtFactory.end(), name), namesAtFactory.end())
            << name;
    }
}
} // namespace
