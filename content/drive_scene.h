#pragma once

#include "engine/assets/addressables.h"

namespace Engine {
class GameObject;
}

namespace Farmyard::Content {

// The drive scene "DriveScene": the tractor drives on the spot while two layers of landscape
// scroll past; Home goes back to the main menu. Fixed once, like every area scene.
inline constexpr const char* kDriveSceneName = "DriveScene";
inline const Engine::AssetReference kDriveScene{"e2a7c4f9-3b8d-4c61-a05e-9d4f7b2c8e13", "scenes/drive"};
// The dotted save path where the vehicle selection keeps the id of the vehicle chosen last.
inline constexpr const char* kLastSelectedVehicleKey = "VehicleSelection.lastSelectedVehicle";

// The vehicle library: every vehicle a child can own.
inline constexpr const char* kVehicleLibrary = "VehicleLibrary";
// The tractor's twin, which the swap shop sells: locked until its unlock key is set.
inline constexpr const char* kTractorTwinId = "farm.tractor.twin";

// The vehicle library and the scene.
void RegisterDriveScene();

// On the main menu screen `root`: the V key opens the drive scene, until a menu leads there.
void AddDriveSceneKey(Engine::GameObject& root);

} // namespace Farmyard::Content
