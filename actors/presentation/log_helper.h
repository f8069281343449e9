#pragma once

#include "engine/core/component.h"

namespace Veltra {

class Base2DActor;

// Makes felled logs grabbable or not, from authored events.
class LogHelper : public Engine::Component {
public:
    // Its drag component becomes a drop target only: it cannot be grabbed.
    void SetLogsNonInteractable(Base2DActor* log);
    void SetLogInteractable(Base2DActor* log);
};

} // namespace Veltra
