/*
 * Ties class names to factory functions so that objects can be made from a name alone;
 * RegisterSceneClasses has to run before such a name is looked up.
 */
#include "render/scene/Engine_SceneRegistration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Engine_Sprite.h"
#include "render/scene/Engine_SpriteAnimation.h"
#include "render/scene/Engine_Text.h"
#include "render/scene/Engine_TransformationGroup.h"

namespace Engine
{
namespace
{
// Instantiated once per registered class, this default-constructs a T on the heap, so T needs a
// default constructor.
template <class T> Core::Object* Make()
{
    return new (__FILE__, __LINE__) T();
}
} // namespace

void RegisterSceneClasses()
{
    Core::ClassRegistry::Register("Engine::Node", &Make<Node>);
    Core::ClassRegistry::Register("Engine::Group", &Make<Group>);
    Core::ClassRegistry::Register("Engine::TransformationGroup", &Make<TransformationGroup>);
    Core::ClassRegistry::Register("Engine::Sprite", &Make<Sprite>);
    Core::ClassRegistry::Register("Engine::SpriteAnimation", &Make<SpriteAnimation>);
    Core::ClassRegistry::Register("Engine::Text", &Make<Text>);
}
} // namespace Engine
