// The script part of a game object's save record. Without the script words
// no object has a script: the part is the four fields, and a loaded object
// whose record names a script keeps the fields without running it.
#include "foundation/core/Core_File.h"
#include "framework/Zemira_GameObject.h"

namespace Zemira
{
void GameObject::WriteScriptRecord(Core::File& file)
{
    file.WriteByte(scriptEnabled);
    Core::WriteCoreString(file, scriptFileName);
    file.WriteByte(scriptCloned);
    file.WriteByte(scriptConstructed);
}

void GameObject::ReadScriptRecord(Core::File& file)
{
    const uint8_t enabled = file.ReadByte();
    Core::String fileName = scriptFileName;
    Core::ReadCoreString(file, fileName);
    const uint8_t cloned = file.ReadByte();
    const uint8_t constructed = file.ReadByte();
    if (file.HasFailed())
        return;
    scriptEnabled = enabled;
    scriptFileName = fileName;
    scriptCloned = cloned;
    scriptConstructed = constructed;
    sourceScript = nullptr;
}

void GameObject::ResumeScriptAfterLoad(Core::File&) {}
} // namespace Zemira
