/*
 * Generates the built-in shapes in code and uploads them as static GL meshes for instanced
 * drawing. Shape functions collect vertices and triangles in a MeshData; the round ones go through
 * Lathe, which sweeps a profile of rings around y. Build uploads the tessellations that kShapes
 * lists and links the lighter ones to the fine mesh, and Find hands out that mesh by name. Upload
 * leaves the instance pointers unset, so Bind has to run before a draw.
 */
#include "desktop/MeshLibrary.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace coachline {

namespace {

constexpr float kPi = 3.14159265358979f;
// Model matrix columns, colour, uv rect, params: one vec4 each.
constexpr GLuint kFirstInstanceAttribute = 3;
// 112 bytes / 16 = 7 attributes, at locations 3 to 9; the struct must stay made of whole vec4s
// without padding.
constexpr GLuint kInstanceAttributes = sizeof(MeshInstance) / sizeof(glm::vec4);

struct Vertex {
    cl::Vec3 position;
    cl::Vec3 normal;
    glm::vec2 uv;
};

// Collects triangles and turns each one to face along its normals, so every shape comes
// out with the same outward winding whatever order it was generated in.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;

    // Indices are 16-bit, so one shape can hold at most 65536 vertices before they wrap.
    std::uint16_t Add(cl::Vec3 p, cl::Vec3 n, glm::vec2 uv) {
        vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint16_t>(vertices.size() - 1);
    }
    // Compares the geometric normal with the sum of the corner normals. For (0,0,0), (1,0,0),
    // (0,0,1) with normals up, the cross product is (0,-1,0), the dot is negative, and b and c
    // swap.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const Vertex& va = vertices[a];
        const Vertex& vb = vertices[b];
        const Vertex& vc = vertices[c];
        const cl::Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        const cl::Vec3 outward = va.normal + vb.normal + vc.normal;
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Four vertices per face, 24 in all, because a corner shared between faces would need three
// normals at once.
MeshData Cube() {
    MeshData m;
    const cl::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const cl::Vec3& n : normals) {
        // Two axes across the face.
        const cl::Vec3 u = std::abs(n.y) > 0.5f ? cl::Vec3(1, 0, 0) : glm::normalize(glm::cross(cl::Vec3(0, 1, 0), n));
        const cl::Vec3 v = glm::cross(n, u);
        std::uint16_t q[4];
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            // For the +z face u is +x and v is +y, so corner (1, -1) lands at (0.5, -0.5, 0.5)
            // with uv (1, 0).
            const cl::Vec3 p = 0.5f * n + 0.5f * corners[i].x * u + 0.5f * corners[i].y * v;
            q[i] = m.Add(p, n, corners[i] * 0.5f + 0.5f);
        }
        m.Quad(q[0], q[1], q[2], q[3]);
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells;
            const float v = static_cast<float>(z) / kCells;
            m.Add({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v});
        }
    const auto at = [](int x, int z) { return static_cast<std::uint16_t>(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) m.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return m;
}

MeshData Quad() {
    MeshData m;
    const cl::Vec3 n{0, 0, -1};
    // C++ may run these Add calls in any order; each index still belongs to its own corner, so the
    // shape is the same.
    m.Quad(m.Add({-0.5f, -0.5f, 0}, n, {0, 0}), m.Add({0.5f, -0.5f, 0}, n, {1, 0}), m.Add({0.5f, 0.5f, 0}, n, {1, 1}),
           m.Add({-0.5f, 0.5f, 0}, n, {0, 1}));
    return m;
}

// A lathe: rings of (radius, height, normal in the radial plane) swept around y.
struct Ring {
    float radius;
    float y;
    glm::vec2 normal;  // (radial, vertical)
    float v;
};

// Appends to `m`, so a shape can add caps to it. Each ring has slices + 1 vertices: the last
// repeats the first position with u = 1 instead of 0, or the texture would run backwards across
// the last slice.
void Lathe(MeshData& m, const std::vector<Ring>& rings, int slices) {
    const std::uint16_t base = static_cast<std::uint16_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= slices; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / slices;
            const cl::Vec3 dir{std::sin(a), 0.0f, std::cos(a)};
            const cl::Vec3 p = dir * r.radius + cl::Vec3(0, r.y, 0);
            const cl::Vec3 n = dir * r.normal.x + cl::Vec3(0, r.normal.y, 0);
            m.Add(p, n, {static_cast<float>(s) / slices, r.v});
        }
    const int stride = slices + 1;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        if (rings[i].radius <= 0.0f && rings[i + 1].radius <= 0.0f) continue;
        for (int s = 0; s < slices; ++s) {
            const auto at = [&](std::size_t ring, int slice) {
                return static_cast<std::uint16_t>(base + ring * stride + slice);
            };
            const std::uint16_t a = at(i, s), b = at(i, s + 1), c = at(i + 1, s + 1), d = at(i + 1, s);
            // At a pole the ring shrinks to a point and half of the quad would be empty, so one
            // triangle does. The test is `<=` because the sine of a float pi falls just below
            // zero.
            if (rings[i].radius <= 0.0f)
                m.Triangle(a, c, d);
            else if (rings[i + 1].radius <= 0.0f)
                m.Triangle(a, b, c);
            else
                m.Quad(a, b, c, d);
        }
    }
}

