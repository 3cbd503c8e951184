// The OpenGL entry points the window uses. Only what OpenGL ES 3.0 also has is called, so the
// renderer carries over to phones and WebGL2; desktop Linux exports these from libGL.
// May touch: nothing.
#pragma once

#ifdef __EMSCRIPTEN__
// The browser's WebGL2 is OpenGL ES 3.0.
#include <GLES3/gl3.h>
// ES 3.0 counts only "any samples"; the fragment counter that asks for the exact count runs on
// desktop GL alone, but its code is compiled here too.
#ifndef GL_SAMPLES_PASSED
#define GL_SAMPLES_PASSED 0x8914
#endif
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
