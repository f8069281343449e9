#pragma once

#include <vector>

namespace Engine {

class Camera;
class Renderer;

struct DrawItem {
    Camera* camera;
    Renderer* renderer;
};

// What is drawn, in order: the cameras by depth (then creation), and for each camera every
// enabled renderer on an active object it sees, by sorting layer, sorting order, distance
// along the camera's view (farther first) and creation. Sorting groups sort as one unit.
struct DrawList {
    // For the cameras of `display` that draw to it (not into a texture). Fills `items`, reusing its storage.
    static void Build(std::vector<DrawItem>& items, int display = 0);
    static void ForCamera(const Camera& camera, std::vector<Renderer*>& renderers);
};

} // namespace Engine
