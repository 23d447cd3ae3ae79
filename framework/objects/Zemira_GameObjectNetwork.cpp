#include "framework/network/Zemira_NetworkFile.h"
#include "framework/objects/Zemira_ColorRecord.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_GameObject.h"
#include "physics/Physics_PhysicsEngine.h"

// A game object's two network records: the full record a peer makes its
// copy from, and the update record the copy follows. A record is read whole
// before anything of it is applied, so a record cut short changes nothing.
// Each operation ends with its script hook, which may add the script's own
// values to the record ("SaveNetworkData") or read them ("LoadNetworkData").
namespace Zemira
{
namespace
{
void WritePoint(Core::File& file, const Math::Point2D& point)
{
    file.WriteFloat(point.x);
    file.WriteFloat(point.y);
}

Math::Point2D ReadPoint(Core::File& file)
{
    const float x = file.ReadFloat();
    const float y = file.ReadFloat();
    return Math::Point2D(x, y);
}

// The part both records begin with: name, position, centre, angle, scale x,
// scale y and the visible flag.
struct Pose
{
    Core::String name;
    Math::Point2D position;
    Math::Point2D center;
    float angle = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint8_t visible = 1;

    void Write(Core::File& file) const
    {
        NetworkFile::WriteString(file, name);
        WritePoint(file, position);
        WritePoint(file, center);
        file.WriteFloat(angle);
        file.WriteFloat(scaleX);
        file.WriteFloat(scaleY);
        file.WriteByte(visible);
    }
    // A name of length 0 keeps the one `name` holds.
    void Read(Core::File& file)
    {
        NetworkFile::ReadString(file, name);
        position = ReadPoint(file);
        center = ReadPoint(file);
        angle = file.ReadFloat();
        scaleX = file.ReadFloat();
        scaleY = file.ReadFloat();
        visible = file.ReadByte();
    }
};
} // namespace

void GameObject::WriteNetworkPose(Core::File& file) const
{
    const uint8_t visible = GetVisible() ? 1 : 0;
    Pose{GetName(), position, center, rotationAngle, scaleX, scaleY, visible}.Write(file);
}

void GameObject::NetworkSave(Core::File& file)
{
    WriteNetworkPose(file);
    file.WriteFloat(lifeTime);
    file.WriteFloat(age);
    file.WriteFloat(zOrder);
    WriteColor(file, color);
    // Two reserved words.
    file.WriteUInt32(0);
    file.WriteUInt32(0);
    file.WriteByte(networkId ? 1 : 0);
    if (networkId)
    {
        file.WriteUInt32(networkId->GetOwnerID());
        file.WriteUInt32(networkId->GetObjectID());
    }
    file.WriteByte(scriptEnabled);
    NetworkFile::WriteString(file, scriptFileName);
    file.WriteByte(scriptCloned);
    file.WriteByte(scriptConstructed);
    CallNetworkHook("NetworkSave", scriptEnabled != 0, scriptConstructed != 0);
}

void GameObject::NetworkLoad(Core::File& file)
{
    Pose pose;
    pose.name = GetName();
    pose.Read(file);
    const float newLifeTime = file.ReadFloat();
    const float newAge = file.ReadFloat();
    const float newZOrder = file.ReadFloat();
    const Math::Vector4D newColor = ReadColor(file);
    file.ReadUInt32();
    file.ReadUInt32();
    const uint8_t hasIdentity = file.ReadByte();
    uint32_t ownerId = 0, objectId = 0;
    if (hasIdentity == 1)
    {
        ownerId = file.ReadUInt32();
        objectId = file.ReadUInt32();
    }
    const uint8_t newScriptEnabled = file.ReadByte();
    Core::String newScriptFileName = scriptFileName;
    NetworkFile::ReadString(file, newScriptFileName);
    const uint8_t newScriptCloned = file.ReadByte();
    const uint8_t newScriptConstructed = file.ReadByte();
    if (file.HasFailed())
        return;

    SetName(pose.name);
    position = lastReceivedPosition = pose.position;
    center = pose.center;
    rotationAngle = lastReceivedAngle = pose.angle;
    // The first update record puts the copy where the host has it.
    snapPending = 1;
    scaleX = pose.scaleX;
    scaleY = pose.scaleY;
    sceneNode->SetVisible(pose.visible != 0, true);
    lifeTime = newLifeTime;
    age = newAge;
    zOrder = newZOrder;
    color = newColor;
    // A copy is moved by the host's records, never by a body of its own.
    if (physicsId != 0)
    {
        if (Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine())
            physics->RemoveRigidBody(physicsId);
        physicsId = 0;
    }
    if (hasIdentity == 1)
        networkId = new (__FILE__, __LINE__) NetObjectID(ownerId, objectId);
    sourceScript = nullptr;
    scriptEnabled = newScriptEnabled;
    scriptFileName = newScriptFileName;
    scriptCloned = newScriptCloned;
    scriptConstructed = newScriptConstructed;
    if (scriptEnabled && scriptConstructed)
    {
        RunScript(false);
        CallNetworkHook("NetworkLoad", true, true);
    }
}

void GameObject::NetworkSyncSend(Core::File& file)
{
    WriteNetworkPose(file);
    WriteColor(file, color);
    file.WriteByte(scriptEnabled);
    file.WriteByte(scriptConstructed);
    if (scriptEnabled == 1 && scriptConstructed == 1)
        NetworkFile::WriteString(file, scriptFileName);
    CallNetworkHook("NetworkSyncSend", scriptEnabled == 1, scriptConstructed == 1);
}

void GameObject::NetworkSyncReceive(Core::File& file)
{
    Pose pose;
    pose.name = GetName();
    pose.Read(file);
    const Math::Vector4D newColor = ReadColor(file);
    const uint8_t newScriptEnabled = file.ReadByte();
    const uint8_t senderConstructed = file.ReadByte();
    Core::String newScriptFileName = scriptFileName;
    if (newScriptEnabled == 1 && senderConstructed == 1)
        NetworkFile::ReadString(file, newScriptFileName);
    if (file.HasFailed())
        return;

    // A host renames its objects: the copy is refiled in its layer's index,
    // or the layer would hold it under the old name after it is gone.
    SetName(pose.name);
    // The copy moves towards the received pose a part each frame; only the
    // first record after a full one puts it there at once.
    lastReceivedPosition = pose.position;
    center = pose.center;
    lastReceivedAngle = pose.angle;
    if (snapPending)
    {
        // Stored first, as when smoothing: the jump is not handed to the mounts.
        position = pose.position;
        rotationAngle = pose.angle;
        SetPosition(position);
        SetRotationAngle(rotationAngle);
        snapPending = 0;
    }
    scaleX = pose.scaleX;
    scaleY = pose.scaleY;
    sceneNode->SetVisible(pose.visible != 0, true);
    color = newColor;
    scriptEnabled = newScriptEnabled;
    scriptFileName = newScriptFileName;
    if (newScriptEnabled == 1 && senderConstructed == 1)
    {
        // The copy's script starts with the first record that names it.
        if (!scriptConstructed)
            RunScript(true);
        CallNetworkHook("NetworkSyncReceive", true, true);
    }
}
} // namespace Zemira
