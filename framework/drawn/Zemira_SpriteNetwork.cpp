#include "framework/drawn/Zemira_Sprite.h"
#include "framework/network/Zemira_NetworkFile.h"

// A sprite's update record: the game object's, then the current animation's
// name and index, the frame index, the two flips and the HUD flag.
namespace Zemira
{
namespace
{
Core::String CurrentAnimationName(const Engine::Sprite* node)
{
    if (!node)
        return Core::String();
    const int32_t index = node->GetCurrentAnimationIndex();
    return index >= 0 && index < node->GetAnimationsCount() ? node->GetAnimation(index)->name
                                                            : Core::String();
}
} // namespace

void Sprite::NetworkSyncSend(Core::File& file)
{
    GameObject::NetworkSyncSend(file);
    NetworkFile::WriteString(file, CurrentAnimationName(node.Get()));
    file.WriteUInt32(GetCurrentAnimationIndex());
    file.WriteUInt32(GetCurrentFrameIndex());
    file.WriteByte(GetFlipHorizontal() ? 1 : 0);
    file.WriteByte(GetFlipVertical() ? 1 : 0);
    file.WriteByte(IsHUDObject() ? 1 : 0);
}

void Sprite::NetworkSyncReceive(Core::File& file)
{
    // A copy shows the host's frames only: it does not animate by itself.
    if (node)
        node->Play(false);
    GameObject::NetworkSyncReceive(file);
    Core::String animationName;
    NetworkFile::ReadString(file, animationName);
    const uint32_t animation = file.ReadUInt32();
    const uint32_t frame = file.ReadUInt32();
    const uint8_t flipHorizontal = file.ReadByte();
    const uint8_t flipVertical = file.ReadByte();
    const uint8_t hud = file.ReadByte();
    if (file.HasFailed() || !node)
        return;
    // Each applied only when it changes something; indices the node does not
    // have are passed over by the node.
    if (animationName != CurrentAnimationName(node.Get()))
        node->SetCurrentAnimationName(animationName, false);
    SetCurrentAnimationIndex(animation, false);
    SetCurrentFrameIndex(frame, false);
    SetFlipHorizontal(flipHorizontal != 0);
    SetFlipVertical(flipVertical != 0);
    SetHUDObject(hud != 0);
}
} // namespace Zemira
