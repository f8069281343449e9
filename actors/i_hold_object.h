#pragma once

namespace Veltra {
class Base2DActor;
}

// Something other actors can be put on: a crate, a shelf, a stand. The holder keeps the held
// actor as its transform child; the held actor names its holder weakly.
class IHoldObject {
public:
    virtual ~IHoldObject() = default;
    virtual void BeginHold(Veltra::Base2DActor* toHold, bool adjustRotation, bool moveImmediately, bool muteSound) = 0;
    virtual void EndHold(Veltra::Base2DActor* toDrop) = 0;
};
