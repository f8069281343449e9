// The character tray (declared with the tray family in object_selection.h): its fill from the
// character library and the slot, its save, and what it accepts.

#include "ui/selection/object_selection.h"

#include "actors/characters/character_data.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/factories/addressable_actor_factory.h"
#include "actors/vehicles/vehicle.h"
#include "core/id/unique_id.h"
#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/save/save_slot.h"
#include "flow/save/save_slot_ref.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_container.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace Veltra::UI {

using Engine::Debug;
using Quillfen::Ovistat;

namespace {

// The flag a character's chunk must carry when the tray also shows preset characters.
const char* const kInSelection = "in_selection";

// A flag of a character's chunk; a value of another kind there is no flag.
bool Flagged(const StorageChunk& chunk, const std::string& key) {
    // The kind is tested before the value is read, and an empty key counts as no flag.
    return !key.empty() && chunk.GetPropertyType(key) == StorageChunk::PropertyType::Bool && chunk.GetBool(key);
}

using Found = std::vector<Engine::Weak<Draggable2DCharacter>>;

// A body on order for one character. The chunk is shared so that it stays alive over the frames
// until Load receives it.
struct BodyRequest {
    Engine::Weak<CharacterData> data;
    std::shared_ptr<StorageChunk> chunk;
    Engine::Promise<Base2DActor*> body;
};

// A load under way. The character is held weakly because it may be destroyed while its load still
// runs.
struct BodyLoad {
    Engine::Weak<Draggable2DCharacter> character;
    Engine::Promise<void> load;
};

} // namespace

// Filling

Engine::Routine CharacterSelection::Initialize(SaveSlot* saveSlot, Engine::Component* caller) {
    // Taken before the first wait: the tray may be gone when the routine resumes, so `self` is
    // tested after each wait and used in place of `this`.
    Engine::Weak<CharacterSelection> self = this;
    const SaveSlotRef slot(saveSlot);
    Engine::Weak<Engine::Component> owner = caller;
    co_await Engine::NextFrame();
    if (!self) co_return;
    const auto context = Ovistat::OpenNewTimerContext("CharacterSelection_Initialize");
    std::shared_ptr<StorageContainer> storage = slot ? slot->StoragePointer() : nullptr;
    const CharacterDataLibrary* library = self->_characterLibrary.Get();
    if (!storage || !library) {
        Debug::LogWarning("[CharacterSelection] no save slot or no character library: the tray stays empty");
        co_return;
    }

    const auto libraryContext = Ovistat::OpenNewTimerContext("CharacterSelection_GetFromLibrary");
    std::vector<NeedingBody> needing;
    // Shared with InhabitBodies, which appends to it over several frames; the list lives as long
    // as either routine holds it.
    auto found = std::make_shared<Found>();
    const std::string customizedKey = self->_isCharacterCustomizedKey.Value();
    for (const auto& entry : library->characters) {
        CharacterData* data = entry.Get();
        if (!data) continue;
        const std::string id = data->id.Value();
        // A tray without presets takes custom characters only, and for these the in_selection flag
        // is not asked for. With presets shown, custom and preset characters alike need that flag.
        if (!self->_showPresetCharacters && !data->isCustom) continue;
        // A character with no chunk in this slot is left out, whether custom or preset.
        if (!storage->HasChunk("actor:" + id)) continue;
        std::shared_ptr<StorageChunk> chunk = storage->GetChunk("actor:" + id);
        if (self->_showPresetCharacters && !Flagged(*chunk, kInSelection)) continue;
        // A custom character not yet customized is left out unless the tray is set to show such
        // characters.
        if (!self->_showUninitializedCustomCharacters && data->isCustom && !Flagged(*chunk, customizedKey)) continue;
        // An actor already in the scene is used as it is; a new body is made only when none has
        // this id.
        Base2DActor* actor = self->GetActorById(id);
        if (!actor) {
            Debug::Log("[CharacterSelection] actor " + id + " not present in scene, instantiating");
            needing.push_back({data, std::move(chunk)});
            continue;
        }
        auto* character = dynamic_cast<Draggable2DCharacter*>(actor);
        // Another kind of actor holds this id. The character is skipped rather than given a body,
        // which would put the same id in the scene twice.
        if (!character) {
            Debug::LogError("[CharacterSelection] actor " + id +
                            " exists but is not a Draggable2DCharacter. Character ids should be unique");
            continue;
        }
        const Hoistel* draggable = character->Draggable();
        // A character standing elsewhere in the scene stays there; it joins the tray only when its
        // draggable is marked as in selection or the tray forces it.
        if ((draggable && draggable->IsInSelection()) || self->_forceInSelection) found->emplace_back(character);
    }
    Ovistat::CloseTimerContext(libraryContext);

    if (!needing.empty()) {
        // The caller runs the child routine if it still exists, otherwise the tray does.
        Engine::Component* runner = owner.Get() ? owner.Get() : self.Get();
        Engine::RoutineHandle inhabiting = Engine::StartRoutine(runner, InhabitBodies(self, std::move(needing), found, owner));
        co_await inhabiting;
        if (!self) co_return;
    }
    // Placed only now, when the characters from the scene and those with new bodies are in one
    // list, so that the sort covers both.
    self->PlaceFound(*found);
    self->SettleActorsInToPosition(true);
    Ovistat::CloseTimerContext(context);
}

