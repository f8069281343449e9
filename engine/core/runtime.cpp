/*
 * Drives the engine frame by frame: it holds the current RuntimeState, takes components from
 * creation through start and frame hooks to destruction, and loads and unloads scenes.
 * Runtime::Step fixes the order of a frame, and requests made during it are queued for set points:
 * scene operations and starts near the front, destruction after the late calls. Hooks may create
 * or destroy objects, so walks that run them use weak references or indexes, and lists get holes
 * that are compacted later. An open BuildScope holds back creation hooks until the outermost one
 * ends.
 */
#include "engine/core/runtime.h"

#include "engine/app/preferences.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime_state.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <malloc.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace internal {

namespace {
// The newest runtime's state. Each runtime restores the one before it when it ends, so nested
// runtimes have to end in reverse order.
RuntimeState* gState = nullptr;
// Set by the base class's empty frame hooks, so that components that never override
// them drop out of the frame lists after one call.
thread_local bool gBaseHookRan = false;
} // namespace

void MarkBaseHookRan() { gBaseHookRan = true; }

// For callers that cannot go on without a runtime: lacking one, the process ends. TryState returns
// null instead, for code that can run outside a runtime, as Object::Destroy does.
RuntimeState& State() {
    if (!gState) {
        Debug::LogError("[Runtime] no engine runtime exists");
        std::terminate();
    }
    return *gState;
}

RuntimeState* TryState() { return gState; }

bool FramesArePresented() { return !gState || !gState->settings.headless || gState->settings.drawHeadless; }

SceneData* RuntimeState::FindScene(int handle) const {
    if (handle == 0) return nullptr;
    for (const auto& scene : scenes)
        if (scene->handle == handle) return scene.get();
    return nullptr;
}

// Makes the scene for kept objects on first demand. Unloading it sets keptScene back to 0, so the
// next call makes a new one under a new handle.
SceneData* RuntimeState::KeptScene() {
    if (SceneData* kept = FindScene(keptScene)) return kept;
    auto scene = std::make_unique<SceneData>();
    scene->handle = nextSceneHandle++;
    scene->name = "DontDestroyOnLoad";
    scene->keptAcrossLoads = true;
    keptScene = scene->handle;
    scenes.push_back(std::move(scene));
    return scenes.back().get();
}

const SceneDefinition* RuntimeState::FindDefinition(std::string_view name) const {
    for (const auto& definition : definitions)
        if (definition.name == name) return &definition;
    return nullptr;
}

const SceneDefinition* RuntimeState::FindDefinition(int buildIndex) const {
    // A negative index matches nothing, even a definition that carries the same number; such
    // scenes are found by name only.
    if (buildIndex < 0) return nullptr;
    for (const auto& definition : definitions)
        if (definition.buildIndex == buildIndex) return &definition;
    return nullptr;
}

void RuntimeState::ReportException(Component* component, const char* what) {
    // One branch is a reference and the other a temporary, so the result is a copy of the name,
    // which the reference keeps alive until the function ends.
    const std::string& owner = component && component->GetGameObject() ? component->GetGameObject()->GetName()
                                                                        : std::string("?");
    Debug::LogError(format("Exception in {}: {}", owner, what));
}

// Frees the object, or parks it while a hook is running: that hook may belong to the object
// itself, and its memory has to last until the hook returns.
void RuntimeState::Release(std::unique_ptr<Object> object) {
    if (!object) return;
    if (hookDepth > 0)
        released.push_back(std::move(object));
    else
        object.reset();
}

void RuntimeState::FreeReleased() {
    if (hookDepth > 0) return;
    while (!released.empty()) {
        // Moved out before clearing, so that anything parked by a destructor's work lands in the
        // emptied list and is taken by the next round.
        auto batch = std::move(released);
        released.clear();
        batch.clear();
    }
}

// ---- Component lifecycle ----

void RuntimeState::ActivateComponent(Component* c) {
    if (c->_destroying || c->_teardown != Component::Teardown::None) return;
    if (!c->_created) {
        // Set before the hook, so that an activation from inside OnCreate does not create the
        // component twice.
        c->_created = true;
        Invoke(c, [c] { c->OnCreate(); });
    }
    // Tested after OnCreate, because that hook may have disabled the component, deactivated its
    // object or destroyed either.
    GameObject* owner = c->GetGameObject();
    if (c->_enabled && !c->_destroying && owner && owner->ActiveInHierarchy() && !c->_enableHookActive)
        EnableComponent(c);
}

