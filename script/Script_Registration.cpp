/*
 * Runs the Add functions one after another, "Object" first; a subsystem whose call is left out
 * gets no script classes from this registration.
 */
#include "script/Script_Registration.h"

#include "script/Script_TableLists.h"

namespace Script
{
void RegisterScriptTables()
{
    AddObjectTable();
    AddMathTables();
    AddInputTables();
    AddCollisionEngineTables();
    AddCollisionDataTables();
    AddCollisionShapeTables();
    AddTileMapTables();
    AddPhysicsEngineTable();
    AddRigidBodyTables();
    AddForceTables();
    AddJointTables();
    AddNetworkTables();
    AddControlTables();
    AddHUDTables();
}
} // namespace Script