// Works in two passes: it orders all bodies and waits for them, then starts all loads and waits
// for those. A character that fails in either pass is logged and left out while the others go on.
// The tray must exist when this starts, since `self` is read before its first test.
Engine::Routine CharacterSelection::InhabitBodies(Engine::Weak<CharacterSelection> self, std::vector<NeedingBody> needing,
                                                  std::shared_ptr<Found> found, Engine::Weak<Engine::Component> caller) {
    const auto context = Ovistat::OpenNewTimerContext("CharacterSelection_WaitForActorPromises");
    AddressableActorFactory* factory = self->_addressableActorFactory.Get();
    const std::string key = self->_characterAssetsLocation;
    // One body from the character template for each character, dressed as that character
    // before its first frame.
    std::vector<BodyRequest> requests;
    for (NeedingBody& pair : needing) {
        if (!factory || !pair.data) {
            Debug::LogError("[CharacterSelection] Could not spawn actor");
            continue;
        }
        Engine::Promise<Base2DActor*> body = factory->CreateActor(key, self->GetTransform(), context);
        const std::string id = pair.data->id.Value();
        // The id is captured by value because the callback may run after this turn of the loop has
        // ended. A null body is ignored here and reported in the second pass.
        body.Then([id](Base2DActor* made) {
            if (!made) return;
            if (auto* draggable = made->Draggable()) draggable->SetIsInSelection(true);
            made->GetGameObject()->SetName(Engine::format("character_{0}", id));
            if (auto* uniqueId = made->UniqueID()) {
                uniqueId->SetID(id);
                uniqueId->randomizeOnAwake = false;
            }
        });
        requests.push_back({pair.data, std::move(pair.chunk), body});
    }
    // All bodies were ordered before this wait, so waiting for them one by one takes about as long
    // as the slowest, not the sum.
    for (BodyRequest& request : requests)
        while (request.body.IsPending()) co_await Engine::NextFrame();
    if (!self) co_return;

    const auto inhabiting = Ovistat::OpenNewTimerContext("CharacterSelection_InhabitBodies");
    std::vector<BodyLoad> loads;
    for (BodyRequest& request : requests) {
        // The wait also ends for a promise that failed, so the value is read only from a resolved
        // one.
        Base2DActor* body = request.body.IsResolved() ? request.body.Value() : nullptr;
        if (!body) {
            Debug::LogError("[CharacterSelection] Could not spawn actor");
            continue;
        }
        auto* character = dynamic_cast<Draggable2DCharacter*>(body);
        if (!character) {
            Debug::LogError("[CharacterSelection] Actor was spawned, but was not of type Draggable2DCharacter");
            // Nothing would ever find it under the tray again.
            Engine::Object::Destroy(body->GetGameObject());
            continue;
        }
        // Chosen again here, since the caller may have gone while the bodies were being made.
        Engine::Component* runner = caller.Get() ? caller.Get() : self.Get();
        loads.push_back({character, character->Load(request.chunk, runner, inhabiting)});
    }
    // From here on only the loads and `found` are used, so the tray's end does not matter to this
    // loop.
    for (BodyLoad& body : loads) {
        while (body.load.IsPending()) co_await Engine::NextFrame();
        if (body.load.IsRejected()) {
            Debug::LogError("[CharacterSelection] " + body.load.Error());
            // A body that could not become its character is no one's: it must not stay
            // under the tray, outside the tray's list and the area's registry.
            if (Draggable2DCharacter* character = body.character.Get()) Engine::Object::Destroy(character->GetGameObject());
            continue;
        }
        // A character destroyed after its load finished is not passed on.
        if (body.character) found->push_back(body.character);
    }
    Ovistat::CloseTimerContext(inhabiting);
    Ovistat::CloseTimerContext(context);
}

// Puts the characters into the tray in their saved order.
void CharacterSelection::PlaceFound(Found& found) {
    // Must come before the sort, whose comparison dereferences both characters.
    std::erase_if(found, [](const Engine::Weak<Draggable2DCharacter>& character) { return !character; });
    // SaveRoutine numbers characters by tray position, so this brings back the order of the last
    // save. Equal indices keep the order of finding: with indices 2, 0, 0 the second and third
    // come first, in that order, then the first.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a->Draggable()->SelectionIndex < b->Draggable()->SelectionIndex;
    });
    const CharacterDataLibrary* library = _characterLibrary.Get();
    int unplaced = 0;
    for (const auto& character : found) {
        // A character whose id the library does not know stays out of the tray and is only counted
        // for the error below.
        if (library && library->FindCharacter(character->CharacterID()))
            AddActorIntoTray(character.Get());
        else
            ++unplaced;
    }
    if (unplaced > 0)
        Debug::LogError(Engine::format("[CharacterSelection] There are {0} unplaced characters in the my characters menu. "
                                       "Are their IDs exactly as they appear in the CharacterData library?",
                                       unplaced));
}