// Joins the frame lists and the start queue before OnEnable, so that a hook which disables the
// component at once finds its list entries to take out.
void RuntimeState::EnableComponent(Component* c) {
    c->_enableHookActive = true;
    for (int list = 0; list < Component::HookListCount; ++list)
        if (!c->_hookUnused[list]) Register(c, list);
    if (!c->_started) QueueStart(c);
    Invoke(c, [c] { c->OnEnable(); });
}

void RuntimeState::DisableComponent(Component* c) {
    if (!c->_enableHookActive) return;
    // Cleared before OnDisable, so that a hook which disables the component again returns early
    // and one enabling gets one OnDisable.
    c->_enableHookActive = false;
    for (int list = 0; list < Component::HookListCount; ++list) Unregister(c, list);
    Invoke(c, [c] { c->OnDisable(); });
}

void RuntimeState::NotifyDeactivated(Component* c, bool destroyed) {
    // A component without engine flags costs one test here and the systems never hear of it.
    if (c->engineFlags == 0) return;
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnComponentDeactivated(c, destroyed);
}

// First half of a teardown: disables the component and tells the systems it is going for good.
// From here _teardown stops ActivateComponent from reviving it and makes a second call do nothing.
// FinishComponent is the other half.
void RuntimeState::EndComponent(Component* c) {
    if (c->_teardown != Component::Teardown::None) return;
    c->_teardown = Component::Teardown::Disabled;
    DisableComponent(c);
    NotifyDeactivated(c, true);
}

void RuntimeState::FinishComponent(Component* c) {
    if (c->_teardown == Component::Teardown::Destroyed) return;
    c->_teardown = Component::Teardown::Destroyed;
    // From here GetComponent passes the component over, even during its own OnDestroy. That hook
    // runs only if OnCreate was called, so a component that was never activated gets neither.
    c->_destroying = true;
    // A transform has no hooks of its own.
    if (c->_created && c != c->GetTransform()) Invoke(c, [c] { c->OnDestroy(); });
}

// The component remembers its place in each list, with -1 for not listed, so leaving needs no
// search and joining twice has no effect.
void RuntimeState::Register(Component* c, int list) {
    if (c->_listIndex[list] >= 0) return;
    c->_listIndex[list] = static_cast<std::int32_t>(hooks[list].items.size());
    hooks[list].items.push_back(c);
}

void RuntimeState::Unregister(Component* c, int list) {
    std::int32_t index = c->_listIndex[list];
    if (index < 0) return;
    // A hole instead of an erase: RunHookList may be walking this list by index, and the places
    // stored in other components have to stay right.
    hooks[list].items[static_cast<std::size_t>(index)] = nullptr;
    hooks[list].dirty = true;
    c->_listIndex[list] = -1;
}

void RuntimeState::RunHookList(int list, void (Component::*hook)()) {
    auto& items = hooks[list].items;
    const std::size_t count = items.size(); // components enabled meanwhile wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        // Passes over holes and components still waiting for OnStart. One first enabled during
        // OnUpdate is started by the next frame's ProcessStarts and gets its first OnUpdate after
        // that.
        if (!c || !c->_started) continue;
        gBaseHookRan = false;
        Invoke(c, [c, hook] { (c->*hook)(); });
        // An override must not call the base version: that would set the flag and drop the
        // component from this list for good.
        if (gBaseHookRan) {
            c->_hookUnused[list] = true;
            Unregister(c, list);
        }
    }
    CompactHookList(list);
}

// Closes the holes in order and rewrites the stored places: [A, null, C] becomes [A, C], and C's
// index goes from 2 to 1. It has to wait until the walk over the list is done.
void RuntimeState::CompactHookList(int list) {
    auto& data = hooks[list];
    if (!data.dirty) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        Component* c = data.items[i];
        if (!c) continue;
        c->_listIndex[list] = static_cast<std::int32_t>(out);
        data.items[out++] = c;
    }
    data.items.resize(out);
    data.dirty = false;
}

