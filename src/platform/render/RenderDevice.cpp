#include "platform/render/RenderDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace fw {
namespace {

// The shaders are written in the common subset of GLSL 3.30 and GLSL ES 3.00; only the first lines
// differ between the two.
constexpr const char* DesktopHeader = "#version 330 core\n";
constexpr const char* EmbeddedHeader = "#version 300 es\nprecision highp float;\n";

constexpr const char* LitVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uRevealAxis;
out vec3 vNormal;
out vec4 vColor;
out float vAlong;
out vec3 vShadowCoord;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vAlong = dot(aPosition, uRevealAxis);
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The light's projection is orthographic: no division by w is needed.
    vShadowCoord = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

// The shadow map is sampled once with the hardware's depth comparison and bilinear filtering, which
// blends the four nearest texels' results: a soft edge for one lookup (more taps cost a software
// renderer a third of its frame). Faces turned away from the light get no direct light anyway, so the
// lookup is made only where diffuse > 0 (and acne on the dark side cannot show).
constexpr const char* LitFragmentSource = R"(
in vec3 vNormal;
in vec4 vColor;
in float vAlong;
in vec3 vShadowCoord;
uniform vec4 uColor;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRevealEnd;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowBias;
layout(location = 0) out vec4 fragColor;
float LightVisibility() {
    vec3 c = vShadowCoord;
    if (uShadowStrength <= 0.0 || c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0)
        return 1.0;
    float depth = c.z - uShadowBias;
    float lit = texture(uShadowMap, vec3(c.xy, depth));
    return 1.0 - uShadowStrength * (1.0 - lit);
}
void main() {
#ifdef REVEAL
    if (vAlong > uRevealEnd) discard;
#endif
    float diffuse = max(dot(normalize(vNormal), uTowardsLight), 0.0);
    if (diffuse > 0.0) diffuse *= LightVisibility();
    vec4 base = uColor * vColor;
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

constexpr const char* DepthVertexSource = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
uniform vec3 uRevealAxis;
out float vAlong;
void main() {
    vAlong = dot(aPosition, uRevealAxis);
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Only depth is written; a wire's hidden part casts no shadow.
constexpr const char* DepthFragmentSource = R"(
in float vAlong;
uniform float uRevealEnd;
void main() {
#ifdef REVEAL
    if (vAlong > uRevealEnd) discard;
#endif
}
)";

// Each program is built twice: solid, and with the wire's reveal, whose discard would keep a software
// renderer from rejecting hidden fragments before shading them (most of the ground is hidden under
// props, and the far grass under the lawn).
constexpr const char* SolidDefines = "";
constexpr const char* RevealDefines = "#define REVEAL 1\n";

constexpr const char* OverlayVertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texture rows are stored top first, so v = 0 (the image's bottom) is the last row uploaded.
constexpr const char* OverlayFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
}
)";

struct LitProgram {
    GLuint name = 0;
    GLint model, normalMatrix, viewProjection, revealAxis, color, towardsLight, lightColor, ambient, revealEnd;
    GLint lightViewProjection, shadowMap, shadowStrength, shadowBias;
};
struct DepthProgram {
    GLuint name = 0;
    GLint model, lightViewProjection, revealAxis, revealEnd;
};
struct OverlayProgram {
    GLuint name = 0;
    GLint screenSize, texture;
};

// A vertex array with its one buffer.
struct VertexArray {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei count = 0;
};

// 512 texels over the ~50 units the light's box spans: edges of about ten centimetres, softened by the
// filtering. On a software renderer the pass costs in proportion to the map's area (1024 texels took
// a third of a 60 Hz frame in the window; 512 take a tenth).
constexpr int32_t ShadowMapTexels = 512;
// In the map's 0..1 depth range (which spans about 100 units): a few centimetres, against acne on lit faces.
constexpr float ShadowDepthBias = 0.0008f;

// Plain variables, never destroyed: a texture that outlives the device's state at exit still reads them.
bool attached = false;
uint64_t epoch = 0;  // counts the contexts attached so far

struct Device {
    LitProgram lit[2];      // solid, revealed
    DepthProgram depth[2];
    OverlayProgram overlay;
    std::unordered_map<const Mesh*, VertexArray> meshes;
    VertexArray litBatch, overlayBatch;
    GLuint white = 0;
    GLuint shadowMap = 0;          // depth texture
    GLuint shadowFramebuffer = 0;
    bool shadowsWork = false;      // the framebuffer is complete in this context
    GLint screenFramebuffer = 0;   // bound again after the shadow pass
};

Device& device() {
    static Device d;
    return d;
}

GLuint Compile(GLenum stage, const char* defines, const char* source) {
    const char* header = epoxy_is_desktop_gl() ? DesktopHeader : EmbeddedHeader;
    const char* parts[] = {header, defines, source};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("Renderer: a {} shader does not compile: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertexSource, const char* fragmentSource, const char* defines = SolidDefines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, defines, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines, fragmentSource);
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Renderer: a program does not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// One float attribute of `components` at `offset` in a vertex of `stride` bytes.
void Attribute(GLuint location, GLint components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

VertexArray MakeLitArray() {
    VertexArray a;
    glGenVertexArrays(1, &a.vao);
    glGenBuffers(1, &a.vbo);
    glBindVertexArray(a.vao);
    glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
    using V = RenderDevice::LitVertex;
    Attribute(0, 3, sizeof(V), offsetof(V, position));
    Attribute(1, 3, sizeof(V), offsetof(V, normal));
    Attribute(2, 4, sizeof(V), offsetof(V, color));
    return a;
}

VertexArray MakeMeshArray(const Mesh& mesh) {
    VertexArray a;
    glGenVertexArrays(1, &a.vao);
    glGenBuffers(1, &a.vbo);
    glBindVertexArray(a.vao);
    glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    // Meshes carry no colour: the attribute reads a constant white and the material's colour applies.
    glDisableVertexAttribArray(2);
    a.count = GLsizei(mesh.vertices.size());
    return a;
}

VertexArray MakeOverlayArray() {
    VertexArray a;
    glGenVertexArrays(1, &a.vao);
    glGenBuffers(1, &a.vbo);
    glBindVertexArray(a.vao);
    glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
    Attribute(0, 2, sizeof(Vertex2D), offsetof(Vertex2D, position));
    Attribute(1, 2, sizeof(Vertex2D), offsetof(Vertex2D, uv));
    Attribute(2, 4, sizeof(Vertex2D), offsetof(Vertex2D, color));
    return a;
}

void DeleteArray(VertexArray& a) {
    glDeleteBuffers(1, &a.vbo);
    glDeleteVertexArrays(1, &a.vao);
    a = VertexArray{};
}

GLuint UploadTexture(int32_t width, int32_t height, const uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// The depth texture and its framebuffer; false (logged) when this context cannot render into it.
bool MakeShadowMap(Device& d) {
    glGenTextures(1, &d.shadowMap);
    glBindTexture(GL_TEXTURE_2D, d.shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapTexels, ShadowMapTexels, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &d.shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowMap, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) Log::Error("Renderer: this GL context cannot draw a shadow map; drawing without shadows");
    return complete;
}

template <class V>
void Stream(VertexArray& array, std::span<const V> vertices) {
    glBindVertexArray(array.vao);
    glBindBuffer(GL_ARRAY_BUFFER, array.vbo);
    // A fresh store each time, so the driver need not wait for the previous draw from this buffer.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
}


void FindUniforms(LitProgram& lit) {
    lit.model = glGetUniformLocation(lit.name, "uModel");
    lit.normalMatrix = glGetUniformLocation(lit.name, "uNormalMatrix");
    lit.viewProjection = glGetUniformLocation(lit.name, "uViewProjection");
    lit.revealAxis = glGetUniformLocation(lit.name, "uRevealAxis");
    lit.color = glGetUniformLocation(lit.name, "uColor");
    lit.towardsLight = glGetUniformLocation(lit.name, "uTowardsLight");
    lit.lightColor = glGetUniformLocation(lit.name, "uLightColor");
    lit.ambient = glGetUniformLocation(lit.name, "uAmbient");
    lit.revealEnd = glGetUniformLocation(lit.name, "uRevealEnd");
    lit.lightViewProjection = glGetUniformLocation(lit.name, "uLightViewProjection");
    lit.shadowMap = glGetUniformLocation(lit.name, "uShadowMap");
    lit.shadowStrength = glGetUniformLocation(lit.name, "uShadowStrength");
    lit.shadowBias = glGetUniformLocation(lit.name, "uShadowBias");
}

void FindUniforms(DepthProgram& depth) {
    depth.model = glGetUniformLocation(depth.name, "uModel");
    depth.lightViewProjection = glGetUniformLocation(depth.name, "uLightViewProjection");
    depth.revealAxis = glGetUniformLocation(depth.name, "uRevealAxis");
    depth.revealEnd = glGetUniformLocation(depth.name, "uRevealEnd");
}

void DeletePrograms(Device& d) {
    for (int i = 0; i < 2; ++i) {
        glDeleteProgram(d.lit[i].name);
        glDeleteProgram(d.depth[i].name);
        d.lit[i].name = d.depth[i].name = 0;
    }
    glDeleteProgram(d.overlay.name);
    d.overlay.name = 0;
}

// The end of a draw's reveal along its axis; past everything when it is fully shown.
float RevealEnd(const RenderDevice::MeshDraw& draw) {
    return draw.reveal >= 1.0f ? 3.0e38f : draw.revealStart + draw.reveal * draw.revealLength;
}

}  // namespace

bool RenderDevice::Attach() {
    Device& d = device();
    const char* defines[2] = {SolidDefines, RevealDefines};
    bool built = true;
    for (int i = 0; i < 2; ++i) {
        d.lit[i].name = Link(LitVertexSource, LitFragmentSource, defines[i]);
        d.depth[i].name = Link(DepthVertexSource, DepthFragmentSource, defines[i]);
        built = built && d.lit[i].name && d.depth[i].name;
    }
    d.overlay.name = Link(OverlayVertexSource, OverlayFragmentSource);
    if (!built || !d.overlay.name) {
        DeletePrograms(d);
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        FindUniforms(d.lit[i]);
        FindUniforms(d.depth[i]);
    }
    d.overlay.screenSize = glGetUniformLocation(d.overlay.name, "uScreenSize");
    d.overlay.texture = glGetUniformLocation(d.overlay.name, "uTexture");

    d.litBatch = MakeLitArray();
    d.overlayBatch = MakeOverlayArray();
    const uint8_t white[4] = {255, 255, 255, 255};
    d.white = UploadTexture(1, 1, white);
    d.shadowsWork = MakeShadowMap(d);
    glBindVertexArray(0);
    ++epoch;
    attached = true;
    return true;
}

void RenderDevice::Detach() {
    if (!attached) return;
    Device& d = device();
    for (auto& [mesh, array] : d.meshes) DeleteArray(array);
    d.meshes.clear();
    DeleteArray(d.litBatch);
    DeleteArray(d.overlayBatch);
    glDeleteTextures(1, &d.white);
    glDeleteFramebuffers(1, &d.shadowFramebuffer);
    glDeleteTextures(1, &d.shadowMap);
    DeletePrograms(d);
    d.white = d.shadowMap = d.shadowFramebuffer = 0;
    d.shadowsWork = false;
    attached = false;
}

bool RenderDevice::IsAttached() { return attached; }

int32_t RenderDevice::ShadowMapSize() { return ShadowMapTexels; }

void RenderDevice::BeginShadowPass(const glm::mat4& lightViewProjection) {
    Device& d = device();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &d.screenFramebuffer);
    if (!d.shadowsWork) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFramebuffer);
    glViewport(0, 0, ShadowMapTexels, ShadowMapTexels);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces: thin props (a plank, a flange) have no back to cast with. The slope-scaled offset
    // keeps lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    for (const DepthProgram& depth : d.depth) {
        glUseProgram(depth.name);
        glUniformMatrix4fv(depth.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    }
}

void RenderDevice::DrawShadowCaster(const MeshDraw& draw) {
    Device& d = device();
    if (!d.shadowsWork) return;
    auto at = d.meshes.find(draw.mesh);
    if (at == d.meshes.end()) at = d.meshes.emplace(draw.mesh, MakeMeshArray(*draw.mesh)).first;
    const DepthProgram& depth = d.depth[draw.reveal < 1.0f ? 1 : 0];
    glUseProgram(depth.name);
    glUniformMatrix4fv(depth.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniform3fv(depth.revealAxis, 1, glm::value_ptr(draw.revealAxis));
    glUniform1f(depth.revealEnd, RevealEnd(draw));
    glBindVertexArray(at->second.vao);
    glDrawArrays(GL_TRIANGLES, 0, at->second.count);
}

void RenderDevice::EndShadowPass() {
    Device& d = device();
    if (!d.shadowsWork) return;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(d.screenFramebuffer));
}

void RenderDevice::BeginFrame(int32_t width, int32_t height, const glm::vec4& clearColor) {
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderDevice::BeginScene(const glm::mat4& viewProjection, const Lighting& lighting) {
    Device& d = device();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The view flips the world's z, which mirrors the screen: faces wound anticlockwise seen from
    // outside in the left-handed world reach GL clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (const LitProgram& lit : d.lit) {
        glUseProgram(lit.name);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(lit.towardsLight, 1, glm::value_ptr(lighting.towardsLight));
        glUniform3fv(lit.lightColor, 1, glm::value_ptr(lighting.lightColor));
        glUniform3fv(lit.ambient, 1, glm::value_ptr(lighting.ambient));
        glUniformMatrix4fv(lit.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lighting.lightViewProjection));
        glUniform1f(lit.shadowStrength, d.shadowsWork ? lighting.shadowStrength : 0.0f);
        glUniform1f(lit.shadowBias, ShadowDepthBias);
        // The map sits on unit 1 for the whole 3D pass; the overlay uses unit 0.
        glUniform1i(lit.shadowMap, 1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadowMap);
    glActiveTexture(GL_TEXTURE0);
}

void RenderDevice::DrawMesh(const MeshDraw& draw) {
    Device& d = device();
    auto at = d.meshes.find(draw.mesh);
    if (at == d.meshes.end()) at = d.meshes.emplace(draw.mesh, MakeMeshArray(*draw.mesh)).first;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    const LitProgram& lit = d.lit[draw.reveal < 1.0f ? 1 : 0];
    glUseProgram(lit.name);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(lit.color, 1, glm::value_ptr(draw.color));
    glUniform3fv(lit.revealAxis, 1, glm::value_ptr(draw.revealAxis));
    glUniform1f(lit.revealEnd, RevealEnd(draw));
    glBindVertexArray(at->second.vao);
    glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, at->second.count);
}

void RenderDevice::DrawLitTriangles(std::span<const LitVertex> vertices) {
    if (vertices.empty()) return;
    Device& d = device();
    const glm::mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    const glm::vec4 white(1.0f);
    const LitProgram& lit = d.lit[0];
    glUseProgram(lit.name);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity3));
    glUniform4fv(lit.color, 1, glm::value_ptr(white));
    Stream(d.litBatch, vertices);
}

