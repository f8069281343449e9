// A character's save and load: its keys go in front of the pawn's. Loading puts its parts on
// first, so that it looks right at once, then finds or creates what it held, and only when all
// of that has settled puts the objects back into its hands and on its head.

#include "actors/characters/draggable_2d_character.h"

#include "actors/actor_template.h"
#include "actors/characters/character_data_library.h"
#include "actors/characters/character_part_data.h"
#include "actors/factories/actor_factory_collection.h"
#include "actors/factories/base_actor_factory.h"
#include "actors/held_actor_loading.h"
#include "actors/drag/hoistel.h"
#include "core/id/unique_id.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_value.h"
#include "flow/save/storage_container.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <vector>

namespace Veltra {

using Engine::Debug;
using Quillfen::Ovistat;
using Quillfen::OvistatContext;

namespace {

constexpr float kHeldActorSearchSeconds = 0.1f;
// A drag component's own selection index, for a character without one.
constexpr std::int32_t kDefaultSelectionIndex = 100;

std::string Indexed(std::string_view key, int index) { return Engine::format("{}{}", key, index); }

// Why the saved link of `holder` to `held` cannot be applied; empty when it can. A save may
// link anything to anything: a character that held itself, or one of its own holders, would
// take itself out of the world, one held already is another's, and what cannot be carried, or
// what the character's hands and head do not take, is nothing a child could have given it.
std::string RefusedHold(Draggable2DCharacter& holder, Base2DActor& held) {
    if (&held == &holder) return "it is the holder itself";
    for (const Engine::Transform* up = holder.GetTransform()->Parent(); up; up = up->Parent())
        if (up == held.GetTransform()) return "it holds the holder";
    for (const Base2DActor* up = holder.HoldingCharacter(); up; up = up->HoldingCharacter())
        if (up == &held) return "it holds the holder";
    if (Draggable2DCharacter* other = held.HoldingCharacter(); other && other != &holder)
        return "it is held by " + other->ID();
    if (held.HoldingVehicle()) return "it rides in a vehicle";
    const Base2DActor::Hoistel* draggable = held.Draggable();
    if (!draggable || draggable->isStationery || draggable->isDropOnly) return "it cannot be carried";
    if (!holder.CanPlace(&held)) return "it is not a thing this character holds";
    return {};
}

// The actors on the drag components of each held object and below it, each once, in the order
// found: a tray held in a hand lists the apples on it too.
std::vector<Actor*> HeldActorList(std::initializer_list<Base2DActor*> heldObjects) {
    std::vector<Actor*> listed;
    for (Base2DActor* held : heldObjects) {
        Base2DActor::Hoistel* draggable = held ? held->Draggable() : nullptr;
        if (!draggable) continue;
        for (const auto& component : draggable->MyHoistelComponents()) {
            Actor* actor = component ? component->Actor() : nullptr;
            if (actor && std::find(listed.begin(), listed.end(), actor) == listed.end()) listed.push_back(actor);
        }
    }
    return listed;
}

} // namespace

Engine::Routine Draggable2DCharacter::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                  Engine::Weak<Engine::Component> caller, OvistatContext parentContext) {
    StorageChunk& saved = *chunk;
    const Hoistel* draggable = Draggable();
    saved.SetInt("selection_index", draggable ? draggable->SelectionIndex : kDefaultSelectionIndex);
    if (!_disableLoadingHeldActors) {
        // Without the setting the keys of an earlier save stay as they were.
        for (auto [held, key, previousKey] :
             {std::tuple{HeldObjectLeft(), "held_left", "held_left_previous_scene_id"},
              std::tuple{HeldObjectRight(), "held_right", "held_right_previous_scene_id"}}) {
            saved.SetString(key, held ? held->ID() : std::string());
            if (held) saved.SetString(previousKey, held->PreviousSceneId);
        }
        saved.SetString("held_head", HeldObjectHead() ? HeldObjectHead()->ID() : std::string());
        const std::vector<Actor*> listed = HeldActorList({HeldObjectLeft(), HeldObjectRight(), HeldObjectHead()});
        saved.SetInt("held_object_count", static_cast<std::int32_t>(listed.size()));
        for (std::size_t i = 0; i < listed.size(); ++i) {
            Actor* actor = listed[i];
            const ActorTemplate* kind = actor->Template();
            const std::string factoryKey = kind ? kind->addressableLocation : std::string();
            if (factoryKey.empty())
                Debug::LogWarning("[Draggable2DCharacter] Held item " + actor->GetGameObject()->GetName() +
                                  " does not have a Template with an AddressableLocation set");
            saved.SetString(Indexed("held_object_", static_cast<int>(i)), actor->ID());
            saved.SetString(Indexed("held_object_factory_key_", static_cast<int>(i)), factoryKey);
        }
    }
    std::vector<const CharacterPartData*> parts;
    for (const auto& part : _activeParts)
        if (part) parts.push_back(part.Get());
    saved.SetInt("active_part_count", static_cast<std::int32_t>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) saved.SetString(Indexed("active_part_", static_cast<int>(i)), parts[i]->name);
    if (const std::string key = IsCharacterKey(); key.empty())
        Debug::LogError("[Draggable2DCharacter] isCharacterKey not defined; cannot save that this is a character in save data.");
    else
        saved.SetBool(key, true);
    if (const std::string key = IsCharacterCustomizedKey(); key.empty())
        Debug::LogError("[Draggable2DCharacter] isCharacterCustomizedKey not defined; cannot save if this character's "
                        "skins have been customized.");
    else
        saved.SetBool(key, _isCustomized);

    Engine::RoutineHandle pawn =
        Engine::StartRoutine(caller.Get(), Draggable2DPawn::SaveRoutine(chunk, promise, caller, parentContext));
    co_await pawn;
}