void RuntimeState::QueueStart(Component* c) {
    // A component switched on and off several times before its start still has one entry.
    if (c->_inStartQueue) return;
    c->_inStartQueue = true;
    startQueue.emplace_back(c);
}

void RuntimeState::ProcessStarts() {
    // The size is read anew each round, so a component enabled by another's OnStart is started in
    // this same pass.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (!c) continue;
        c->_inStartQueue = false;
        // One disabled while it waited is dropped without a start; as _started stays false,
        // EnableComponent queues it again later.
        if (c->_started || !c->_enableHookActive) continue;
        c->_started = true;
        Invoke(c, [c] { c->OnStart(); });
    }
    startQueue.clear();
}

// ---- Objects ----

void RuntimeState::AddToRegistry(GameObject* object) {
    object->_registryIndex = static_cast<std::int32_t>(registry.size());
    registry.push_back(object);
}

void RuntimeState::RemoveFromRegistry(GameObject* object) {
    if (object->_registryIndex < 0) return;
    registry[static_cast<std::size_t>(object->_registryIndex)] = nullptr;
    object->_registryIndex = -1;
    registryDirty = true;
}

void RuntimeState::CompactRegistry() {
    if (!registryDirty) return;
    std::size_t out = 0;
    for (GameObject* object : registry) {
        if (!object) continue;
        object->_registryIndex = static_cast<std::int32_t>(out);
        registry[out++] = object;
    }
    registry.resize(out);
    registryDirty = false;
}

namespace {
// Parents come before their children. SetHierarchyActive depends on this, since ComputeActive
// reads the parent's stored flag, which must be settled by then.
void CollectPreOrder(GameObject* object, std::vector<Weak<GameObject>>& out) {
    out.emplace_back(object);
    Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) CollectPreOrder(t->GetChild(i)->GetGameObject(), out);
}

bool ComputeActive(const GameObject* object) {
    const Transform* parent = object->GetTransform()->Parent();
    return object->ActiveSelf() && (!parent || parent->GetGameObject()->ActiveInHierarchy());
}
} // namespace

// Recomputes the hierarchy flags under `root` and runs the hooks of every component whose
// object changed state. Flags are settled first, so hooks see a consistent hierarchy.
void RuntimeState::SetHierarchyActive(GameObject* root) {
    std::vector<Weak<GameObject>> nodes;
    CollectPreOrder(root, nodes);
    std::vector<std::pair<Weak<GameObject>, bool>> changed;
    for (auto& weak : nodes) {
        // No hook has run since the nodes were collected, so the reference still has its target.
        GameObject* object = weak.Get();
        bool active = ComputeActive(object);
        if (active != object->_activeInHierarchy) {
            object->_activeInHierarchy = active;
            changed.emplace_back(weak, active);
        }
    }
    for (auto& [weak, active] : changed) {
        GameObject* object = weak.Get();
        // An earlier hook may have destroyed the object or switched it back. In the latter case a
        // nested call has dealt with the newer state, and this entry is stale.
        if (!object || object->_activeInHierarchy != active || object->_destroying) continue;
        // Objects still being built get their hooks from FinishBuild, once all their parts are in
        // place.
        if (object->_awaitingBuild) continue;
        // A weak copy of the list, since hooks may add or destroy components and so change
        // _components during the walk.
        std::vector<Weak<Component>> components;
        for (auto& c : object->_components) components.emplace_back(c.get());
        for (auto& wc : components) {
            Component* c = wc.Get();
            if (!c || object->_activeInHierarchy != active) continue;
            if (active) {
                ActivateComponent(c);
            } else {
                DisableComponent(c);
                NotifyDeactivated(c, false);
            }
        }
    }
}

