/*
 * Computes the play area as plain data, static boxes and actor spawn points, and turns that data
 * into live objects in two ways. Both builders go through MakeArea, so the same layout and actor
 * count give them identical positions, shapes and order. An actor's place in the spawn list is
 * also its index in the bodies vector and its index for HopsAt, which ties the hop timing to the
 * same actor on both sides. In the engine build each actor also carries a component that hops by
 * its own frame count.
 */
#include "bench/hopping_bodies_scene.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

constexpr int kPlatforms = 6;
constexpr float kActorSpacing = 1.0f; // on a platform: the trigger circles of neighbours overlap
constexpr float kPileSpacing = 0.6f;
constexpr float kHalfActor = 0.25f;
constexpr float kTriggerRadius = 0.6f;
constexpr float kFriction = 0.4f; // the engine's default material
constexpr float kAngularDrag = 0.05f;
constexpr int kHopPeriod = 120;

// Centre and half extents. The engine's SetSize takes full extents, so that builder doubles them.
struct StaticBox {
    float x, y, halfWidth, halfHeight;
};
struct ActorSpawn {
    float x, y;
    bool circle;
};
struct Area {
    std::vector<StaticBox> statics;
    std::vector<ActorSpawn> actors;
};

// Six platforms in two rows of three, each holding a sixth of the actors side by side.
Area Platforms(int actors) {
    Area area;
    // Rounds up so that a remainder still gets a slot: 1000 actors give 1005 / 6 = 167 per
    // platform and a half width of 84.5.
    const int perPlatform = (actors + kPlatforms - 1) / kPlatforms;
    const float halfWidth = 0.5f * static_cast<float>(perPlatform) * kActorSpacing + 1.0f;
    for (int p = 0; p < kPlatforms; ++p)
        area.statics.push_back({static_cast<float>(p % 3) * (2.0f * halfWidth + 4.0f),
                                static_cast<float>(p / 3) * 8.0f, halfWidth, 0.5f});
    // Actors are dealt round the platforms in turn: actor 13 goes to platform 1, slot 2. Slots
    // begin 1.5 in from the left edge, and an actor's underside starts 0.005 above the surface,
    // clear of the platform. As six is even, i % 2 follows the platform number too: platforms 1, 3
    // and 5 hold circles, the others boxes.
    for (int i = 0; i < actors; ++i) {
        const StaticBox& platform = area.statics[static_cast<std::size_t>(i % kPlatforms)];
        const float slot = static_cast<float>(i / kPlatforms);
        area.actors.push_back({platform.x - platform.halfWidth + 1.5f + slot * kActorSpacing,
                               platform.y + platform.halfHeight + kHalfActor + 0.005f, i % 2 == 1});
    }
    return area;
}

// A bin with a floor and two walls, the actors dropped into it in offset rows.
Area Pile(int actors) {
    Area area;
    // The bin widens with the square root of the count, with at least 10 columns: 300 actors give
    // 22 columns, 14 rows, a halfInner of 6.9 and walls 10.4 high.
    const int columns = std::max(10, static_cast<int>(std::sqrt(static_cast<float>(actors)) * 1.3f));
    const int rows = (actors + columns - 1) / columns;
    const float halfInner = 0.5f * (static_cast<float>(columns) + 1.0f) * kPileSpacing;
    const float wallHeight = static_cast<float>(rows) * kPileSpacing + 2.0f;
    area.statics.push_back({0.0f, -0.5f, halfInner + 1.0f, 0.5f});
    // Centred at half their height, the walls stand on y = 0, level with the top of the floor.
    area.statics.push_back({-halfInner - 0.5f, 0.5f * wallHeight, 0.5f, 0.5f * wallHeight});
    area.statics.push_back({halfInner + 0.5f, 0.5f * wallHeight, 0.5f, 0.5f * wallHeight});
    for (int i = 0; i < actors; ++i) {
        const int column = i % columns, row = i / columns;
        // Odd rows move right by 0.3, and the 0.15 taken off below centres the two kinds of row
        // together: with 22 columns the outermost centres are at -6.45 and 6.45.
        const float shift = row % 2 == 0 ? 0.0f : 0.5f * kPileSpacing;
        // With an even column count (i + row) % 2 gives a checkerboard of shapes; with an odd one,
        // such as 41 for 1000 actors, it depends on the column alone.
        area.actors.push_back({-halfInner + kPileSpacing + static_cast<float>(column) * kPileSpacing + shift -
                                   0.25f * kPileSpacing,
                               1.0f + static_cast<float>(row) * kPileSpacing, (i + row) % 2 == 1});
    }
    return area;
}

Area MakeArea(PlayAreaLayout layout, int actors) {
    return layout == PlayAreaLayout::Pile ? Pile(actors) : Platforms(actors);
}

