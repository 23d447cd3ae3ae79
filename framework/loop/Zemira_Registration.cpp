/*
 * Ties class names to functions that make an object of that class, so that code holding only a
 * name, such as a reader of a stream, can build the object and then let it read its own record. It
 * also sets up the script tables and tells the file code how to name handed-over objects. It has
 * to run before anything is created by name.
 */
#include "framework/loop/Zemira_Registration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_HandedOverObjects.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "framework/scripting/Zemira_ScriptTables.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "framework/sound/Zemira_Playlist.h"
#include "framework/sound/Zemira_Sound.h"

namespace Zemira
{
namespace
{
// Makes an object with its default constructor, so a class registered through this needs one that
// takes no arguments. The result is a new object that the caller takes over.
template <class T> Core::Object* Create()
{
    return new (__FILE__, __LINE__) T();
}

// The viewport is made with arguments, which Create cannot pass. A record read afterwards can
// replace these starting values.
Core::Object* CreateViewport()
{
    return new (__FILE__, __LINE__) Viewport(0, 0, 800, 600);
}
} // namespace

void RegisterClasses()
{
    // Each string must match what the class returns from GetClassName: NetworkFile writes that
    // name and later looks it up here.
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
    Core::ClassRegistry::Register("Zemira::Sound", &Create<Sound>);
    Core::ClassRegistry::Register("Zemira::Playlist", &Create<Playlist>);
    Core::ClassRegistry::Register("Zemira::JukeBox", &Create<JukeBox>);
    Core::ClassRegistry::Register("Zemira::ParticleEmitter", &Create<ParticleEmitter>);
    Core::ClassRegistry::Register("Zemira::PointEmitter", &Create<PointEmitter>);
    Core::ClassRegistry::Register("Zemira::LineEmitter", &Create<LineEmitter>);
    Core::ClassRegistry::Register("Zemira::CircleEmitter", &Create<CircleEmitter>);
    Core::ClassRegistry::Register("Zemira::DiskEmitter", &Create<DiskEmitter>);
    Core::ClassRegistry::Register("Zemira::RectangleEmitter", &Create<RectangleEmitter>);
    Core::ClassRegistry::Register("Zemira::FilledRectangleEmitter", &Create<FilledRectangleEmitter>);
    Core::ClassRegistry::Register("Zemira::ParticleSystem", &Create<ParticleSystem>);
    Core::ClassRegistry::Register("Zemira::ParticleSystemBase", &Create<ParticleSystemBase>);
    RegisterScriptTables();
    // Save games name a handed-over object by its holder until the holder's
    // record carries it.
    static const HandedOverObjects handedOver;
    // The address is handed on, so the object is static and stays valid after this function
    // returns.
    Core::File::SetCarriedObjects(&handedOver);
}
} // namespace Zemira
