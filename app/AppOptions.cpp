// Command-line parsing for vexa.
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

#include "game/meta/OpenPanel.h"

namespace vexa {
namespace {

// Turns the argument list into an AppOptions in one left-to-right pass, then checks which options
// may go together. Numbers go through two small parsers that accept a text only if the whole of it
// is a number, and each option then applies its own range. The first problem ends the parse with
// its message, and an empty string means success. Fields are written as their options are met, so
// after an error the options before it are already in place.
bool ParseCount(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// stod stops at the first character it can't use, so the count of characters read is compared with
// the length: "5s" reads 1 of 2 and fails. Zero passes here; the caller decides whether it is
// allowed.
bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out) && out >= 0;
  } catch (const std::exception&) {
    // stod throws both for text with no number in it and for a value outside double's range;
    // either becomes a plain refusal.
    return false;
  }
}

}  // namespace

std::string UsageText() {
  return "usage: vexa [options]\n"
         "  --help             show this text\n"
         "  --headless         run without a window or sound\n"
         "  --frames N         stop after N frames\n"
         "  --seconds S        stop after S seconds (of game time when headless)\n"
         "  --seed N           seed every random source of the game (a headless run then plays the same each time)\n"
         "  --scene NAME|FILE  first scene: a name under content/scenes/ or a scene file (default Boot)\n"
         "  --data-dir DIR     keep the player's data in DIR (default: the XDG data folder)\n"
         "  --screenshot FILE  write a PNG of frame 30 (or the last frame of --frames or --seconds) to FILE\n"
         "  --autoplay [FILE]  play a route file, or the level from the stored checkpoint to the last one\n"
         "  --shots DIR        with --autoplay or --replay: write DIR/cp-N.png as each checkpoint is reached\n"
         "  --record FILE      record the session (input, seeds, frame times) to FILE for --replay\n"
         "  --replay FILE      play a recorded session back, to the same checkpoints at the same frames\n"
         "  --open-panel NAME  open a menu once the game is up: pause, wardrobe, blindbox or rate\n"
         "  --size WxH         window size, or the offscreen image's size when headless (default 1280x720)\n";
}

std::string ParseAppOptions(const std::vector<std::string>& args, AppOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    // A reference to this element, not to position i, so the messages below still name the option
    // after its value has been consumed.
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves i past it, so the loop doesn't read it
    // as an option. False means the list has ended.
    auto value = [&](std::string& v) -> bool {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames") {
      uint64_t n = 0;
      if (!value(v) || !ParseCount(v, n) || n == 0) return "--frames needs a whole number above 0";
      out.frames = n;
    } else if (a == "--seed") {
      uint64_t n = 0;
      // The range is checked while n is still 64 bits wide; after the cast 4294967296 would have
      // become 0.
      if (!value(v) || !ParseCount(v, n) || n > UINT32_MAX) return "--seed needs a whole number from 0 to 4294967295";
      out.seed = static_cast<uint32_t>(n);
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseSeconds(v, s) || s <= 0) return "--seconds needs a finite number of seconds above 0";
      out.seconds = s;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return "--scene needs a scene name or file";
      out.scene = v;
    } else if (a == "--size") {
      uint64_t w = 0;
      uint64_t h = 0;
      size_t x = std::string::npos;
      if (value(v)) x = v.find('x');
      // "1280x720" splits at index 4 into 1280 and 720. With "1280x720x2" the second part is
      // "720x2", which ParseCount refuses.
      if (x == std::string::npos || !ParseCount(v.substr(0, x), w) || !ParseCount(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192) {
        return "--size needs WIDTHxHEIGHT, each 16 to 8192";
      }
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "--screenshot needs a file name";
      out.screenshot = v;
    } else if (a == "--autoplay") {
      // The file is optional: a following word that is not an option is it.
      out.autoplay = true;
      // Only a leading "--" marks an option here, so "-h" after --autoplay is taken as the route
      // file.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) out.autoplayFile = args[++i];
    } else if (a == "--shots" || a == "--record" || a == "--replay") {
      if (!value(v) || v.empty()) return a + (a == "--shots" ? " needs a folder" : " needs a file name");
      (a == "--shots" ? out.shots : a == "--record" ? out.record : out.replay) = v;
    } else if (a == "--open-panel") {
      if (!value(v) || !Lumo::IsPanelName(v)) return "--open-panel needs one of " + Lumo::PanelNames();
      out.openPanel = v;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      out.dataDir = v;
    } else {
      return "unknown option '" + a + "'";
    }
  }
  // These checks wait until the loop is over because the options may come in any order.
  if (!out.replay.empty() && (out.autoplay || !out.record.empty())) return "--replay plays a recording alone: no --autoplay or --record with it";
  // The scene is compared with its default, so an explicit "--scene Boot" passes, while --seed is
  // refused whatever its number, 0 included.
  if (!out.replay.empty() && (out.scene != "Boot" || out.seed)) return "--replay starts where the recording did: no --scene or --seed with it";
  if (!out.shots.empty() && !out.autoplay && out.replay.empty()) return "--shots needs --autoplay or --replay";
  return {};
}

}  // namespace vexa
