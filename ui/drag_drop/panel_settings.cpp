/*
 * Registers a panel with the manager and keeps the pile of a multi-object panel in step with its
 * stored copy. Entries are stored under consecutive indexes, so each change rewrites the list
 * while saving is on. Loading adds the stored ids to those already in the pile and then makes the
 * last one current.
 */
#include "ui/drag_drop/panel_settings.h"

#include "engine/app/preferences.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "ui/drag_drop/drag_drop_manager.h"
#include "ui/drag_drop/object_settings.h"

#include <algorithm>

namespace Veltra::UI {

using Engine::Preferences;

namespace {

bool Saving() { return DragDropManager::Exists() && DragDropManager::Instance()->SaveStates; }

} // namespace

void PanelSettings::OnStart() {
    thisRT = GetComponent<Engine::RectTransform>();
    DragDropManager* manager = DragDropManager::Exists() ? DragDropManager::Instance() : nullptr;
    if (!manager) {
        Engine::Debug::LogWarning("[PanelSettings] no DragDropManager in the scene for panel " + Id);
        return;
    }
    if (!manager->HasPanel(this)) manager->AddPanel(this);
}

void PanelSettings::RaisePanelEvents(ObjectSettings* object) {
    Engine::ObjectGameEvent* dropped = OnObjectDropped.Get();
    if (object && dropped) dropped->Raise(object, this);
}

// The new id goes on top. Duplicates aren't filtered, so callers take an id off before adding it
// again.
void PanelSettings::SetMultiObject(const std::string& objectId) {
    PanelIdManager.push_back(objectId);
    if (Saving()) SaveObjectsList();
}

void PanelSettings::RemoveMultiObject(const std::string& objectId) {
    const auto found = std::find(PanelIdManager.begin(), PanelIdManager.end(), objectId);
    if (found == PanelIdManager.end()) return;
    // The count before the removal names the key that falls free: with three ids, key 2 is deleted
    // and keys 0 and 1 are rewritten. Without the deletion the old last id would come back on
    // loading.
    const std::size_t formerCount = PanelIdManager.size();
    PanelIdManager.erase(found);
    if (!Saving()) return;
    Preferences::DeleteKey(Id + "&&" + std::to_string(formerCount - 1));
    SaveObjectsList();
}

void PanelSettings::SaveObjectsList() {
    for (std::size_t i = 0; i < PanelIdManager.size(); ++i)
        Preferences::SetString(Id + "&&" + std::to_string(i), PanelIdManager[i]);
}

void PanelSettings::LoadObjectsList() {
    DragDropManager* manager = DragDropManager::Exists() ? DragDropManager::Instance() : nullptr;
    if (!manager) return;
    // Indexes with no key (a hole) are skipped; none is read beyond the registered objects.
    for (std::size_t i = 0; i < manager->AllObjects.size(); ++i) {
        const std::string key = Id + "&&" + std::to_string(i);
        if (!Preferences::HasKey(key)) continue;
        // An element the scene started in this panel is in the pile already, saved there just now.
        std::string objectId = Preferences::GetString(key);
        if (std::find(PanelIdManager.begin(), PanelIdManager.end(), objectId) == PanelIdManager.end())
            PanelIdManager.push_back(std::move(objectId));
    }
    // Walks the pile from bottom to top, so each id overrides the one before: for A, B the element
    // B ends up drawn last and current. Ids with no registered object stay in the pile but change
    // nothing here.
    for (const std::string& objectId : PanelIdManager)
        for (const Engine::Weak<ObjectSettings>& object : manager->AllObjects) {
            if (!object || object->Id != objectId) continue;
            if (Engine::RectTransform* rect = object->CachedRectTransform()) rect->GetTransform()->SetAsLastSibling();
            for (std::size_t p = 0; p < manager->AllPanels.size(); ++p)
                if (manager->AllPanels[p] && manager->AllPanels[p]->Id == Id)
                    manager->SetPanelObject(static_cast<int>(p), objectId);
        }
}

} // namespace Veltra::UI
