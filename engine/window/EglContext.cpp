// EGL surfaceless context creation and the GL function loader.
#include "engine/window/EglContext.h"

#include <GL/glew.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

namespace engine {

// Builds a desktop GL context on an EGL display with no window, then resolves the GL entry points
// through GLEW. Create stores the display and the context as soon as each is usable, so the
// destructor can release whatever a failed attempt left behind. LoadGlFunctions works on whichever
// context is current, so the SDL window path uses it too. The destructor unbinds before
// destroying, because EGL postpones the destruction of a current context.
EglContext::~EglContext() {
  if (display == nullptr) return;
  auto dpy = static_cast<EGLDisplay>(display);
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context != nullptr) eglDestroyContext(dpy, static_cast<EGLContext>(context));
  eglTerminate(dpy);
}

bool EglContext::Create(std::string& error) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL has no eglGetPlatformDisplayEXT (is Mesa's libEGL installed?)";
    return false;
  }
  EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) {
    error = "no surfaceless EGL display (Mesa's EGL_MESA_platform_surfaceless is missing)";
    return false;
  }
  EGLint major = 0;
  EGLint minor = 0;
  if (eglInitialize(dpy, &major, &minor) == EGL_FALSE) {
    error = fmt::format("eglInitialize failed (0x{:x})", eglGetError());
    return false;
  }
  display = dpy;
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed with no match, so the count is tested as well as the result.
  if (eglChooseConfig(dpy, configAttribs, &config, 1, &count) == EGL_FALSE || count == 0) {
    // Surfaceless displays may offer configs without pbuffer support; any GL config will do.
    const EGLint anyGl[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    if (eglChooseConfig(dpy, anyGl, &config, 1, &count) == EGL_FALSE || count == 0) {
      error = "no EGL config for desktop OpenGL";
      return false;
    }
  }
  // The bound API starts out as OpenGL ES and decides what eglCreateContext makes, so this has to
  // come first.
  if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
    error = "EGL cannot bind desktop OpenGL";
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    error = fmt::format("eglCreateContext for GL 3.3 core failed (0x{:x})", eglGetError());
    return false;
  }
  context = ctx;
  // Without a surface there is no default framebuffer to draw into; rendering needs a framebuffer
  // object.
  if (eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx) == EGL_FALSE) {
    error = fmt::format("eglMakeCurrent without a surface failed (0x{:x})", eglGetError());
    return false;
  }
  return LoadGlFunctions(error);
}

bool LoadGlFunctions(std::string& error) {
  // Makes GLEW look up entry points even when the driver's extension string does not list them.
  glewExperimental = GL_TRUE;
  GLenum result = glewInit();
  if (result != GLEW_OK && result != 4 /* GLEW_ERROR_NO_GLX_DISPLAY: loaded all the same */) {
    error = fmt::format("GL loader failed: {}", reinterpret_cast<const char*>(glewGetErrorString(result)));
    return false;
  }
  // glewInit can leave a GL error behind in a core context; draining it keeps later checks from
  // blaming their own calls.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (glGenVertexArrays == nullptr || glCreateShader == nullptr) {
    error = "the GL context lacks GL 3.3 functions";
    return false;
  }
  return true;
}

}  // namespace engine
