#include "engine/render/material.h"

namespace Engine {

Material::Material(std::string_view shaderName) : _shaderName(shaderName) {}

} // namespace Engine
