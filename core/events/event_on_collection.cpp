/*
 * Polls the collection and fires only when its emptiness flips; one that is empty from the outset
 * fires nothing.
 */
#include "core/events/event_on_collection.h"

namespace Veltra {

void EventOnCollection::OnUpdate() {
    Engine::CollectionBase* watched = collection.Get();
    if (!watched) return;
    bool hasItems = watched->Count() > 0;
    if (hasItems == _collectionHadItems) return;
    (hasItems ? nonEmptyResponse : emptyResponse).Invoke();
    _collectionHadItems = hasItems;
}

} // namespace Veltra
