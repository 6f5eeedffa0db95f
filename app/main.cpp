// Entry point of vexa.
#include <cstdio>
#include <exception>

#include "app/App.h"
#include "engine/core/Log.h"

// Parses the arguments, answers bad ones with the usage text on stderr and --help with the same
// text on stdout, and otherwise returns RunApp's exit code. A std::exception that escapes RunApp
// is logged and becomes kExitFailure.
int main(int argc, char** argv) {
  vexa::AppOptions options;
  const std::string error = vexa::ParseAppOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!error.empty()) {
    std::fprintf(stderr, "vexa: %s\n%s", error.c_str(), vexa::UsageText().c_str());
    return vexa::kExitBadInput;
  }
  if (options.help) {
    std::fputs(vexa::UsageText().c_str(), stdout);
    return vexa::kExitDone;
  }
  try {
    return vexa::RunApp(options);
  } catch (const std::exception& e) {
    engine::log::Error("app", "stopped by an error: {}", e.what());
    return vexa::kExitFailure;
  }
}
