#pragma once

// The script tables of the subsystems below script/, one function per file;
// Script::RegisterScriptTables calls them all.
namespace Script
{
void AddObjectTable();
void AddMathTables();
void AddInputTables();
void AddCollisionEngineTables();
void AddCollisionDataTables();
void AddCollisionShapeTables();
void AddTileMapTables();
void AddPhysicsEngineTable();
void AddRigidBodyTables();
void AddForceTables();
void AddJointTables();
void AddNetworkTables();
void AddControlTables();
void AddHUDTables();
} // namespace Script
