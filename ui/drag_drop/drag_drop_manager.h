#pragma once

// The scene's registry of the UI drag and drop: its panels and objects, which object is each
// panel's current one (`IdManager`, parallel to `AllPanels`), the objects ordered by sibling
// index, objects that start inside a panel put into it, and, with `SaveStates`, the objects'
// positions (`Id` + "X" / "Y") and the multi-object panels' piles kept in the preference store.
//
// Objects and panels register themselves when they start; `Init` runs at the manager's first
// frame call, after every start hook of the scene, and sets them all up in one pass. Those that
// come later are set up as they register.

#include "core/patterns/scene_manager.h"

#include <string>
#include <vector>

namespace Engine {
class Canvas;
}

namespace Veltra::UI {

class ObjectSettings;
class PanelSettings;

class DragDropManager : public Patterns::SceneManager<DragDropManager> {
public:
    enum class DragModes { ChangeToMousePos = 0, DoNotChange = 1 };

    // Set in the editor.
    std::vector<Engine::Weak<PanelSettings>> DefaultPanels;
    std::vector<Engine::Weak<PanelSettings>> AllPanels;
    std::vector<Engine::Weak<ObjectSettings>> DefaultObjects;
    std::vector<Engine::Weak<ObjectSettings>> AllObjects;
    std::vector<Engine::Weak<ObjectSettings>> ObjectsOrder;
    Engine::Weak<Engine::Canvas> FirstCanvas;
    Engine::Weak<Engine::Canvas> SecondCanvas;
    bool SaveStates = false;
    DragModes DraggingModes = DragModes::ChangeToMousePos;
    std::vector<std::string> IdManager;

    void Init();
    void AddPanel(PanelSettings* panel);
    void RemovePanel(PanelSettings* panel);
    bool HasPanel(const PanelSettings* panel) const;
    void AddObject(ObjectSettings* object);
    void RemoveObject(ObjectSettings* object);
    bool HasObject(const ObjectSettings* object) const;
    void OrderObjects();
    void SetupDefaultPanel(ObjectSettings* object);
    void LoadSavedPositions();
    void SetPanelObject(int panelIndex, const std::string& objectId);

    // Index of the first panel whose current object is `objectId`; -1 when none.
    int PanelIndexOfCurrent(const std::string& objectId) const;
    bool IsInitialized() const { return _initialized; }

    static void Reset();
    static std::string GetPanelObject(const std::string& panelId);
    static std::string GetObjectPanel(const std::string& objectId);
    static std::vector<std::string> GetPanelObjects(const std::string& panelId);
    // Whether the panel's rectangle holds the object's position taken as a screen point.
    static bool Contains(const PanelSettings* panel, const ObjectSettings* object);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // The manager of the scene when there is one.
    static DragDropManager* Current();
    void RecordFirstPlace(ObjectSettings* object);

    bool _initialized = false;
};

} // namespace Veltra::UI
