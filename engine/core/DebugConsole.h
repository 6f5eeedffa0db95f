// The in-game debug console: a log view and a few commands. This default only logs; the
// interface layer replaces it with an overlay.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class DebugConsole {
 public:
  using Command = std::function<std::string(const std::vector<std::string>& args)>;

  virtual ~DebugConsole() = default;
  /// Called once by the boot object in development builds.
  virtual void Start();
  bool IsStarted() const { return started; }
  void AddCommand(std::string name, std::string help, Command command);
  /// Runs one command line ("timescale 0.5") and returns its output, which is also logged.
  std::string Execute(const std::string& line);

 protected:
  bool started = false;

 private:
  struct Entry {
    std::string help;
    Command command;
  };
  std::map<std::string, Entry> commands;
};

}  // namespace engine
