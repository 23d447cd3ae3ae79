// The keyboard-driven free-fly camera step, for scripts.
#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Quaternion.h"
#include "framework/drawn/Zemira_Camera.h"

namespace Zemira
{
namespace
{
constexpr float kMoveUnits = 4.0f;
constexpr float kTurnDegrees = 4.0f;

Math::Quaternion Rotation(Math::Vector3D axis, float degrees)
{
    return Math::Quaternion::FromAxisAngle(axis, degrees);
}

Math::Quaternion StartOrientation()
{
    Math::Quaternion start = Rotation(Math::Vector3D(0.0f, 0.0f, -1.0f), 0.0f);
    start.Normalize();
    return start;
}

// One position and orientation for every camera, kept until the process ends.
struct FreeFlyState
{
    Math::Vector3D position;
    Math::Quaternion orientation = StartOrientation();
};

FreeFlyState& State()
{
    static FreeFlyState state;
    return state;
}

// Where the rotation takes a point, as a direction from where it takes the origin.
Math::Vector3D Axis(const Math::Matrix4& rotation, const Math::Vector3D& origin, const Math::Vector3D& point)
{
    Math::Vector3D axis = rotation * point - origin;
    axis.Normalize();
    return axis;
}

void Turn(Math::Quaternion& orientation, const Math::Vector3D& axis, float degrees)
{
    orientation *= Rotation(axis, degrees);
    orientation.Normalize();
}
} // namespace

void Camera::ResetFreeFly()
{
    State() = FreeFlyState();
}

void Camera::UpdateFromKeyboard()
{
    if (Input::Keyboard* keyboard = Input::Keyboard::GetInstance())
        UpdateFromKeyboard(*keyboard);
}

void Camera::UpdateFromKeyboard(Input::Keyboard& keys)
{
    FreeFlyState& state = State();
    state.orientation.Normalize();
    Math::Matrix4 rotation;
    Math::Quaternion::ToMatrix(state.orientation, rotation);
    const Math::Vector3D origin = rotation * Math::Vector3D(0.0f, 0.0f, 0.0f);
    const Math::Vector3D forward = Axis(rotation, origin, Math::Vector3D(0.0f, 0.0f, -1.0f));
    const Math::Vector3D right = Axis(rotation, origin, Math::Vector3D(1.0f, 0.0f, 0.0f));
    const Math::Vector3D up = Axis(rotation, origin, Math::Vector3D(0.0f, 1.0f, 0.0f));

    const struct
    {
        int32_t key;
        const Math::Vector3D& direction;
        float units;
    } moves[] = {{Input::kKeyUp, forward, kMoveUnits}, {Input::kKeyDown, forward, -kMoveUnits},
                 {Input::kKeyQ, up, kMoveUnits},       {Input::kKeyA, up, -kMoveUnits},
                 {Input::kKeyZ, right, -kMoveUnits},   {Input::kKeyX, right, kMoveUnits}};
    for (const auto& move : moves)
    {
        if (keys.IsPressed(move.key))
            state.position += move.direction * move.units;
    }

    const struct
    {
        int32_t key;
        const Math::Vector3D& axis;
        float degrees;
    } turns[] = {{Input::kKeyW, right, -kTurnDegrees},  {Input::kKeyS, right, kTurnDegrees},
                 {Input::kKeyRight, up, kTurnDegrees},  {Input::kKeyLeft, up, -kTurnDegrees},
                 {Input::kKeyV, forward, kTurnDegrees}, {Input::kKeyC, forward, -kTurnDegrees}};
    for (const auto& turn : turns)
    {
        if (keys.IsPressed(turn.key))
            Turn(state.orientation, turn.axis, turn.degrees);
    }

    // Last, so it discards whatever the other keys did in this step.
    if (keys.IsPressed(Input::kKeyR))
        state = FreeFlyState();

    // The rotation taken at the start of the step: a turn shows at the next.
    GetSceneNode()->SetTransformation(
        Math::Matrix4::Translation(state.position.x, state.position.y, state.position.z) * rotation);
}
} // namespace Zemira
