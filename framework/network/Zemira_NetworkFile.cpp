/*
 * Writes and reads game objects nested in a network record. Both directions set the object's
 * network stream only while its record is handled, so the object never keeps a pointer to a stream
 * that is gone.
 */
#include "framework/network/Zemira_NetworkFile.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_GameObject.h"

namespace Zemira
{
NetworkFile::NetworkFile(const void* bytes, uint32_t count, const NetworkObjects* prototypes)
    : Core::MemoryFile(bytes, count), prototypes(prototypes)
{
}

void NetworkFile::WriteString(Core::File& file, const Core::String& text)
{
    Core::WriteCoreString(file, text);
}

void NetworkFile::ReadString(Core::File& file, Core::String& text)
{
    Core::ReadCoreString(file, text);
}

void NetworkFile::WriteObject(GameObject* object)
{
    if (!object)
    {
        WriteByte(0);
        return;
    }
    WriteByte(1);
    WriteString(*this, object->GetClassName());
    object->SetNetworkFile(this);
    object->NetworkSave(*this);
    object->SetNetworkFile(nullptr);
}

Core::Object* NetworkFile::ReadObject()
{
    // The second test catches a failed read of the presence byte itself.
    if (HasFailed() || ReadByte() == 0 || HasFailed())
        return nullptr;
    Core::String className;
    ReadString(*this, className);
    // Checked before anything is created, so a class name without a prototype never reaches the
    // registry.
    if (HasFailed() || !prototypes || !prototypes->HasPrototypeOfClass(className))
    {
        SetFailed();
        return nullptr;
    }
    // Kept by the stream while its record is read, and released when the
    // read fails; handed over at count 0 otherwise.
    BeginLoad();
    Core::Object* made = Core::ClassRegistry::Create(className.c_str());
    if (made)
        KeepLoadedObject(made);
    GameObject* object = dynamic_cast<GameObject*>(made);
    if (!object)
    {
        SetFailed();
        return EndLoad(nullptr);
    }
    object->SetNetworkFile(this);
    object->NetworkLoad(*this);
    object->SetNetworkFile(nullptr);
    // Reached even when NetworkLoad failed the stream; EndLoad then releases the object.
    return EndLoad(object);
}
} // namespace Zemira
