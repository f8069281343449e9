/*
 * Decides by position which object lies in which panel and keeps the answer as ids: a panel's
 * current object in IdManager at the panel's index, and for multi-object panels also a pile in the
 * panel itself. Init sizes IdManager, orders the objects, records their first places, seats those
 * lying in a panel and last applies saved positions. Objects added afterwards are recorded,
 * ordered and seated on arrival. Reset returns the objects to their first places and runs Init
 * again. Reset and the id queries do nothing or return empty when the scene has no manager.
 */
#include "ui/drag_drop/drag_drop_manager.h"

#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "ui/drag_drop/object_settings.h"
#include "ui/drag_drop/panel_settings.h"

#include <algorithm>

namespace Veltra::UI {

using Engine::Preferences;

namespace {

// Compares by identity, not by id, so two objects sharing an Id stay distinct here.
template <typename T> int IndexOf(const std::vector<Engine::Weak<T>>& list, const T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == item) return static_cast<int>(i);
    return -1;
}

// An object that is gone or has no rect counts as index 0, so ordering can go on.
int SiblingIndex(const ObjectSettings* object) {
    const Engine::RectTransform* rect = object ? object->CachedRectTransform() : nullptr;
    return rect ? rect->GetTransform()->GetSiblingIndex() : 0;
}

} // namespace

void DragDropManager::OnCreate() {
    SceneManager<DragDropManager>::OnCreate();
    // HasPanel sees the entries pushed by earlier turns too, so a panel listed twice in the editor
    // still gets one index.
    for (const Engine::Weak<PanelSettings>& panel : DefaultPanels)
        if (panel && !HasPanel(panel.Get())) AllPanels.push_back(panel);
    for (const Engine::Weak<ObjectSettings>& object : DefaultObjects)
        if (object && !HasObject(object.Get())) AllObjects.push_back(object);
}

// At the first frame call rather than the start hook: the panels and elements of the scene
// register themselves in their own start hooks, which all come before it.
void DragDropManager::OnUpdate() {
    if (!_initialized) Init();
}

DragDropManager* DragDropManager::Current() { return Exists() ? Instance() : nullptr; }

void DragDropManager::Init() {
    // Gives each panel one empty id, so that an index means the same panel in both lists. Panels
    // added by OnCreate have no entry until now.
    IdManager.assign(AllPanels.size(), "");
    ObjectsOrder.clear();
    OrderObjects();
    // Every first place is taken before a default panel changes any scale.
    for (const Engine::Weak<ObjectSettings>& object : AllObjects) RecordFirstPlace(object.Get());
    // From here on AddObject sets objects up itself. One that registers during the loop below is
    // handled there, as the loop walks a copy.
    _initialized = true;
    // Seating follows ascending sibling index. Objects in the same panel overwrite each other in
    // IdManager, so the one with the highest index ends up current.
    const std::vector<Engine::Weak<ObjectSettings>> order = ObjectsOrder;
    for (const Engine::Weak<ObjectSettings>& object : order)
        if (object) SetupDefaultPanel(object.Get());
    if (SaveStates) LoadSavedPositions();
}

void DragDropManager::RecordFirstPlace(ObjectSettings* object) {
    if (!object) return;
    object->FirstPos = object->WorldPosition();
    if (const Engine::RectTransform* rect = object->CachedRectTransform()) object->FirstScale = rect->GetTransform()->LocalScale();
}

void DragDropManager::AddPanel(PanelSettings* panel) {
    if (!panel) return;
    // Both lists must grow together, or the ids of later panels would shift.
    AllPanels.emplace_back(panel);
    IdManager.emplace_back();
}

void DragDropManager::RemovePanel(PanelSettings* panel) {
    const int index = IndexOf(AllPanels, panel);
    if (index < 0) return;
    AllPanels.erase(AllPanels.begin() + index);
    // Erasing the same index keeps the rest aligned: ids x, y, z without the second panel become
    // x, z. The check covers panels that have no entry yet before Init.
    if (index < static_cast<int>(IdManager.size())) IdManager.erase(IdManager.begin() + index);
}

bool DragDropManager::HasPanel(const PanelSettings* panel) const { return IndexOf(AllPanels, panel) >= 0; }

void DragDropManager::AddObject(ObjectSettings* object) {
    if (!object) return;
    AllObjects.emplace_back(object);
    // Before Init there are no panel entries yet: Init sets this object up with the others.
    if (!_initialized) return;
    RecordFirstPlace(object);
    // OrderObjects only inserts, so without this clearing each object already listed would appear
    // twice.
    ObjectsOrder.clear();
    OrderObjects();
    SetupDefaultPanel(object);
}

