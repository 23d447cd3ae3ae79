/*
 * Builds the play camera over Zemira::Camera. Clones start with recovering 0 and shakeAmount 0,
 * whatever the source holds.
 */
#include "game/The_Varnok_CameraClass.h"

CameraClass::CameraClass(float fieldOfView) : Zemira::Camera(fieldOfView) {}

CameraClass::CameraClass(const CameraClass& source) : Zemira::Camera(source) {}

CameraClass::~CameraClass() = default;

Core::Object* CameraClass::Clone() const
{
    return new (__FILE__, __LINE__) CameraClass(*this);
}

void CameraClass::Update(float) {}