void RenderDevice::BeginOverlay(int32_t width, int32_t height) {
    Device& d = device();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by alpha; the screen's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(d.overlay.name);
    glUniform2f(d.overlay.screenSize, float(width), float(height));
    glUniform1i(d.overlay.texture, 0);
    glActiveTexture(GL_TEXTURE0);
}

void RenderDevice::Draw2D(std::span<const Vertex2D> vertices, const Texture* texture) {
    if (vertices.empty()) return;
    Device& d = device();
    GLuint name = d.white;
    if (texture) {
        if (texture->_contextEpoch != epoch || !texture->_glName) {
            texture->_glName = UploadTexture(texture->width(), texture->height(), texture->pixels().data());
            texture->_contextEpoch = epoch;
        }
        name = texture->_glName;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    Stream(d.overlayBatch, vertices);
}

void RenderDevice::EndFrame() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

ScreenImage RenderDevice::ReadScreen(int32_t width, int32_t height) {
    ScreenImage image;
    if (!attached) return image;
    image.width = width;
    image.height = height;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    const size_t row = size_t(width) * 4;
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, image.rgba.data() + size_t(y) * row);
    return image;
}

void RenderDevice::ReleaseTexture(const Texture& texture) {
    // A texture of an earlier context went with that context.
    if (attached && texture._glName && texture._contextEpoch == epoch) glDeleteTextures(1, &texture._glName);
    texture._glName = 0;
}

}  // namespace fw