void DragDropManager::RemoveObject(ObjectSettings* object) {
    const int index = IndexOf(AllObjects, object);
    if (index < 0) return;
    AllObjects.erase(AllObjects.begin() + index);
    const std::string id = object->Id;
    const int current = PanelIndexOfCurrent(id);
    if (current >= 0) {
        IdManager[current].clear();
        PanelSettings* panel = AllPanels[current].Get();
        if (panel && panel->ObjectReplacement == PanelSettings::ObjectReplace::MultiObjectMode) {
            // The object beneath the top becomes current: with a pile of a, b, c and c leaving,
            // size 3 gives index 1, which is b. This takes the current object to be the last of
            // the pile, and must read the pile before the RemoveMultiObject calls below.
            const std::vector<std::string>& pile = panel->PanelIdManager;
            IdManager[current] = pile.size() > 1 ? pile[pile.size() - 2] : std::string();
        }
    }
    for (const Engine::Weak<PanelSettings>& panel : AllPanels)
        if (panel) panel->RemoveMultiObject(id);
    ObjectsOrder.clear();
    OrderObjects();
}

bool DragDropManager::HasObject(const ObjectSettings* object) const { return IndexOf(AllObjects, object) >= 0; }

// An insertion sort by sibling index, which expects ObjectsOrder to be empty at the start. Each
// object goes right after the last one with a smaller index, or to the front. For indexes 4, 1, 4
// the list grows to 4, then 1, 4, then 1, 4, 4, with the newer 4 ahead of the older one.
void DragDropManager::OrderObjects() {
    for (const Engine::Weak<ObjectSettings>& object : AllObjects) {
        if (!object) continue;
        if (ObjectsOrder.empty()) {
            ObjectsOrder.push_back(object);
            continue;
        }
        const int sibling = SiblingIndex(object.Get());
        int at = 0;
        for (int k = static_cast<int>(ObjectsOrder.size()) - 1; k >= 0; --k)
            if (SiblingIndex(ObjectsOrder[k].Get()) < sibling) {
                at = k + 1;
                break;
            }
        ObjectsOrder.insert(ObjectsOrder.begin() + at, object);
    }
}

void DragDropManager::SetupDefaultPanel(ObjectSettings* object) {
    if (!object) return;
    // The loop does not stop at the first hit: an object lying in two overlapping panels is
    // recorded in both.
    for (std::size_t p = 0; p < AllPanels.size(); ++p) {
        PanelSettings* panel = AllPanels[p].Get();
        if (!panel || !Contains(panel, object)) continue;
        object->DefaultPanel = true;
        // Its place comes from the saved positions.
        if (SaveStates && Preferences::HasKey(object->Id + "X")) return;
        Engine::RectTransform* rect = object->CachedRectTransform();
        if (object->ScaleOnDropped && rect) rect->GetTransform()->SetLocalScale(object->DropScale);
        if (panel->ObjectReplacement == PanelSettings::ObjectReplace::MultiObjectMode &&
            std::find(panel->PanelIdManager.begin(), panel->PanelIdManager.end(), object->Id) ==
                panel->PanelIdManager.end())
            panel->SetMultiObject(object->Id);
        object->Dropped = true;
        SetPanelObject(static_cast<int>(p), object->Id);
    }
}

void DragDropManager::LoadSavedPositions() {
    for (const Engine::Weak<ObjectSettings>& weak : AllObjects) {
        ObjectSettings* object = weak.Get();
        if (!object) continue;
        if (object->Id.empty()) {
            Engine::Debug::LogError("Set the Id of <" + object->GetGameObject()->GetName() +
                                    "> Object to use save system with it!");
            continue;
        }
        // The X key alone tells whether a position was saved; Y is read along with it and z keeps
        // its present value.
        if (!Preferences::HasKey(object->Id + "X")) continue;
        const Engine::Vector3 at = object->WorldPosition();
        object->SetWorldPosition(
            {Preferences::GetFloat(object->Id + "X"), Preferences::GetFloat(object->Id + "Y"), at.z});
        // The panel is not read from the store here but found again from the restored position.
        for (std::size_t p = 0; p < AllPanels.size(); ++p) {
            PanelSettings* panel = AllPanels[p].Get();
            if (!panel || !Contains(panel, object)) continue;
            Engine::RectTransform* rect = object->CachedRectTransform();
            if (object->ScaleOnDropped && rect) rect->GetTransform()->SetLocalScale(object->DropScale);
            SetPanelObject(static_cast<int>(p), object->Id);
            object->Dropped = true;
        }
    }
    const std::vector<Engine::Weak<PanelSettings>> panels = AllPanels;
    for (const Engine::Weak<PanelSettings>& panel : panels)
        if (panel && panel->ObjectReplacement == PanelSettings::ObjectReplace::MultiObjectMode)
            panel->LoadObjectsList();
}