void RuntimeState::FinishBuild() {
    // Taken out first, so that a build scope opened by one of the hooks below collects into an
    // empty list and finishes by itself.
    auto pending = std::move(buildPending);
    buildPending.clear();
    // All marks fall before any hook runs, so a hook that activates another object of this build
    // gets that object's hooks run at once.
    for (auto& weak : pending)
        if (GameObject* object = weak.Get()) object->_awaitingBuild = false;
    // From each newly built subtree's top, root down.
    std::vector<Weak<GameObject>> order;
    for (auto& weak : pending) {
        GameObject* object = weak.Get();
        if (!object) continue;
        Transform* parent = object->GetTransform()->Parent();
        // Only an object whose parent is not pending counts as a top. With A and its child B
        // pending and A under an older P, A is a top and B comes along in A's subtree, so B is not
        // listed twice.
        bool top = !parent || std::none_of(pending.begin(), pending.end(), [parent](const Weak<GameObject>& p) {
            return p.Get() == parent->GetGameObject();
        });
        if (top) CollectPreOrder(object, order);
    }
    for (auto& weak : order) {
        GameObject* object = weak.Get();
        // Objects that are inactive get no OnCreate here; it comes when SetHierarchyActive first
        // turns them on.
        if (!object || !object->ActiveInHierarchy() || object->_destroying) continue;
        std::vector<Weak<Component>> components;
        for (auto& c : object->_components) components.emplace_back(c.get());
        for (auto& wc : components)
            if (Component* c = wc.Get(); c && object->ActiveInHierarchy()) ActivateComponent(c);
    }
}

