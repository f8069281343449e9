#pragma once

// Immediate-mode drawing for developer aids: a material pass, a model matrix stack, a
// wireframe switch and primitives of coloured vertices, issued inside the frame.
//
//     if (GL::SetPass(material, 0)) {
//         GL::PushMatrix();
//         GL::Begin(GL::kLines);
//         GL::Color(Color::Red());
//         GL::Vertex({0, 0, 0});
//         GL::Vertex({1, 0, 0});
//         GL::End();
//         GL::PopMatrix();
//     }
//
// What a frame issued is kept as batches through that frame; nothing of it enters the scene,
// the draw list or a screenshot.

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material;

struct GLVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

// One Begin to End: the primitive code, the model matrix and wireframe switch it began under,
// the material's shader and pass, and its vertices in order.
struct GLBatch {
    int mode = 0;
    Matrix4x4 model = Matrix4x4::Identity();
    bool wireframe = false;
    std::string shader;
    int pass = 0;
    std::vector<GLVertex> vertices;
};

struct GL {
    // Primitive codes.
    static constexpr int kLines = 1;
    static constexpr int kTriangles = 4;
    static constexpr int kTriangleStrip = 5;
    static constexpr int kQuads = 7;

    // The engine's built-in unlit vertex-coloured shader; others come from the content.
    static constexpr std::string_view kBuiltinColoredShader = "Hidden/Internal-Colored";
    // True for the built-in shader and any the content registered.
    static bool ShaderExists(std::string_view name);
    static void RegisterShader(std::string_view name);

    // Makes the material's pass current; false, with an error, when its shader is unknown or
    // the pass is negative, and then the current pass stays as it was.
    static bool SetPass(const Material& material, int pass);

    static void PushMatrix();
    // An error, and nothing changes, when only the base matrix is left.
    static void PopMatrix();
    // The current model matrix becomes current × matrix.
    static void MultMatrix(const Matrix4x4& matrix);
    static const Matrix4x4& ModelMatrix();
    // Matrices pushed and not popped.
    static int MatrixDepth();

    static bool Wireframe();
    static void SetWireframe(bool wireframe);

    // An unknown code, a Begin inside a primitive or a Begin with no pass set: an error, and
    // no primitive is open. Vertices outside a primitive are ignored.
    static void Begin(int mode);
    static void End();
    static bool InPrimitive();
    static void Color(const Engine::Color& color);
    // Applies to the vertices that follow, like the colour.
    static void TexCoord(const Vector2& uv);
    static void Vertex(const Vector3& position);

    // The batches ended during the current frame, in order.
    static const std::vector<GLBatch>& Batches();
};

} // namespace Engine
