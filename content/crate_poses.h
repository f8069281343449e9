#pragma once

namespace Engine {
class GameObject;
}
namespace Veltra {
class Base2DActor;
}

namespace Farmyard::Content {

// The places and tilts a piece of fruit takes in the fruit crate, each kept by one piece only.
void GiveCratePoses(Engine::GameObject& fruit);
// Makes `crate` give what it holds one of its poses ("crate" among its tags).
void PackByPoses(Veltra::Base2DActor* crate);

} // namespace Farmyard::Content
