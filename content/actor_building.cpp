#include "content/actor_building.h"

#include "actors/drag/hoistel_constants.h"
#include "engine/assets/resources.h"

namespace Farmyard::Content {

using namespace Engine;
using namespace Veltra;

Studio::Brackwell::Hoistel::Data::HoistelConfig* DragConfig() {
    return Resources::Load<Studio::Brackwell::Hoistel::Data::HoistelConfig>(
        Studio::Brackwell::Hoistel::Data::Constants::Hold2dConfigName);
}

Tags::TagContainer* TagsOf(const std::string& name, const std::vector<std::string>& paths) {
    std::vector<Tags::Tag*> tags;
    for (const std::string& path : paths) tags.push_back(Tags::Tag::CreateTag(path));
    return Assets::Create<Tags::TagContainer>(name, tags);
}

Tags::TagQuery* Accepting(const std::string& name, const std::vector<std::string>& paths) {
    auto* query = Assets::Create<Tags::TagQuery>(name);
    query->queryTags = TagsOf(name + "Tags", paths);
    query->tagComparisonOperation = Tags::TagComparisonOperation::MatchOrHasParent;
    return query;
}

} // namespace Farmyard::Content