// Caps get vertices of their own, as the wall's at the same edge have sideways normals. `facing`
// is 1 or -1 and, through the normal, also settles the winding in Triangle.
void Disc(MeshData& m, float y, float radius, float facing, int slices) {
    const cl::Vec3 n{0, facing, 0};
    const std::uint16_t centre = m.Add({0, y, 0}, n, {0.5f, 0.5f});
    std::uint16_t prev = 0;
    for (int s = 0; s <= slices; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / slices;
        const std::uint16_t cur = m.Add({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                                        {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        if (s > 0) m.Triangle(centre, prev, cur);
        prev = cur;
    }
}

MeshData Cylinder(int slices) {
    MeshData m;
    Lathe(m, {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}}, slices);
    Disc(m, 1.0f, 0.5f, 1.0f, slices);
    Disc(m, -1.0f, 0.5f, -1.0f, slices);
    return m;
}

// Rings of a sphere of `radius` from the bottom pole to the top, split at the equator by
// `stretch` (half the capsule's straight part).
std::vector<Ring> SphereRings(float radius, float stretch, int stacks) {
    std::vector<Ring> rings;
    const float total = 2.0f * stretch + 2.0f * radius;
    const auto add = [&](float phi, float offset) {
        const float y = -std::cos(phi) * radius + offset;
        rings.push_back({std::sin(phi) * radius, y, {std::sin(phi), -std::cos(phi)}, (y + total * 0.5f) / total});
    };
    // `stacks` must be even for both halves to reach the equator, which is added twice. A
    // capsule's two equators, at y -0.5 and 0.5 with v 0.25 and 0.75, bound its straight wall; a
    // sphere's coincide and the band between them has no area.
    for (int i = 0; i <= stacks / 2; ++i) add(kPi * static_cast<float>(i) / stacks, -stretch);
    for (int i = stacks / 2; i <= stacks; ++i) add(kPi * static_cast<float>(i) / stacks, stretch);
    return rings;
}

MeshData Sphere(int stacks, int slices) {
    MeshData m;
    Lathe(m, SphereRings(0.5f, 0.0f, stacks), slices);
    return m;
}

MeshData Capsule(int stacks, int slices) {
    MeshData m;
    Lathe(m, SphereRings(0.5f, 0.5f, stacks), slices);
    return m;
}

// Fine, middling and coarse tessellations of each shape; flat shapes have one. Triangles cost
// a software rasteriser's calling thread, so a shape gets only as many as its size on screen shows.
struct Shape {
    MeshData (*fine)();
    MeshData (*medium)();
    MeshData (*coarse)();
};

// In the order of cl::kBuiltinMeshes.
constexpr Shape kShapes[] = {
    {Cube, nullptr, nullptr},
    {Plane, nullptr, nullptr},
    {Quad, nullptr, nullptr},
    {[] { return Cylinder(40); }, [] { return Cylinder(20); }, [] { return Cylinder(12); }},
    {[] { return Sphere(20, 32); }, [] { return Sphere(12, 20); }, [] { return Sphere(6, 10); }},
    {[] { return Capsule(20, 32); }, [] { return Capsule(12, 20); }, [] { return Capsule(6, 10); }},
};

GpuMesh Upload(const MeshData& data) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Only the enabling and the once-per-instance step are fixed here; the pointers depend on the
    // instance buffer and come from Bind.
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(data.indices.size());
    cl::Vec3 extent{0.0f};
    // Measured from the origin, which suits shapes centred there: a cylinder gives (0.5, 1, 0.5).
    for (const Vertex& v : data.vertices) extent = glm::max(extent, glm::abs(v.position));
    g.halfExtent = extent;
    return g;
}

}  // namespace

MeshLibrary::~MeshLibrary() {
    if (!names_.live()) return;  // gone with their context
    for (auto* set : {&meshes_, &medium_, &coarse_})
        for (GpuMesh& g : *set) {
            // Flat shapes leave their medium and coarse slots at zero, as does a library never
            // built.
            if (!g.vao) continue;
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
}

void MeshLibrary::Build() {
    static_assert(std::size(kShapes) == cl::kBuiltinMeshes.size());
    for (std::size_t i = 0; i < cl::kBuiltinMeshes.size(); ++i) {
        // Slots already built are skipped, so a second call changes nothing. The fine mesh is
        // assigned before its links are set because the assignment overwrites them; they point
        // into this object's own arrays and hold only while it lives.
        if (meshes_[i].vao) continue;
        meshes_[i] = Upload(kShapes[i].fine());
        if (kShapes[i].coarse) {
            coarse_[i] = Upload(kShapes[i].coarse());
            meshes_[i].coarse = &coarse_[i];
        }
        if (kShapes[i].medium) {
            medium_[i] = Upload(kShapes[i].medium());
            meshes_[i].medium = &medium_[i];
        }
    }
}

// The pointers are stored in the mesh's vertex array and last until its next Bind, so each change
// of buffer or `first` needs a call. With `first` = 10 the base is 10 * 112 = 1120 bytes, and
// location 4 starts at 1136. The vertex array stays bound for the draw.
void MeshLibrary::Bind(const GpuMesh& mesh, GLuint instances, std::size_t first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
}

// Names must match exactly. A known name also gives null until Build has run; the pointer lasts as
// long as the library.
const GpuMesh* MeshLibrary::Find(std::string_view name) const {
    for (std::size_t i = 0; i < cl::kBuiltinMeshes.size(); ++i)
        if (cl::kBuiltinMeshes[i] == name) return meshes_[i].vao ? &meshes_[i] : nullptr;
    return nullptr;
}

}  // namespace coachline
