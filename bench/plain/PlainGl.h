#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

// The few OpenGL ES steps every plain program takes, written as a hand-made program writes
// them (no engine code): a program from two sources with attributes 0, 1, ... bound to the
// names given, and a clamped, linearly filtered RGBA texture.
GLuint linkPlainProgram(const char* vertexSource, const char* fragmentSource, const char* const* attributes,
                        int attributeCount);   // 0 when it does not link
GLuint uploadPlainTexture(int width, int height, const uint8_t* rgba);