// The actor's own behaviour: a hop now and then from its frame hook.
class Hopper final : public Engine::Component {
public:
    Hopper(int index, Engine::Rigidbody2D* body) : _index(index), _body(body) {}

protected:
    void OnUpdate() override {
        // The post-increment makes the first call frame 0, just as the benchmarks' step loops
        // start at tick 0.
        if (HopsAt(_index, _frame++)) _body->AddForce({0.0f, kHopImpulse}, Engine::ForceMode2D::Impulse);
    }

private:
    int _index;
    Engine::Rigidbody2D* _body;
    std::int64_t _frame = 0;
};

// From its corners, as the engine builds a box, so that Box2D numbers its sides the same way.
void SetBox(b2PolygonShape& shape, float x, float y, float halfWidth, float halfHeight) {
    const b2Vec2 corners[4] = {{x - halfWidth, y - halfHeight},
                               {x + halfWidth, y - halfHeight},
                               {x + halfWidth, y + halfHeight},
                               {x - halfWidth, y + halfHeight}};
    shape.Set(corners, 4);
}

} // namespace

// The factor 7 shares no divisor with 120, so any 120 consecutive indices hop on 120 different
// ticks. Index 0 hops at ticks 0 and 120, index 1 at 113.
bool HopsAt(int index, std::int64_t tick) { return (tick + 7 * static_cast<std::int64_t>(index)) % kHopPeriod == 0; }

int SettleSteps(PlayAreaLayout layout) { return layout == PlayAreaLayout::Pile ? 300 : 60; }

void BuildEnginePlayArea(PlayAreaLayout layout, int actors, std::vector<Engine::Rigidbody2D*>& bodies) {
    using namespace Engine;
    const Area area = MakeArea(layout, actors);
    // Each object is set up inactive and then activated, so that Box2D sees each shape made once,
    // at its size, as in the Box2D build.
    for (const StaticBox& box : area.statics) {
        GameObject* object = GameObject::Create("platform");
        object->SetActive(false);
        object->GetTransform()->SetPosition({box.x, box.y});
        object->AddComponent<BoxCollider2D>()->SetSize({2.0f * box.halfWidth, 2.0f * box.halfHeight});
        object->SetActive(true);
    }
    bodies.clear();
    for (std::size_t i = 0; i < area.actors.size(); ++i) {
        const ActorSpawn& spawn = area.actors[i];
        GameObject* object = GameObject::Create("actor");
        object->SetActive(false);
        object->GetTransform()->SetPosition({spawn.x, spawn.y});
        auto* body = object->AddComponent<Rigidbody2D>();
        if (spawn.circle)
            object->AddComponent<CircleCollider2D>()->SetRadius(kHalfActor);
        else
            object->AddComponent<BoxCollider2D>()->SetSize({2.0f * kHalfActor, 2.0f * kHalfActor});
        // Added after the solid collider, the order in which the Box2D build creates its two
        // fixtures.
        auto* trigger = object->AddComponent<CircleCollider2D>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(kTriggerRadius);
        object->AddComponent<Hopper>(static_cast<int>(i), body);
        object->SetActive(true);
        bodies.push_back(body);
    }
}

void BuildBox2DPlayArea(b2World& world, PlayAreaLayout layout, int actors, std::vector<b2Body*>& bodies) {
    const Area area = MakeArea(layout, actors);
    // A default definition gives a static body at the origin, so this one body carries the static
    // boxes and their positions go into the shapes' corners.
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    for (const StaticBox& box : area.statics) {
        b2PolygonShape shape;
        SetBox(shape, box.x, box.y, box.halfWidth, box.halfHeight);
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f;
        def.friction = kFriction;
        ground->CreateFixture(&def);
    }
    bodies.clear();
    for (const ActorSpawn& spawn : area.actors) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(spawn.x, spawn.y);
        def.angularDamping = kAngularDrag;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kHalfActor;
        b2PolygonShape box;
        SetBox(box, 0.0f, 0.0f, kHalfActor, kHalfActor);
        b2FixtureDef solid;
        // The cast gives both branches a common type. CreateFixture clones the shape, so these
        // locals need not outlive the loop pass.
        solid.shape = spawn.circle ? static_cast<const b2Shape*>(&circle) : &box;
        solid.density = 1.0f;
        solid.friction = kFriction;
        body->CreateFixture(&solid);
        b2CircleShape around;
        around.m_radius = kTriggerRadius;
        b2FixtureDef sensor;
        sensor.shape = &around;
        // Box2D counts a sensor with density in the body's mass, so the trigger's area of about
        // 1.13 adds to a box's 0.25 and shapes the inertia below.
        sensor.density = 1.0f;
        sensor.friction = kFriction;
        sensor.isSensor = true;
        body->CreateFixture(&sensor);
        // 1 kg spread by area, as the engine's bodies are by default (and in the same arithmetic).
        b2MassData mass;
        body->GetMassData(&mass);
        // Scale the inertia while mass.mass still holds the computed mass; after the next line the
        // factor would be 1.
        mass.I *= 1.0f / mass.mass;
        mass.mass = 1.0f;
        body->SetMassData(&mass);
        bodies.push_back(body);
    }
}

} // namespace bench
