// The memory floor: the peak resident memory of a plain program that draws one sprite (a
// 100 x 60 picture, blended, for five frames) into a hidden 1024 x 768 OpenGL ES window with
// SDL2 and nothing else. It is what the driver, SDL and the C++ runtime cost before any game;
// the game's own share is its peak over this one. The picture's sides are not powers of two,
// like every picture of the game: the software driver compiles a shader of its own for such
// textures, a cost of the driver and not of the game.
//
// Figure: memory_floor_rss_mb.

#include "PlainGl.h"
#include "PlainGlWindow.h"

#include <GLES2/gl2.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

const char* kVertexShader = "attribute vec2 p; varying vec2 t;"
                            "void main(){ t = p * 0.5 + 0.5; gl_Position = vec4(p * vec2(0.1, 0.08), 0.0, 1.0); }";
const char* kFragmentShader = "precision mediump float; uniform sampler2D s; varying vec2 t;"
                              "void main(){ gl_FragColor = texture2D(s, t); }";

}  // namespace

int main() {
    PlainGlWindow window;
    if (!window.open(1024, 768)) return 1;
    const char* const attributes[] = {"p"};
    const GLuint program = linkPlainProgram(kVertexShader, kFragmentShader, attributes, 1);
    if (!program) {
        std::fprintf(stderr, "memory floor: the shaders do not link\n");
        return 1;
    }
    const std::vector<unsigned char> picture(100 * 60 * 4, 200);
    uploadPlainTexture(100, 60, picture.data());
    const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glUseProgram(program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int frame = 0; frame < 5; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        window.present();
    }
    if (glGetError() != GL_NO_ERROR) {
        std::fprintf(stderr, "memory floor: the sprite was not drawn\n");
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("figure memory_floor_rss_mb %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);  // kB on Linux
    return 0;
}
