/*
 * Keeps one list of OpenGL functions and expands it with different helper macros, so that
 * declarations, definitions and loading cannot drift apart. Here the list becomes extern pointers;
 * GlFunctions.cpp expands it once more to define them as null and again to look each one up.
 * Window::Create calls LoadFunctions right after making its context, and the pointers can be
 * called only once that has succeeded. Adding an OpenGL function to the engine therefore takes one
 * new entry in the list.
 */
#pragma once

// The OpenGL entry points the renderer uses, loaded at run time through the platform's
// GetProcAddress (no loader library). Only functions of the OpenGL ES 3.0 subset are listed, so
// the same renderer runs on desktop GL 3.3 core and on phones. Engine-internal: game code never
// includes this header.

#include <string>

#include <GL/glcorearb.h>

// X is the name of a macro that takes a pointer type and a function name without its "gl" prefix.
// The name must match OpenGL's spelling exactly, because the loader builds the lookup string from
// it: Clear becomes "glClear". The type must belong to the same function, since the loader's
// reinterpret_cast would hide a mismatch from the compiler. Every entry is required: if the lookup
// of one returns null, LoadFunctions fails and no window is created. Entries carry no separators,
// so the helper macro supplies its own semicolons.
#define QUIVER_GL_FUNCTIONS(X)                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                            \
    X(PFNGLGETERRORPROC, GetError)                                              \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                        \
    X(PFNGLVIEWPORTPROC, Viewport)                                              \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                          \
    X(PFNGLCLEARPROC, Clear)                                                    \
    X(PFNGLENABLEPROC, Enable)                                                  \
    X(PFNGLDISABLEPROC, Disable)                                                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                            \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                            \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                            \
    X(PFNGLCULLFACEPROC, CullFace)                                              \
    X(PFNGLFRONTFACEPROC, FrontFace)                                            \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                    \
    X(PFNGLFINISHPROC, Finish)                                                  \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                          \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                        \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                          \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                    \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                          \
    X(PFNGLBUFFERDATAPROC, BufferData)                                          \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                    \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                          \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                        \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                        \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                  \
    X(PFNGLCREATESHADERPROC, CreateShader)                                      \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                      \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                    \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                        \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                              \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                      \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                    \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                      \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                          \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                        \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                      \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                            \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                    \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                          \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                          \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                            \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                            \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                            \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                          \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                          \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                              \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                      \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                    \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                          \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                        \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                        \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                  \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                        \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                          \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                    \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                  \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                          \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                      \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                  \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                        \
    X(PFNGLREADBUFFERPROC, ReadBuffer)

namespace engine::gl {

// The entry for Clear turns into "extern PFNGLCLEARPROC Clear;", a pointer shared by all files
// that include this header. A // comment placed inside the list above would swallow the entries
// after it, because the backslashes join the lines before comments are removed.
#define QUIVER_GL_DECLARE(type, name) extern type name;
// From here on gl::Clear(mask) reads like an ordinary function call, but it goes through a pointer
// that is null until loading.
QUIVER_GL_FUNCTIONS(QUIVER_GL_DECLARE)
#undef QUIVER_GL_DECLARE

using ProcLoader = void* (*)(const char* name);

// Loads every function above with the current context's loader; false, naming the first missing
// function in `error`, when the driver lacks one. Call with a context current.
bool LoadFunctions(ProcLoader loader, std::string& error);
// True only after a LoadFunctions call has found the whole list; it turns false again when another
// load starts and stays so if that one fails. It tells how the last load ended, not whether a
// context is current on the calling thread.
bool FunctionsLoaded();

}  // namespace engine::gl
