// Paints the interface's icons and tutorial pictures as PNG files: the jump, fly-up, fly-down
// and jetpack buttons' icons, a round button face to tint, the tutorial's page arrows, its pointing hand, the two grab hands
// and its two pages.
//
//   vexa_icongen <output folder>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

using namespace icongen;

namespace {

const Rgba kWhite = Hex("#FFFFFF");
const Rgba kFlame = Hex("#FF9A2E");
const Rgba kFlameCore = Hex("#FFE066");
const Rgba kMarker = Hex("#FFD23F");

/// An arrow pointing up from its tip: a head `head` wide and two thirds of that tall, then a
/// shaft to `bottom`.
Shape ArrowUp(P tip, float head, float shaftWidth, float bottom) {
  const float tall = head * 2 / 3;
  return Union({Polygon({tip, {tip.x + head / 2, tip.y + tall}, {tip.x - head / 2, tip.y + tall}}),
                RoundBox({tip.x - shaftWidth / 2, tip.y + tall - 2}, {tip.x + shaftWidth / 2, bottom}, shaftWidth / 4)});
}

/// The same arrow pointing down.
Shape ArrowDown(P tip, float head, float shaftWidth, float top) {
  const float tall = head * 2 / 3;
  return Union({Polygon({tip, {tip.x + head / 2, tip.y - tall}, {tip.x - head / 2, tip.y - tall}}),
                RoundBox({tip.x - shaftWidth / 2, top}, {tip.x + shaftWidth / 2, tip.y - tall + 2}, shaftWidth / 4)});
}

/// A jet flame below `top`, `width` wide and `height` long: a drop pointing down.
void Flame(Raster& r, P top, float width, float height) {
  const Shape outer = Union({Circle({top.x, top.y + width / 2}, width / 2),
                             Polygon({{top.x - width / 2, top.y + width / 2}, {top.x + width / 2, top.y + width / 2},
                                      {top.x, top.y + height}})});
  r.Fill(Grow(outer, 2), Hex("#141820A0"));
  r.Fill(outer, kFlame);
  r.Fill(Placed(outer, 0.55f, {top.x * 0.45f, top.y * 0.45f + 2}), kFlameCore);
}

/// An open glove seen from its back in a 160-pixel box: palm, four fingers and the thumb on the
/// left (a right hand); mirrored it is a left hand.
Shape Glove() {
  return Union({RoundBox({46, 70}, {116, 136}, 20), Capsule({56, 82}, {52, 30}, 10), Capsule({74, 78}, {74, 18}, 10),
                Capsule({92, 78}, {96, 22}, 10), Capsule({108, 84}, {116, 40}, 9), Capsule({54, 118}, {22, 86}, 11),
                RoundBox({52, 128}, {110, 150}, 8)});
}

/// A lightning bolt, for the right hand's charge.
Shape Bolt(P at, float size) {
  const float s = size / 40;
  return Polygon({{at.x + 4 * s, at.y}, {at.x + 22 * s, at.y}, {at.x + 14 * s, at.y + 16 * s}, {at.x + 26 * s, at.y + 16 * s},
                  {at.x + 2 * s, at.y + 42 * s}, {at.x + 9 * s, at.y + 22 * s}, {at.x - 2 * s, at.y + 22 * s}});
}

/// A pointing glove, the index finger up, in a 96-pixel box.
Shape PointingHand() {
  return Union({RoundBox({28, 44}, {74, 88}, 14), Capsule({40, 52}, {40, 10}, 8.5f), Capsule({52, 50}, {54, 42}, 7),
                Capsule({64, 52}, {66, 45}, 7), Capsule({31, 70}, {16, 56}, 7.5f)});
}

/// A crate with planks, the hand's usual target.
void Crate(Raster& r, P min, P max) {
  const Shape box = RoundBox(min, max, 6);
  r.FillOutlined(box, Hex("#B07A3A"), 4);
  const float inset = 10;
  r.Fill(Ring(RoundBox({min.x + inset, min.y + inset}, {max.x - inset, max.y - inset}, 3), 5), Hex("#7A4F22"));
  r.Fill(Capsule({min.x + inset, min.y + inset}, {max.x - inset, max.y - inset}, 3), Hex("#7A4F22"));
}

struct Icon {
  const char* file;
  int width;
  int height;
  std::function<void(Raster&)> paint;
};

const std::vector<Icon>& Icons() {
  static const std::vector<Icon> icons = {
      {"jump.png", 112, 112,
       [](Raster& r) {
         r.FillOutlined(ArrowUp({56, 10}, 58, 22, 76), kWhite);
         r.FillOutlined(RoundBox({18, 86}, {94, 98}, 6), kWhite);
       }},
      {"fly_up.png", 112, 112,
       [](Raster& r) {
         Flame(r, {40, 70}, 18, 36);
         Flame(r, {72, 70}, 18, 36);
         r.FillOutlined(ArrowUp({56, 6}, 56, 20, 74), kWhite);
       }},
      {"fly_down.png", 84, 84,
       [](Raster& r) {
         r.FillOutlined(RoundBox({16, 8}, {68, 16}, 4), kWhite);
         r.FillOutlined(ArrowDown({42, 78}, 44, 16, 24), kWhite);
       }},
      {"jetpack.png", 84, 84,
       [](Raster& r) {
         Flame(r, {27, 54}, 14, 26);
         Flame(r, {57, 54}, 14, 26);
         r.FillOutlined(Union({RoundBox({14, 10}, {40, 58}, 10), RoundBox({44, 10}, {70, 58}, 10),
                               RoundBox({34, 22}, {50, 44}, 4)}),
                        kWhite);
         r.Fill(RoundBox({20, 18}, {34, 24}, 3), Hex("#E08A1E"));
         r.Fill(RoundBox({50, 18}, {64, 24}, 3), Hex("#E08A1E"));
       }},
      {"round.png", 128, 128, [](Raster& r) { r.Fill(Circle({64, 64}, 62), kWhite); }},
      {"arrow_left.png", 64, 64, [](Raster& r) { r.FillOutlined(Stroke({{40, 12}, {20, 32}, {40, 52}}, 6), kWhite); }},
      {"arrow_right.png", 64, 64, [](Raster& r) { r.FillOutlined(Stroke({{24, 12}, {44, 32}, {24, 52}}, 6), kWhite); }},
      {"hand_point.png", 96, 96, [](Raster& r) { r.FillOutlined(PointingHand(), kWhite, 5); }},
      {"hand_left.png", 160, 160,
       [](Raster& r) { r.FillOutlined(Placed(Glove(), 1, {0, 0}, true, 80), Hex("#C8CDD5"), 5); }},
      {"hand_right.png", 160, 160,
       [](Raster& r) {
         r.FillOutlined(Glove(), Hex("#4FA8FF"), 5);
         r.FillOutlined(Bolt({72, 86}, 40), kMarker, 3);
       }},
      {"tut_aim.png", 320, 180,
       [](Raster& r) {
         r.Fill(RoundBox({10, 158}, {310, 166}, 4), Hex("#5E6670"));
         Crate(r, {118, 70}, {202, 154});
         r.FillOutlined(Placed(Glove(), 0.3f, {136, 82}), kWhite, 3);
         // The aim marker around it, with its four ticks.
         r.FillOutlined(Ring(Circle({160, 100}, 62), 7), kMarker, 3);
         for (const auto& [a, b] : std::vector<std::pair<P, P>>{
                  {{160, 26}, {160, 46}}, {{160, 154}, {160, 174}}, {{86, 100}, {106, 100}}, {{214, 100}, {234, 100}}}) {
           r.FillOutlined(Capsule(a, b, 3.5f), kMarker, 3);
         }
       }},
      {"tut_grab.png", 320, 180,
       [](Raster& r) {
         r.Fill(RoundBox({10, 158}, {310, 166}, 4), Hex("#5E6670"));
         Crate(r, {206, 78}, {286, 156});
         // The cable from the glove to the crate, and the pull back towards the player.
         r.FillOutlined(Capsule({96, 104}, {206, 112}, 3), Hex("#9AA3AE"), 3);
         r.FillOutlined(Placed(Glove(), 0.6f, {20, 58}), Hex("#4FA8FF"), 4);
         r.FillOutlined(Union({Polygon({{120, 40}, {146, 24}, {146, 56}}), RoundBox({140, 33}, {196, 47}, 4)}), kMarker, 3);
       }},
  };
  return icons;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vexa_icongen <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const Icon& icon : Icons()) {
    Raster r(icon.width, icon.height);
    icon.paint(r);
    const std::string path = (out / icon.file).string();
    if (!r.WritePng(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s (%dx%d)\n", path.c_str(), icon.width, icon.height);
  }
  return 0;
}
