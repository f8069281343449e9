/*
 * Sets the drop-only flag on a log's drag component through one shared helper, which ignores a
 * null log or one without that component.
 */
#include "actors/presentation/log_helper.h"

#include "actors/base_2d_actor.h"
#include "actors/drag/hoistel.h"

namespace Veltra {

namespace {

void SetDropOnly(Base2DActor* log, bool dropOnly) {
    if (Base2DActor::Hoistel* draggable = log ? log->Draggable() : nullptr) draggable->isDropOnly = dropOnly;
}

} // namespace

void LogHelper::SetLogsNonInteractable(Base2DActor* log) { SetDropOnly(log, true); }

void LogHelper::SetLogInteractable(Base2DActor* log) { SetDropOnly(log, false); }

} // namespace Veltra