// Saving

Engine::Routine CharacterSelection::SaveRoutine(SaveSlot* saveSlot, Engine::Component* caller) {
    Engine::Weak<CharacterSelection> self = this;
    const SaveSlotRef slot(saveSlot);
    Engine::Weak<Engine::Component> owner = caller;
    // A copy, because the tray's own list may change during the frames each save takes.
    const std::vector<Engine::Weak<Base2DActor>> items = TrayItems();
    // Counts only the characters that reach their save, so the indices have no gaps: with a
    // character, a vanished item and another character, the two get 0 and 1.
    int index = 0;
    for (const auto& item : items) {
        if (!item) continue;
        auto* character = dynamic_cast<Draggable2DCharacter*>(item.Get());
        if (!character) {
            Debug::LogError("Actor expected to be a character was not a Draggable2DCharacter");
            continue;
        }
        const CharacterData* data = character->CharacterData();
        if (!data) {
            // Its chunk is named by its data: without any there is nowhere to save it.
            Debug::LogWarning("[CharacterSelection] tray character " + character->GetGameObject()->GetName() +
                              " has no character data; it is not saved");
            continue;
        }
        // Asked for anew for each character, since the slot may have gone while the previous save
        // was waited for.
        std::shared_ptr<StorageContainer> storage = slot ? slot->StoragePointer() : nullptr;
        if (!storage) {
            Debug::LogWarning("[CharacterSelection] no save slot: the tray is not saved");
            co_return;
        }
        Hoistel* draggable = character->Draggable();
        // Index and flag are set before Save is called, so that it sees the new values.
        draggable->SelectionIndex = index++;
        draggable->SetIsInSelection(true);
        // Needs someone to run the save: the caller, or else the tray. When both are gone, the
        // remaining characters are not saved.
        Engine::Component* runner = owner.Get() ? owner.Get() : (self ? self.Get() : nullptr);
        if (!runner) co_return;
        // The characters are saved one at a time; the next starts when this one is no longer
        // pending.
        Engine::Promise<void> save = character->Save(storage->GetChunk("actor:" + data->id.Value()), runner, {});
        while (save.IsPending()) co_await Engine::NextFrame();
    }
}

// Releases

void CharacterSelection::OnEnable() { ListenForReleases(); }

void CharacterSelection::OnReleased(Engine::Object* released) {
    // Set by CheckForPlacedCharacter. It swallows a single release, whichever comes next, and is
    // cleared at once so that later ones count again.
    if (skipOnReleased) {
        skipOnReleased = false;
        return;
    }
    // An exact type test: unlike a dynamic_cast, it also turns away classes derived from Hoistel.
    if (!released || typeid(*released) != typeid(Hoistel)) return;
    // Only a draggable on a character is accepted; the base class then handles the release.
    if (!static_cast<Hoistel*>(released)->GetComponent<Draggable2DCharacter>()) return;
    ObjectSelection::OnReleased(released);
}

// The base class takes the actor in first; the layout for display follows in a routine, started
// only while the tray is active and enabled.
void CharacterSelection::HandleNewActorInTray(Base2DActor* actor) {
    ObjectSelection::HandleNewActorInTray(actor);
    if (IsActiveAndEnabled()) Engine::StartRoutine(this, DelayedPrepareToDisplay());
}

// Takes a character out of the tray once a vehicle reports it. Other sources are ignored.
void CharacterSelection::CheckForPlacedCharacter(Engine::Object* source, Engine::Object* character) {
    if (!dynamic_cast<Vehicle*>(source)) return;
    // Set before the character is looked at, so the next release is skipped even when the
    // character is not in this tray.
    skipOnReleased = true;
    auto* seated = dynamic_cast<Draggable2DCharacter*>(character);
    if (!seated) return;
    if (const int index = IndexOf(seated); index >= 0) RemoveActorFromTray(index);
}

// Gives null for an index outside the tray, as for an item whose draggable is not on a character.
Draggable2DCharacter* CharacterSelection::GetHeldCharacter(int index) {
    const auto& items = TrayItems();
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    const Hoistel* draggable = items[index]->Draggable();
    return draggable ? draggable->GetComponent<Draggable2DCharacter>() : nullptr;
}

// Entry i belongs to tray item i: items that are not characters stay in the list as null, so
// callers must test each entry.
std::vector<Draggable2DCharacter*> CharacterSelection::GetHeldItemsAsCharacters() {
    std::vector<Draggable2DCharacter*> characters;
    const int count = static_cast<int>(TrayItems().size());
    for (int i = 0; i < count; ++i) characters.push_back(GetHeldCharacter(i));
    return characters;
}

} // namespace Veltra::UI
