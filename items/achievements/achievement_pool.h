#pragma once

// Every daily task of the game as `Achievement` templates, and the choice of the ones active
// today. Each pass through the hub restores today's set from the active slot (Initialize), or
// draws a new one when none came back; the game mode's save writes the set (Save) into the
// slot's chunk "__achievements":
//
//     "__activeAchievement_" + i   String  id of the i-th active achievement, from 0
//     "__activeAchievementCount"   Int32   how many; written only when at least one is active
//     "__activeDay"                String  today's local date at midnight ("G" text), likewise
//
// Every template must have an Achievement on its root that joins `activeAchievements`: the
// random draw counts the collection to know when it is done.

#include "engine/assets/asset.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class ObjectTemplate;
}

namespace Veltra {

class Achievement;
class AchievementCollection;
class AddressableActorFactory;

class AchievementPool : public Engine::AssetType<AchievementPool> {
public:
    static constexpr const char* ChunkName = "__achievements";
    static constexpr const char* ActiveCountVariable = "__activeAchievementCount";
    static constexpr const char* ActivePrefix = "__activeAchievement_";
    static constexpr const char* ActiveDay = "__activeDay";

    // Templates whose roots carry an Achievement.
    std::vector<Engine::Weak<Engine::ObjectTemplate>> achievements;
    Engine::Weak<AchievementCollection> activeAchievements;
    bool choosePreSet = false;
    Engine::Weak<Engine::ObjectTemplate> preSetAchievement;
    // The restore compares the saved day with tomorrow instead of today.
    bool TestNextDay = false;

    // A new achievement from `achievementTemplate`, activated with the pool's factory; none, with
    // an error, when the template makes no Achievement.
    Achievement* ActivateAchievement(Engine::ObjectTemplate* achievementTemplate, bool updateLastActiveTime);
    // Deactivates it and destroys its object at the end of the frame; it stays listed until then.
    void DeactivateAchievement(Achievement* achievement);
    // The first template whose achievement has `id`.
    Engine::ObjectTemplate* FindAchivement(const std::string& id);

    // Deactivates the active ones, then with `loadActiveAchievements` restores the set saved
    // today in the active slot; returns how many it activated.
    int Initialize(AddressableActorFactory* actorFactory, bool loadActiveAchievements);
    // Draws `count` distinct templates; with `deactivateOldAchievements` the active ones are
    // reset and let go first. Stops, with an error, once every template was tried.
    void ActivateRandomAchievements(int count, bool deactivateOldAchievements);
    void ActivatePreSetAchievement(bool deactivateOldAchievements);
    void Save();

private:
    // The id of a template's achievement, read once from a copy that never becomes active.
    std::string TemplateID(Engine::ObjectTemplate* achievementTemplate);
    std::vector<Achievement*> Active() const;

    Engine::Weak<AddressableActorFactory> _actorFactory;
    std::unordered_map<const Engine::ObjectTemplate*, std::string> _templateIds;
};

} // namespace Veltra
