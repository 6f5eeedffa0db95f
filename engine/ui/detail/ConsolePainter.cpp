// The console window: ImGui's OpenGL 3 backend draws it; the console itself takes the keys, so
// ImGui needs no platform backend and works the same offscreen.
#include "engine/ui/detail/ConsolePainter.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/TextLayout.h"

namespace engine::detail {
namespace {

// Draws the console through an ImGui context that belongs to the painter. The constructor creates
// the context and starts the OpenGL backend, Draw hands ImGui the size and frame time itself and
// builds one window, and the destructor shuts both down. Each of the three makes this context
// current and afterwards puts the caller's back. If the backend did not start, Error() holds the
// reason and Draw does nothing.
ImVec4 ToImGui(const Color& c) { return ImVec4(c.r, c.g, c.b, c.a); }

struct ColourRun {
  Color colour;
  std::string text;
};

// Neighbouring characters of one colour, as UTF-8.
std::vector<ColourRun> ColourRuns(const ParsedText& parsed) {
  // Characters coloured red, red, blue give two runs, so the caller needs one ImGui call per run.
  std::vector<ColourRun> runs;
  for (const StyledChar& c : parsed.chars) {
    if (runs.empty() || runs.back().colour != c.color) runs.push_back({c.color, {}});
    AppendUtf8(runs.back().text, c.codepoint);
  }
  return runs;
}

}  // namespace

ConsolePainter::ConsolePainter() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  // A null name keeps ImGui from reading or writing its settings file.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  backend = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!backend) error = "the ImGui OpenGL backend did not start";
  ImGui::SetCurrentContext(previous);
}

ConsolePainter::~ConsolePainter() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context);
  if (backend) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context);
  // If this context was the current one, it has just been destroyed, so null is set instead of a
  // dangling pointer.
  ImGui::SetCurrentContext(previous == context ? nullptr : previous);
}

void ConsolePainter::Draw(const ConsoleOverlay& console, int width, int height, float deltaTime) {
  if (!backend || width <= 0 || height <= 0) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui expects a time step above zero, so a paused frame counts as 0.0001 s.
  io.DeltaTime = std::max(deltaTime, 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) * 0.6f, static_cast<float>(height) * 0.45f), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("Console", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
  // The negative height leaves one row free at the bottom for the input line.
  ImGui::BeginChild("lines", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()));
  for (const ConsoleOverlay::Line& line : console.Lines()) {
    Color colour(0.85f, 0.85f, 0.85f, 1);
    if (line.level == log::Level::Warn) colour = Color(1, 0.8f, 0.2f, 1);
    if (line.level == log::Level::Error) colour = Color(1, 0.35f, 0.3f, 1);
    if (line.level <= log::Level::Debug) colour = Color(0.6f, 0.6f, 0.65f, 1);
    ImGui::TextColored(ToImGui(colour), "[%s] %s:", std::string(log::LevelName(line.level)).c_str(), line.category.c_str());
    // The message's colour markup (the SDK's lines carry it) is drawn as colour, run by run.
    for (const ColourRun& run : ColourRuns(ParseMarkup(" " + line.message, true, colour, 0))) {
      ImGui::SameLine(0, 0);
      // Passing the text as an argument keeps percent signs in a message from being read as
      // formats.
      ImGui::TextColored(ToImGui(run.colour), "%s", run.text.c_str());
    }
  }
  // Runs every frame, so the newest line stays in view.
  ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
  ImGui::Text("> %s_", console.input.c_str());
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  ImGui::SetCurrentContext(previous);
}

}  // namespace engine::detail