Engine::Routine Draggable2DCharacter::LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk,
                                                           Engine::Promise<void> promise,
                                                           Engine::Weak<Engine::Component> caller,
                                                           OvistatContext parentContext) {
    // The routine runs on the caller: the character may go while it waits.
    const Engine::Weak<Draggable2DCharacter> self = this;
    Engine::RoutineHandle pawn =
        Engine::StartRoutine(caller.Get(), Draggable2DPawn::LoadActorDataRoutine(chunk, promise, caller, parentContext));
    co_await pawn;
    if (!self) co_return;
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DCharacter_LoadActorDataRoutine");

    _activeParts.clear();
    const CharacterDataLibrary* library = _characterLibrary.Get();
    const int partCount = ReadCount(*chunk, "active_part_count");
    for (int i = 0; i < partCount; ++i) {
        const std::string name = chunk->GetString(Indexed("active_part_", i));
        CharacterPartData* part = library ? library->FindPartData(name) : nullptr;
        if (!part) {
            Debug::LogWarning("[Draggable2DCharacter] failed to find character part data " + name);
            continue;
        }
        _activeParts.emplace_back(part);
    }
    UpdateSkeletonSkin();
    UpdateHiddenSlots();
    // A scene character is registered already; asking again only warns of a duplicate.
    if (Area* area = CurrentArea(); area && area->FindActor(ID(), true) != this) area->AddActor(this);
    if (Hoistel* draggable = Draggable()) draggable->SelectionIndex = ReadOrDefault(*chunk, "selection_index", draggable->SelectionIndex);
    if (_disableLoadingHeldActors) {
        Ovistat::CloseTimerContext(context);
        co_return;
    }

    // All held actors load at once; they are put back only when every one has settled.
    std::vector<Engine::Promise<Actor*>> loading;
    const int heldCount = ReadCount(*chunk, "held_object_count");
    for (int i = 0; i < heldCount; ++i) {
        const std::string id = chunk->GetString(Indexed("held_object_", i));
        if (id.empty()) continue;
        loading.push_back(LoadHeldActor(chunk, id, chunk->GetString(Indexed("held_object_factory_key_", i)), caller.Get()));
    }
    while (!loading.empty()) {
        std::erase_if(loading, [](const Engine::Promise<Actor*>& held) { return !held.IsPending(); });
        co_await Engine::NextFrame();
    }
    if (!self) co_return;
    // Each link is checked before it is applied; a refused one leaves both actors where the
    // scene or their own restore put them.
    const auto checked = [this, &chunk](const char* key) {
        const std::string id = chunk->GetString(key);
        Area* area = CurrentArea();
        Base2DActor* held = id.empty() || !area ? nullptr : area->FindActor(id, true);
        if (!held) return id;
        if (const std::string why = RefusedHold(*this, *held); !why.empty()) {
            Debug::LogWarning("[Draggable2DCharacter] " + ID() + " does not take " + id + " saved under " + key + ": " + why);
            return std::string();
        }
        for (Base2DActor* other : {HeldObjectLeft(), HeldObjectRight(), HeldObjectHead()})
            if (other == held && !held->isHeldInBothHands) {
                Debug::LogWarning("[Draggable2DCharacter] " + ID() + " does not take " + id + " saved under " + key +
                                  ": it is held in another place already");
                return std::string();
            }
        return id;
    };
    if (const std::string left = checked("held_left"); !left.empty())
        PlaceHeldActor(left, ObjectPlacement::Left, true, chunk->GetString("held_left_previous_scene_id"));
    if (const std::string right = checked("held_right"); !right.empty())
        PlaceHeldActor(right, ObjectPlacement::Right, true, chunk->GetString("held_right_previous_scene_id"));
    if (const std::string head = checked("held_head"); !head.empty())
        PlaceHeldActor(head, ObjectPlacement::Head, true, std::string());
    Ovistat::CloseTimerContext(context);
}

