// The default debug console: commands, with their output going to the log.
#include "engine/core/DebugConsole.h"

#include <sstream>

#include "engine/core/Log.h"

namespace engine {

// Runs text commands from a name-to-callback map and logs each line with its output. Starting sets
// a flag and logs once; commands can be added and run without it.
void DebugConsole::Start() {
  if (started) return;
  started = true;
  log::Info("console", "debug console started (log only)");
}

// A name already in use gets the new help and callback.
void DebugConsole::AddCommand(std::string name, std::string help, Command command) {
  commands[std::move(name)] = Entry{std::move(help), std::move(command)};
}

std::string DebugConsole::Execute(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  // A blank line returns nothing and is not logged.
  if (words.empty()) return {};
  std::string out;
  if (words[0] == "help") {
    for (const auto& [name, entry] : commands) out += name + ": " + entry.help + "\n";
    if (out.empty()) out = "no commands";
  } else if (auto it = commands.find(words[0]); it != commands.end()) {
    // The callback gets arguments only: "timescale 0.5" passes just "0.5".
    words.erase(words.begin());
    out = it->second.command(words);
  } else {
    out = "unknown command '" + words[0] + "' (try help)";
  }
  log::Info("console", "> {}\n{}", line, out);
  return out;
}

}  // namespace engine
