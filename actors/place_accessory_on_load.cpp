/*
 * Waits for the loading command that is pending at start, then has the character take the two
 * optional actors by ID. OnStart subscribes to the command's finished callback; the first call
 * unsubscribes and places, and OnDestroy unsubscribes the same way if that call has not come.
 */
#include "actors/place_accessory_on_load.h"

#include "actors/accessories/accessory.h"
#include "actors/characters/draggable_2d_character.h"
#include "core/id/unique_id.h"
#include "flow/loading/loading_command.h"
#include "flow/startup/bootstrap.h"

namespace Veltra {

void PlaceAccessoryOnLoad::OnStart() {
    const std::shared_ptr<Loading::LoadingCommand>& pending = Bootstrap::loadingCommand();
    if (!pending) return;
    _command = pending;
    Engine::Weak<PlaceAccessoryOnLoad> self = this;
    _listening = pending->LoadFinishedCallback.Add([self](Engine::Object* sender, void* args) {
        if (self) self->OnLoadFinished(sender, args);
    });
}

void PlaceAccessoryOnLoad::OnDestroy() { StopListening(); }

void PlaceAccessoryOnLoad::StopListening() {
    // The command is held weakly and may be gone by now, in which case there is no list left to
    // remove from.
    if (std::shared_ptr<Loading::LoadingCommand> command = _command.lock(); command && _listening)
        command->LoadFinishedCallback.Remove(_listening);
    _listening = 0;
    _command.reset();
}

void PlaceAccessoryOnLoad::OnLoadFinished(Engine::Object* /*sender*/, void* /*args*/) {
    StopListening();
    Draggable2DCharacter* character = Character.Get();
    if (!character) return;
    if (Veltra::Accessory* accessory = Accessory.Get())
        character->PlaceHeldActor(accessory->ID(), Hand, true, {});
    if (Base2DActor* item = Item.Get()) character->PlaceHeldActor(item->ID(), Hand, true, {});
}

} // namespace Veltra
