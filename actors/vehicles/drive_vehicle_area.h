#pragma once

// The area of the drive scene, a menu area where one vehicle drives on the spot while the
// landscape scrolls past. When the area has loaded it makes the vehicle the child chose last
// (else the last unlocked one of the library) under its spawn point, stationary, and the touch
// player controller; the drive screen then turns the wheels and scrolls the layers.
//
//     area->ScrollParallaxingBackgrounds(-0.005f);   // this frame's step, against the drive
//
// The vehicle is made fresh at every load and never saved: it starts without a driver.

#include "engine/assets/addressables.h"
#include "engine/assets/value_reference.h"
#include "flow/areas/menu_area.h"

#include <string>
#include <vector>

namespace Engine {
class Renderer;
}

namespace Veltra {

class AddressableActorFactory;
class Vehicle;
class VehicleData;
class VehicleDataLibrary;

// One layer of the landscape that scrolls at its own rate and wraps round within its limit.
struct ParallaxingBackground {
    Engine::Weak<Engine::Transform> BackgroundTransform;
    // World units of local x either side of the middle.
    float LocalXValueLimit = 0;
    // Local x moved per unit of the drive's scroll step.
    float ScrollSpeedMultiplier = 0;
};

class DriveVehicleArea : public MenuArea {
public:
    // Set in the editor.
    Engine::Weak<Engine::Transform> _vehicleSpawnPoint;
    // The ground, whose material's main-texture offset the drive screen moves.
    Engine::Weak<Engine::Renderer> _backgroundRenderer;
    std::vector<ParallaxingBackground> _parallaxBackgrounds;
    // "chunk.key" in the active slot where the vehicle selection keeps the id chosen last.
    Engine::StringReference _lastSelectedVehicleKey;
    // Every entry's template must make a Vehicle.
    Engine::Weak<VehicleDataLibrary> _vehicleLibrary;
    Engine::AssetReference _touchPlayerController;
    Engine::Weak<AddressableActorFactory> _addressableActorFactory;

    Engine::Transform* VehicleSpawnPoint() const { return _vehicleSpawnPoint.Get(); }
    Engine::Renderer* BackgroundRenderer() const { return _backgroundRenderer.Get(); }
    const std::vector<ParallaxingBackground>& ParallaxBackgrounds() const { return _parallaxBackgrounds; }
    std::string LastSelectedVehicleKey() const { return _lastSelectedVehicleKey.Value(); }
    VehicleDataLibrary* VehicleLibrary() const { return _vehicleLibrary.Get(); }
    // None until the factory has made it, and for good when no vehicle could be chosen.
    Veltra::Vehicle* Vehicle() const { return _vehicle.Get(); }

    void OnAreaLoadFinished() override;
    // `moveSpeed`: this frame's signed scroll step, opposite in sign to the driving direction.
    // A layer past its limit first wraps to the other side, so it may stand one step beyond
    // its limit for a frame.
    void ScrollParallaxingBackgrounds(float moveSpeed);
    // Makes the touch player controller, waiting a frame at a time, and enables its input.
    static Engine::Routine SpawnPlayerController(Engine::Weak<DriveVehicleArea> self);

    // The vehicle the load chooses: the remembered id's entry, or with nothing remembered the
    // last unlocked entry, else the first. None for an unknown id, and for an empty library,
    // where there is no entry to fall back on.
    VehicleData* ChooseVehicle() const;

private:
    void SpawnVehicle(VehicleData& data);

    Engine::Weak<Veltra::Vehicle> _vehicle;
};

} // namespace Veltra