void DragDropManager::SetPanelObject(int panelIndex, const std::string& objectId) {
    // Ignores an index outside the list, including the -1 of a failed search.
    if (panelIndex < 0 || panelIndex >= static_cast<int>(IdManager.size())) return;
    IdManager[panelIndex] = objectId;
}

// An empty id matches the first panel without a current object, so -1 does not follow from an
// empty argument. Both sizes are checked because the lists can differ in length before Init.
int DragDropManager::PanelIndexOfCurrent(const std::string& objectId) const {
    for (std::size_t p = 0; p < IdManager.size() && p < AllPanels.size(); ++p)
        if (IdManager[p] == objectId) return static_cast<int>(p);
    return -1;
}

void DragDropManager::Reset() {
    DragDropManager* self = Current();
    if (!self) return;
    for (std::size_t i = 0; i < self->AllObjects.size(); ++i) {
        ObjectSettings* object = self->AllObjects[i].Get();
        if (!object) continue;
        object->Dropped = false;
        // Moving the objects to the end in ascending order rebuilds the order among siblings: A, B
        // and C, each sent last in turn, end as A, B, C.
        if (i < self->ObjectsOrder.size())
            if (ObjectSettings* ordered = self->ObjectsOrder[i].Get())
                if (Engine::RectTransform* rect = ordered->CachedRectTransform()) rect->GetTransform()->SetAsLastSibling();
        // Position and scale must be back before Init runs, because Init records whatever it finds
        // as the new first place.
        object->SetWorldPosition(object->FirstPos);
        if (self->SaveStates) {
            // Overwrites the saved position as well; otherwise Init would load the old one and
            // undo the move.
            Preferences::SetFloat(object->Id + "X", object->FirstPos.x);
            Preferences::SetFloat(object->Id + "Y", object->FirstPos.y);
        }
        if (object->ScaleOnDropped)
            if (Engine::RectTransform* rect = object->CachedRectTransform()) rect->GetTransform()->SetLocalScale(object->FirstScale);
    }
    for (const Engine::Weak<PanelSettings>& panel : self->AllPanels)
        if (panel && panel->ObjectReplacement == PanelSettings::ObjectReplace::MultiObjectMode)
            panel->PanelIdManager.clear();
    self->IdManager.clear();
    self->ObjectsOrder.clear();
    self->Init();
}

// When several panels share the id, the last one wins. Empty means either no such panel or one
// without a current object.
std::string DragDropManager::GetPanelObject(const std::string& panelId) {
    const DragDropManager* self = Current();
    if (!self) return {};
    std::string found;
    for (std::size_t p = 0; p < self->AllPanels.size() && p < self->IdManager.size(); ++p)
        if (self->AllPanels[p] && self->AllPanels[p]->Id == panelId) found = self->IdManager[p];
    return found;
}

std::string DragDropManager::GetObjectPanel(const std::string& objectId) {
    const DragDropManager* self = Current();
    if (!self) return {};
    std::string found;
    for (std::size_t p = 0; p < self->AllPanels.size() && p < self->IdManager.size(); ++p) {
        const PanelSettings* panel = self->AllPanels[p].Get();
        if (!panel) continue;
        // A multi-object panel holds everything in its pile, while IdManager knows just its
        // current object, so the pile is searched there.
        const bool holds = panel->ObjectReplacement == PanelSettings::ObjectReplace::MultiObjectMode
                               ? std::find(panel->PanelIdManager.begin(), panel->PanelIdManager.end(), objectId) !=
                                     panel->PanelIdManager.end()
                               : self->IdManager[p] == objectId;
        if (holds) found = panel->Id;
    }
    return found;
}

std::vector<std::string> DragDropManager::GetPanelObjects(const std::string& panelId) {
    const DragDropManager* self = Current();
    if (!self) return {};
    std::vector<std::string> found;
    // Returns a copy of the panel's own pile and does not consult IdManager.
    for (const Engine::Weak<PanelSettings>& panel : self->AllPanels)
        if (panel && panel->Id == panelId) found = panel->PanelIdManager;
    return found;
}

// Tests the object's position as a single point, so an object whose edge merely overlaps the panel
// is not inside. A panel without a rect holds nothing.
bool DragDropManager::Contains(const PanelSettings* panel, const ObjectSettings* object) {
    const Engine::RectTransform* rect = panel ? panel->CachedRectTransform() : nullptr;
    if (!rect || !object) return false;
    const Engine::Vector3 at = object->WorldPosition();
    return Engine::RectTransformUtility::RectangleContainsScreenPoint(rect, {at.x, at.y});
}

} // namespace Veltra::UI
