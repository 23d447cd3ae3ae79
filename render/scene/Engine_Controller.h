#pragma once

#include "foundation/core/Core_Object.h"

namespace Engine
{
class Node;

// What a node expects of a controller: it is told which node it controls and
// is updated with the node. The engine ships none.
class Controller : public Core::Object
{
public:
    virtual void Attach(Node* node) = 0;
    virtual void Update(float dt) = 0;

    // The controlled node, not counted.
    Node* node = nullptr;
};
} // namespace Engine
