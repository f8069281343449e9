#include "engine/render/gl.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/material.h"

#include <algorithm>

namespace Engine {

namespace {

struct GLState final : RuntimeService {
    std::vector<std::string> shaders{std::string(GL::kBuiltinColoredShader)};
    std::vector<Matrix4x4> matrices{Matrix4x4::Identity()};
    bool wireframe = false;
    bool passSet = false;
    std::string shader;
    int pass = 0;
    Engine::Color color = Engine::Color::White();
    Vector2 uv;
    bool open = false;
    GLBatch current;
    std::vector<GLBatch> batches;
    std::int64_t batchesFrame = -1;
};

GLState& State() { return Runtime::Service<GLState>(); }

bool KnownMode(int mode) {
    return mode == GL::kLines || mode == GL::kTriangles || mode == GL::kTriangleStrip || mode == GL::kQuads;
}

} // namespace

bool GL::ShaderExists(std::string_view name) {
    const auto& shaders = State().shaders;
    return std::find(shaders.begin(), shaders.end(), name) != shaders.end();
}

void GL::RegisterShader(std::string_view name) {
    if (name.empty() || ShaderExists(name)) return;
    State().shaders.emplace_back(name);
}

bool GL::SetPass(const Material& material, int pass) {
    if (pass < 0 || !ShaderExists(material.ShaderName())) {
        Debug::LogError("[GL] no pass " + std::to_string(pass) + " of shader \"" + material.ShaderName() + "\"");
        return false;
    }
    GLState& state = State();
    state.passSet = true;
    state.shader = material.ShaderName();
    state.pass = pass;
    return true;
}

void GL::PushMatrix() {
    auto& matrices = State().matrices;
    matrices.push_back(matrices.back());
}

void GL::PopMatrix() {
    auto& matrices = State().matrices;
    if (matrices.size() <= 1) {
        Debug::LogError("[GL] PopMatrix without a pushed matrix");
        return;
    }
    matrices.pop_back();
}

void GL::MultMatrix(const Matrix4x4& matrix) {
    Matrix4x4& top = State().matrices.back();
    top = top * matrix;
}

const Matrix4x4& GL::ModelMatrix() { return State().matrices.back(); }
int GL::MatrixDepth() { return static_cast<int>(State().matrices.size()) - 1; }
bool GL::Wireframe() { return State().wireframe; }
void GL::SetWireframe(bool wireframe) { State().wireframe = wireframe; }
bool GL::InPrimitive() { return State().open; }

void GL::Begin(int mode) {
    GLState& state = State();
    if (state.open || !state.passSet || !KnownMode(mode)) {
        Debug::LogError("[GL] cannot begin primitive " + std::to_string(mode) +
                        (state.open ? " inside another" : !state.passSet ? " without a pass" : ""));
        return;
    }
    state.open = true;
    state.current = GLBatch{mode, state.matrices.back(), state.wireframe, state.shader, state.pass, {}};
}

// Drops the batches of an earlier frame.
static std::vector<GLBatch>& CurrentBatches(GLState& state) {
    const std::int64_t frame = Time::FrameCount();
    if (state.batchesFrame != frame) {
        state.batches.clear();
        state.batchesFrame = frame;
    }
    return state.batches;
}

void GL::End() {
    GLState& state = State();
    if (!state.open) return;
    state.open = false;
    CurrentBatches(state).push_back(std::move(state.current));
    state.current = {};
}

void GL::Color(const Engine::Color& color) { State().color = color; }

void GL::TexCoord(const Vector2& uv) { State().uv = uv; }

void GL::Vertex(const Vector3& position) {
    GLState& state = State();
    if (state.open) state.current.vertices.push_back({position, state.color, state.uv});
}

const std::vector<GLBatch>& GL::Batches() { return CurrentBatches(State()); }

} // namespace Engine