Engine::Promise<Actor*> Draggable2DCharacter::LoadHeldActor(std::shared_ptr<StorageChunk> chunk, const std::string& id,
                                                            const std::string& factoryKey, Engine::Component* caller) {
    Engine::Promise<Actor*> promise;
    Engine::RoutineHandle routine = Engine::StartRoutine(caller, LoadHeldActorRoutine(promise, std::move(chunk), id, factoryKey));
    // A caller that goes before the routine ends rejects the promise rather than leave it pending.
    if (promise.IsPending()) promise.BindToRoutine(routine);
    return promise;
}

Engine::Routine Draggable2DCharacter::LoadHeldActorRoutine(Engine::Promise<Actor*> promise,
                                                           std::shared_ptr<StorageChunk> chunk, std::string id,
                                                           std::string factoryKey) {
    const Engine::Weak<Draggable2DCharacter> self = this;
    const Engine::Weak<Area> area = CurrentArea();
    Engine::Promise<Base2DActor*> searched;
    Engine::RoutineHandle search = Engine::StartRoutine(
        this, FindOrLoadHeldActor(searched, area, chunk, id, {"Draggable2DCharacter", kHeldActorSearchSeconds, GetTransform()}));
    if (searched.IsPending()) searched.BindToRoutine(search);
    co_await searched;
    Engine::Weak<Base2DActor> found = searched.IsResolved() ? searched.Value() : nullptr;
    if (found || factoryKey.empty() || !self || !area) {
        promise.Resolve(found.Get());
        co_return;
    }

    // Never saved under its id: a fresh actor of its kind takes the id. The key names an
    // entry of the asset catalogue only, never a path.
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DCharacter_LoadHeldActorRoutine_Spawn");
    ActorFactoryCollection* factories = area->ActorFactories();
    BaseActorFactory* factory = factories ? factories->FirstActiveAndEnabled() : nullptr;
    if (factory) {
        Engine::Promise<Base2DActor*> created = factory->CreateActor(factoryKey, GetTransform(), context);
        co_await created;
        if (created.IsResolved()) found = created.Value();
    }
    if (Base2DActor* made = found.Get()) {
        if (ID::UniqueID* uniqueId = made->UniqueID()) {
            uniqueId->SetID(id);
            uniqueId->randomizeOnAwake = false;
        }
        if (area) area->AddActor(made);
    }
    Ovistat::CloseTimerContext(context);
    promise.Resolve(found.Get());
}

} // namespace Veltra