void RuntimeState::ProcessDestroyQueue() {
    // Delays are measured in scaled game time, so they stand still while timeScale is 0. After an
    // erase the next entry slides into place i, so i advances only when nothing was removed.
    for (std::size_t i = 0; i < delayedDestroy.size();) {
        if (delayedDestroy[i].first <= time) {
            destroyQueue.push_back(delayedDestroy[i].second);
            delayedDestroy.erase(delayedDestroy.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Destruction hooks may destroy more; those go in this same pass.
    for (std::size_t i = 0; i < destroyQueue.size(); ++i)
        if (Object* object = destroyQueue[i].Get()) object->DestroyNow();
    // Counts queue entries, not what each one takes down with it.
    const std::size_t destroyed = destroyQueue.size();
    destroyQueue.clear();
    CompactRegistry();
    FreeReleased();
    // The allocator merges the small blocks a crowd gives back only at some later large
    // allocation or free, then all in one go: after releasing a farm's 3,000 actors over a few
    // frames that one merge took 20 ms. Merged here, each frame pays for what it freed.
    constexpr std::size_t kManyDestroyed = 256;
    if (destroyed >= kManyDestroyed) ::malloc_trim(0);
}

// ---- Scenes ----

void RuntimeState::ProcessSceneOperations() {
    // Operations requested by hooks or builders during this loop go to the emptied list and wait
    // for the next frame.
    auto operations = std::move(sceneOperations);
    sceneOperations.clear();
    for (auto& op : operations) {
        if (op.kind == SceneOperation::Unload) {
            UnloadNow(op.handle);
            continue;
        }
        // Looked up now and not at the request, so a scene registered in between still loads.
        const SceneDefinition* definition = FindDefinition(op.name);
        if (!definition) {
            Debug::LogError(format("[Scenes] Scene '{}' is not registered", op.name));
            continue;
        }
        LoadNow(*definition, op.mode);
    }
}

void RuntimeState::LoadNow(const SceneDefinition& definitionRef, LoadSceneMode mode) {
    SceneDefinition definition = definitionRef; // the builder may register scenes
    if (mode == LoadSceneMode::Single) {
        std::vector<int> handles;
        for (auto& scene : scenes)
            if (!scene->keptAcrossLoads) handles.push_back(scene->handle);
        // Each unload may move the active scene. With scenes 1 and 2 loaded and 1 active, a single
        // load of scene 3 goes from 1 to 2, to 0 and to 3, raising activeSceneChanged three times.
        for (int handle : handles) UnloadNow(handle);
    }
    auto data = std::make_unique<SceneData>();
    data->handle = nextSceneHandle++;
    data->name = definition.name;
    data->buildIndex = definition.buildIndex;
    int handle = data->handle;
    scenes.push_back(std::move(data));
    // An additive load becomes active only when there is no active scene or when it is the kept
    // one.
    if (mode == LoadSceneMode::Single || !FindScene(activeScene) || activeScene == keptScene) SetActiveScene(handle);
    if (mode == LoadSceneMode::Single) levelLoadTime = time;

    int previousBuilding = buildingScene;
    buildingScene = handle;
    {
        BuildScope scope;
        try {
            if (definition.build) definition.build(Scene(handle));
        } catch (const std::exception& e) {
            // A failed build is not undone: the objects made so far stay and get their hooks, and
            // sceneLoaded is still raised.
            Debug::LogError(format("[Scenes] Building scene '{}' failed: {}", definition.name, e.what()));
        }
        // Restored before the scope closes, so the creation hooks run by FinishBuild no longer
        // count as part of building this scene. Unless an outer scope is open, they run before
        // sceneLoaded.
        buildingScene = previousBuilding;
    }
    sceneLoaded.Invoke(Scene(handle), mode);
}

void RuntimeState::UnloadNow(int handle) {
    SceneData* scene = FindScene(handle);
    if (!scene) return;
    // Systems are told while the scene and its objects still exist.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnSceneUnloading(Scene(handle));
    std::vector<Weak<GameObject>> roots;
    for (auto& root : scene->roots) roots.emplace_back(root.get());
    for (auto& weak : roots)
        if (GameObject* root = weak.Get()) root->DestroyNow();
    // Searched again, because hooks of the destroyed objects may have changed the list of scenes.
    auto it = std::find_if(scenes.begin(), scenes.end(), [handle](auto& s) { return s->handle == handle; });
    if (it != scenes.end()) scenes.erase(it);
    if (keptScene == handle) keptScene = 0;
    if (activeScene == handle) {
        // The first remaining scene that is not kept across loads takes over; 0 means none is
        // active.
        int next = 0;
        for (auto& s : scenes)
            if (!s->keptAcrossLoads) {
                next = s->handle;
                break;
            }
        SetActiveScene(next);
    }
    CompactRegistry();
    sceneUnloaded.Invoke(Scene(handle));
}

void RuntimeState::SetActiveScene(int handle) {
    if (activeScene == handle) return;
    Scene previous(activeScene);
    // Changed before the event, so that listeners already see the new scene as active.
    activeScene = handle;
    activeSceneChanged.Invoke(previous, Scene(handle));
}

void RuntimeState::RunStage(FrameStage stage) {
    // Systems made or dropped by another's work (lazily created ones) join or leave from the next
    // stage on: walk a copy, and skip any that left meanwhile.
    stageSystems.assign(systems.begin(), systems.end());
    // The membership test compares pointers only, so a system that was destroyed meanwhile is
    // skipped without being touched.
    for (EngineSystem* system : stageSystems)
        if (system && std::find(systems.begin(), systems.end(), system) != systems.end()) system->RunStage(stage);
}

} // namespace internal

// ---- Runtime ----

namespace {
std::atomic<int> gDataFolderCounter{0};
// Starts at 1, so that 0 from CurrentId means no runtime.
std::atomic<std::uint64_t> gNextRuntimeId{1};
} // namespace

Runtime::Runtime(RuntimeSettings settings) : _settings(std::move(settings)), _state(std::make_unique<internal::RuntimeState>()) {
    if (internal::gState) {
        Debug::LogError("[Runtime] a runtime already exists; the new one replaces it until it ends");
    }
    auto& s = *_state;
    s.runtime = this;
    s.id = gNextRuntimeId++;
    s.settings = _settings;
    s.fixedDeltaTime = _settings.fixedDeltaTime;
    s.dataPath = _settings.dataPath;
    if (s.dataPath.empty()) {
        // The process id and a counter keep default folders apart: process 4242 gets
        // farmyard-4242-0, then farmyard-4242-1. Only such a folder is deleted by the destructor;
        // a path given in the settings stays.
        auto folder = std::filesystem::temp_directory_path() /
                      format("farmyard-{}-{}", static_cast<long>(::getpid()), gDataFolderCounter++);
        s.dataPath = folder.string();
        s.ownsDataPath = true;
    }
    std::error_code error;
    std::filesystem::create_directories(s.dataPath, error);
    if (error) Debug::LogError(format("[Runtime] could not create data folder {}: {}", s.dataPath, error.message()));

    _previous = internal::gState;
    internal::gState = _state.get();

    s.preferences = std::make_unique<PreferenceStore>((std::filesystem::path(s.dataPath) / "preferences.dat").string());
    s.preferences->Load();
    Preferences::Bind(s.preferences.get());

    // There is always a scene for new objects to go to.
    auto initial = std::make_unique<internal::SceneData>();
    initial->handle = s.nextSceneHandle++;
    initial->name = "Untitled";
    // Set directly and not through SetActiveScene, so the first scene raises no
    // activeSceneChanged.
    s.activeScene = initial->handle;
    s.scenes.push_back(std::move(initial));
}

Runtime::~Runtime() {
    auto& s = *_state;
    // Scenes go first, while systems, services and preferences are still there for the hooks that
    // unloading runs.
    std::vector<int> handles;
    for (auto& scene : s.scenes) handles.push_back(scene->handle);
    for (int handle : handles) s.UnloadNow(handle);
    s.FreeReleased();
    s.destroyQueue.clear();
    s.delayedDestroy.clear();
    // Services go in the reverse order of their adding, so a later one can lean on earlier ones to
    // its end. One added by another's destructor is caught by the loop too.
    while (!s.services.empty()) {
        // A service may still reach the others while it goes, so pop before destroying.
        auto [slot, service] = std::move(s.services.back());
        s.services.pop_back();
        s.serviceBySlot[slot] = nullptr;
        service.reset();
    }
    Preferences::Bind(nullptr);
    if (s.ownsDataPath) {
        std::error_code error;
        std::filesystem::remove_all(s.dataPath, error);
    }
    // Restored last, since the teardown above may still ask for the current state.
    internal::gState = _previous;
}

Runtime& Runtime::Current() { return *internal::State().runtime; }

std::uint64_t Runtime::CurrentId() { return internal::gState ? internal::gState->id : 0; }

Runtime* Runtime::TryCurrent() { return internal::gState ? internal::gState->runtime : nullptr; }

PreferenceStore& Runtime::Preferences() { return *_state->preferences; }

std::size_t internal::NewServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

RuntimeService* Runtime::FindService(std::size_t slot) const {
    const auto& bySlot = _state->serviceBySlot;
    return slot < bySlot.size() ? bySlot[slot] : nullptr;
}

// The slot table serves lookups, while `services` owns the objects in the order they were added.
// Slot 5 in an empty table grows it to six entries, the first five null.
void Runtime::AddService(std::size_t slot, std::unique_ptr<RuntimeService> service) {
    auto& bySlot = _state->serviceBySlot;
    if (slot >= bySlot.size()) bySlot.resize(slot + 1, nullptr);
    bySlot[slot] = service.get();
    _state->services.emplace_back(slot, std::move(service));
}

// Runs one frame. Loads come before starts, so components of a newly loaded scene can start in the
// same frame; destruction comes before drawing, so objects marked by the frame's hooks are gone
// when it is drawn.
void Runtime::Step(double deltaSeconds) {
    auto& s = *_state;
    // Written as a negation so that NaN fails the test as well and counts as 0.
    if (!(deltaSeconds >= 0)) deltaSeconds = 0;
    ++s.frameCount;
    s.unscaledDeltaTime = deltaSeconds;
    // A step of 0.1 at a timeScale of 0.5 adds 0.05 to `time` but 0.1 to unscaledTime and
    // realtime.
    s.deltaTime = deltaSeconds * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += deltaSeconds;
    s.realtime += deltaSeconds;

    // 1. Loads
    s.ProcessSceneOperations();
    s.RunStage(FrameStage::Loads);
    // 2. Start
    s.ProcessStarts();
    // 3. Fixed steps
    s.fixedAccumulator += std::min<double>(s.deltaTime, _settings.maximumDeltaTime * s.timeScale);
    // Read once, so a hook that changes fixedDeltaTime takes effect from the next frame.
    const double fixedStep = s.fixedDeltaTime;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 carries over. The tolerance
    // admits a sum that rounding left just short. A step of 0 turns fixed updates off, where it
    // would otherwise loop forever.
    while (fixedStep > 0 && s.fixedAccumulator + 1e-9 >= fixedStep) {
        s.fixedAccumulator -= fixedStep;
        s.fixedTime += fixedStep;
        s.inFixedStep = true;
        s.RunHookList(Component::FixedList, &Component::OnFixedUpdate);
        s.RunStage(FrameStage::FixedStep);
        s.inFixedStep = false;
    }
    // 4. Input
    s.RunStage(FrameStage::Input);
    // 5. Frame calls
    s.RunHookList(Component::UpdateList, &Component::OnUpdate);
    s.RunStage(FrameStage::AfterUpdate);
    // 6. Late calls
    s.RunHookList(Component::LateList, &Component::OnLateUpdate);
    s.RunStage(FrameStage::AfterLateUpdate);
    // 7. Destruction
    s.ProcessDestroyQueue();
    // 8. Drawing, then the end of the frame
    s.RunStage(FrameStage::Draw);
    s.RunStage(FrameStage::EndOfFrame);
    // Changed preferences are written at the end of the frame, but at most once a second of
    // real time: a slider dragged over many frames would otherwise flush the disk every frame.
    // Quitting writes whatever is left.
    if (s.preferences->Changed() && s.realtime - s.preferencesSavedAt >= 1.0) {
        s.preferences->SaveIfChanged();
        s.preferencesSavedAt = s.realtime;
    }
}

void Runtime::StepFrames(int frames, double deltaSeconds) {
    for (int i = 0; i < frames && !QuitRequested(); ++i) Step(deltaSeconds);
}

void Runtime::StepSeconds(double seconds, double deltaSeconds) {
    // Measured in realtime, so timeScale has no influence. The tolerance keeps rounding from
    // adding a frame: 1 second in steps of 0.25 takes four. The step has to be above 0, or the end
    // is never reached.
    double end = _state->realtime + seconds - 1e-9;
    while (_state->realtime < end && !QuitRequested()) Step(deltaSeconds);
}

// The list does not own the system, which has to leave through RemoveSystem before it is
// destroyed. Adding one twice has no effect.
void Runtime::AddSystem(EngineSystem* system) {
    auto& systems = _state->systems;
    if (std::find(systems.begin(), systems.end(), system) != systems.end()) return;
    // Placed behind systems of equal Order, so those run in the order they were added.
    auto at = std::upper_bound(systems.begin(), systems.end(), system,
                               [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
    systems.insert(at, system);
}

void Runtime::RemoveSystem(EngineSystem* system) {
    auto& systems = _state->systems;
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

// Calls `hook` on every created component of an active object; the set is taken first, so
// hooks that make or destroy objects do not disturb the walk.
template <typename F> void internal::RuntimeState::ForEachActiveComponent(F hook) {
    std::vector<Weak<Component>> targets;
    for (GameObject* object : registry)
        if (object && object->ActiveInHierarchy())
            for (auto& c : object->Components())
                if (c->_created) targets.emplace_back(c.get());
    for (auto& weak : targets)
        if (Component* c = weak.Get()) Invoke(c, [c, &hook] { hook(c); });
}

void Runtime::SetFocus(bool focused) {
    auto& s = *_state;
    if (s.focused == focused) return;
    s.focused = focused;
    s.ForEachActiveComponent([focused](Component* c) { c->OnFocusChanged(focused); });
}

// Sets the flag that ends StepFrames and StepSeconds; it does not stop the frame in progress.
// quitHooksRan is set before the hooks, so a Quit from inside one returns early. Preferences are
// saved afterwards, to include what the hooks changed.
void Runtime::Quit() {
    auto& s = *_state;
    s.quitRequested = true;
    if (s.quitHooksRan) return;
    s.quitHooksRan = true;
    s.ForEachActiveComponent([](Component* c) { c->OnApplicationQuit(); });
    s.preferences->SaveIfChanged();
}

bool Runtime::QuitRequested() const { return _state->quitRequested; }

BuildScope::BuildScope() {
    if (auto* s = internal::TryState()) ++s->buildDepth;
}

BuildScope::~BuildScope() {
    auto* s = internal::TryState();
    if (!s) return;
    // Scopes nest: depths 1, 2, 1, 0 run FinishBuild once, at the last. The depth is already 0 by
    // then, so objects made by its hooks do not count as part of the build.
    if (--s->buildDepth == 0) s->FinishBuild();
}

} // namespace Engine
