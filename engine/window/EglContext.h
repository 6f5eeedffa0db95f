// A GL 3.3 core context made current with no surface at all (EGL surfaceless), for headless
// drawing and screenshots.
#pragma once

#include <string>

namespace engine {

class EglContext {
 public:
  EglContext() = default;
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  /// Creates the context and makes it current; false with `error` set when it cannot.
  bool Create(std::string& error);

 private:
  void* display = nullptr;
  void* context = nullptr;
};

/// Loads the GL functions for the current context. Debian's GLEW reports "no GLX display"
/// (4) under EGL although the functions are loaded; that counts as success.
bool LoadGlFunctions(std::string& error);

}  // namespace engine
