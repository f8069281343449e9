#pragma once

// A vehicle attachment that carries hay bales: what is placed on it sits on the lower carrier;
// its machine's lifted state moves every bale to the upper carrier, its ready state (also
// entered when it leaves its vehicle) brings them down again. A bale picked up sheds what was
// stacked on it.
//
//     fork->ChangeState(HaybaleAttachment::LiftedStateID); // the bales go up

#include "actors/draggable_2d_object.h"
#include "engine/async/routine.h"

#include <string_view>

namespace Veltra {

class HaybaleAttachment : public Draggable2DObject {
public:
    static constexpr std::string_view LiftedStateID = "baleattachment.lifted";
    static constexpr std::string_view ReadyStateID = "baleattachment.ready";

    Engine::Weak<Engine::Transform> HaybaleParentDown;
    Engine::Weak<Engine::Transform> HaybaleParentUp;

    // Puts the bale on the lower carrier, or on the upper one while lifted; `muteSound` is not
    // consulted.
    void BeginHold(Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) override;
    void NotifyDroppedFromVehicle(Vehicle* vehicle) override;
    // While enabled, the lifted and ready states move the bales.
    void NotifyStateChanged() override;
    // In the lifted state.
    bool IsLifted() const;

private:
    // Every child of `from` goes to `to`, laid at its origin.
    void MoveBales(Engine::Transform* from, Engine::Transform* to);
    void LayOnCarrier(Engine::Transform* bale);
    // Sheds what rides directly on the bale: it is dropped where the bale was.
    static void DropStackedOn(Base2DActor& bale);
    // The hold's turn toward the held rotation may still move the bale in the next frame.
    static Engine::Routine RestoreRotationNextFrame(Engine::Weak<HaybaleAttachment> self, Engine::Weak<Base2DActor> bale);
};

} // namespace Veltra
