// The OpenGL entry points the window uses. Only what OpenGL ES 3.0 also has is called, so the
// renderer carries over to phones and WebGL2; desktop Linux exports these from libGL.
// May touch: nothing.
#pragma once

#ifdef __EMSCRIPTEN__
// The browser's WebGL2 is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
