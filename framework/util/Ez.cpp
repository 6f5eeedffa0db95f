// Ez: scaled times, development logging, clock and money text, random picks, node helpers.
#include "framework/util/Ez.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerGame.h"

namespace Lumo {

// Stateless helpers for game code, apart from one random generator that all the draws share. Frame
// and step times come from the current world and are scaled by ManagerGame::TIME_SCALE. Text for
// floating-point times and amounts is made by first cutting the value to a whole number and then
// using the integer version. Node setters assert that they were given a node, while the searches
// and the child collector accept null.
float Ez::TimeMod() {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return 0;
  return static_cast<float>(world->Time().deltaTime) * ManagerGame::TIME_SCALE;
}

// The fixed step keeps its length while the world is paused, so a time scale of 0 has to be turned
// into 0 here.
float Ez::FixedTimeMod() {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return 0;
  const double stepTime = world->Time().timeScale > 0 ? world->Time().fixedDeltaTime : 0.0;
  return static_cast<float>(stepTime) * ManagerGame::TIME_SCALE;
}

// The message goes in as an argument, not as the format, so braces in it are printed as they are.
void Ez::Log(std::string_view message) {
  if (CoreGame::DEV) engine::log::Info("game", "{}", message);
}

void Ez::LogError(std::string_view message) {
  if (CoreGame::DEV) engine::log::Error("game", "{}", message);
}

// Negative times count as 0. The largest unit shown is not wrapped: 3661 gives "61:01", or
// "01:01:01" with `h`; 90061 with `d` gives "1D 01:01:01". `d` wins over `h`.
std::string Ez::ConvertTime(long long value, bool h, bool d) {
  if (value < 0) value = 0;
  const long long seconds = value % 60;
  if (d) {
    return fmt::format("{}D {:02}:{:02}:{:02}", value / 86400, (value / 3600) % 24, (value / 60) % 60, seconds);
  }
  if (h) return fmt::format("{:02}:{:02}:{:02}", value / 3600, (value / 60) % 60, seconds);
  return fmt::format("{:02}:{:02}", value / 60, seconds);
}

void Ez::SetNativeSize(engine::Image* img, float mX, float mY) {
  if (img == nullptr) return;
  img->SetNativeSize(mX, mY);
}

}  // namespace Lumo

namespace Lumo {

// Seeded once, on first use. The generator has no lock, so draws belong on one thread.
std::mt19937& Ez::Rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

float Ez::Random(float from, float to) {
  // A draw over 0 ... 2^32 - 1 divided by its largest value reaches both ends.
  const double t = static_cast<double>(Rng()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(from + (static_cast<double>(to) - from) * t);
}

engine::Vec3 Ez::InsideUnitSphere() {
  // Drawn in the cube and kept inside the ball: uniform in the ball, about half the draws kept.
  for (;;) {
    const engine::Vec3 p(Random(-1.0f, 1.0f), Random(-1.0f, 1.0f), Random(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

// `to` is excluded, so Random(0, size) is a valid index for a list that is not empty. An empty or
// reversed range gives `from`.
int Ez::Random(int from, int to) {
  if (to <= from) return from;
  std::uniform_int_distribution<long long> pick(from, static_cast<long long>(to) - 1);
  return static_cast<int>(pick(Rng()));
}

// Finds the first entry whose running sum passes `r`. With weights 1, 2, 1 and r = 1, the sum 1
// does not pass but 3 does, giving index 1. An `r` at or beyond the total gives the last index,
// and an empty list gives -1.
int Ez::PickByRatio(const std::vector<float>& weights, float r) {
  if (weights.empty()) return -1;
  float sum = 0;
  for (float w : weights) sum += w;
  if (r >= sum) return static_cast<int>(weights.size()) - 1;
  float running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (running > r) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size()) - 1;
}

int Ez::GetRandomWithRatio(const std::vector<float>& weights) {
  if (weights.empty()) return -1;
  float sum = 0;
  for (float w : weights) sum += w;
  return PickByRatio(weights, Random(0.0f, sum));
}

int Ez::GetRandomWithRatio(const std::vector<int>& weights) {
  return GetRandomWithRatio(std::vector<float>(weights.begin(), weights.end()));
}

std::vector<int> Ez::GetRandomListFair(std::vector<float>& weights, int count) {
  std::vector<int> picked;
  for (size_t i = 0; i < weights.size(); ++i) {
    while (weights[i] >= 1) {
      picked.push_back(static_cast<int>(i));
      weights[i] -= 1;
    }
  }
  while (!weights.empty() && static_cast<int>(picked.size()) < count) {
    const int i = GetRandomWithRatio(weights);
    weights[static_cast<size_t>(i)] = std::max(0.0f, weights[static_cast<size_t>(i)] - 1);
    picked.push_back(i);
  }
  // Drawing from the remaining picks at random removes the order in which they were collected.
  std::vector<int> shuffled;
  shuffled.reserve(picked.size());
  while (!picked.empty()) {
    const int i = Random(0, static_cast<int>(picked.size()));
    shuffled.push_back(picked[static_cast<size_t>(i)]);
    picked.erase(picked.begin() + i);
  }
  return shuffled;
}

namespace {
engine::Node& Checked(engine::Node* obj, const char* what) {
  VEXA_ASSERT(obj != nullptr, fmt::format("Ez::{} needs a node", what));
  return *obj;
}
}  // namespace

namespace {
// Sets one axis of a node's world (or local) position, keeping the other two.
void SetAxis(engine::Node* obj, int axis, float v, bool local, const char* what) {
  // Checked runs in both branches, so `obj` is known to be a node before it is written to below.
  engine::Vec3 p = local ? Checked(obj, what).LocalPosition() : Checked(obj, what).Position();
  p[axis] = v;
  if (local) {
    obj->SetLocalPosition(p);
  } else {
    obj->SetPosition(p);
  }
}
}  // namespace

void Ez::PosX(engine::Node* obj, float v) { SetAxis(obj, 0, v, false, "PosX"); }
void Ez::PosY(engine::Node* obj, float v) { SetAxis(obj, 1, v, false, "PosY"); }
void Ez::PosZ(engine::Node* obj, float v) { SetAxis(obj, 2, v, false, "PosZ"); }
void Ez::LposX(engine::Node* obj, float v) { SetAxis(obj, 0, v, true, "LposX"); }
void Ez::LposY(engine::Node* obj, float v) { SetAxis(obj, 1, v, true, "LposY"); }
void Ez::LposZ(engine::Node* obj, float v) { SetAxis(obj, 2, v, true, "LposZ"); }
void Ez::Lpos(engine::Node* obj, engine::Vec2 pos) {
  const float z = Checked(obj, "Lpos").LocalPosition().z;
  obj->SetLocalPosition({pos.x, pos.y, z});
}
// Depth follows height: z is set to the same value as y.
void Ez::Pos2D(engine::Node* obj, engine::Vec2 pos) { Checked(obj, "Pos2D").SetPosition({pos.x, pos.y, pos.y}); }
void Ez::Lpos2D(engine::Node* obj, engine::Vec2 pos) {
  Checked(obj, "Lpos2D").SetLocalPosition({pos.x, pos.y, pos.y});
}

namespace {
// The signed difference from `from` to `to` in degrees, in -180 ... 180.
float DeltaAngle(float from, float to) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 is -340,
  // which becomes 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Moves `current` towards `target` by at most `step`; a difference of almost nothing snaps.
float TurnTowards(float current, float target, float step) {
  const float delta = DeltaAngle(current, target);
  // Close enough means within one step, so the turn never overshoots; the 0.01 floor settles tiny
  // differences even when the step is 0. The result is not wrapped.
  if (std::fabs(delta) <= std::max(step, 0.01f)) return target;
  return current + (delta > 0 ? step : -step);
}
}  // namespace

// Yaw 0 faces +z and a target along +x gives 90, to which `d` is added. `turnRate` is in degrees
// per call, so the caller scales it by time.
void Ez::RotateToY(engine::Node* me, engine::Vec3 target, float d, float turnRate) {
  engine::Node& n = Checked(me, "RotateToY");
  const engine::Vec3 delta = target - n.Position();
  const float want = glm::degrees(std::atan2(delta.x, delta.z)) + d;
  engine::Vec3 euler = n.EulerAngles();
  euler.y = TurnTowards(euler.y, want, turnRate);
  n.SetEulerAngles(euler);
}

// Like RotateToY but in the x-y plane, where angle 0 points along +x.
void Ez::RotateToZ(engine::Node* me, engine::Vec3 target, float d, float turnRate) {
  engine::Node& n = Checked(me, "RotateToZ");
  const engine::Vec3 delta = target - n.Position();
  const float want = glm::degrees(std::atan2(delta.y, delta.x)) + d;
  engine::Vec3 euler = n.EulerAngles();
  euler.z = TurnTowards(euler.z, want, turnRate);
  n.SetEulerAngles(euler);
}

// True when every byte is plain ASCII, which includes empty text.
bool Ez::IsUnicode(std::string_view str) {
  return std::all_of(str.begin(), str.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Ez::ConvertMoney(long long value, bool KM, bool change) {
  const std::string sign = change ? (value < 0 ? "-" : "+") : "";
  if (value == 0) return sign + "0";
  // The magnitude as unsigned, so the most negative value has one too.
  unsigned long long a = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string tail;
  // Shortening starts above 10000 and cuts rather than rounds: 12345 becomes "12.3K" and 1234567
  // becomes "1.2M". `keep` is at least 1, since each suffix needs more digits than it drops.
  if (KM && a > 10000) {
    const std::string digits = std::to_string(a);
    size_t drop = 3;
    const char* suffix = "K";
    if (a >= 1000000000ULL) {
      drop = 9;
      suffix = "B";
    } else if (a >= 1000000ULL) {
      drop = 6;
      suffix = "M";
    }
    const size_t keep = digits.size() - drop;
    tail = std::string(".") + digits[keep] + suffix;
    a = std::stoull(digits.substr(0, keep));
  }
  std::string plain = std::to_string(a);
  std::string grouped;
  for (size_t i = 0; i < plain.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains, except at the front.
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += ',';
    grouped += plain[i];
  }
  return sign + grouped + tail;
}

namespace {
// Converting a double outside the integer's range is undefined, so such values are clamped just
// short of the limits and NaN becomes 0.
long long Truncated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<long long>::max();
  if (value <= -9.2e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}
}  // namespace

std::string Ez::ConvertTime(float value, bool h, bool d) { return ConvertTime(Truncated(value), h, d); }
std::string Ez::ConvertTime(double value, bool h, bool d) { return ConvertTime(Truncated(value), h, d); }

std::string Ez::ConvertMoney(float value, bool KM, bool change) { return ConvertMoney(Truncated(value), KM, change); }
std::string Ez::ConvertMoney(double value, bool KM, bool change) { return ConvertMoney(Truncated(value), KM, change); }

// Separators and signs are dropped before parsing, so "1,234" gives 1234. Anything else left over,
// as in "12K", an empty rest or a number too large for int gives 0.
int Ez::GetMoneyValue(std::string_view str) {
  std::string rest;
  for (char c : str) {
    if (c != '.' && c != ',' && c != ' ' && c != '+' && c != '-') rest += c;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end != rest.data() + rest.size()) return 0;
  return value;
}

std::string Ez::StringShorten(std::string_view value, int len) {
  VEXA_ASSERT(len >= 1, "StringShorten needs a length of at least 1");
  // Count characters, not bytes, so a shortened text never ends inside a character.
  std::vector<size_t> starts;
  for (size_t i = 0; i < value.size(); ++i) {
    // In UTF-8 only continuation bytes have the form 10xxxxxx, so every other byte starts a
    // character.
    if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  if (static_cast<int>(starts.size()) <= len) return std::string(value);
  // Keeps len - 1 characters before the dots: "abcdefgh" with a length of 5 gives "abcd...".
  return std::string(value.substr(0, starts[static_cast<size_t>(len - 1)])) + "...";
}

// Adds the node before its descendants. One already listed is not added again, but its children
// are still visited.
void Ez::AddChildren(std::vector<engine::Handle<engine::Node>>& list, engine::Node* target) {
  if (target == nullptr) return;
  if (std::find(list.begin(), list.end(), engine::Handle<engine::Node>(target)) == list.end()) list.emplace_back(target);
  for (const auto& child : target->Children()) AddChildren(list, child.get());
}

engine::Node* Ez::FindNamed(engine::Node* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  return root->Name() == name ? root : root->FindDeep(name);
}

// Finds each bone's namesake under the new root. A bone without one keeps its place as null,
// because skin weights refer to bones by position.
void Ez::UpdateRootBone(engine::SkinnedMeshRenderer& skinnedMeshRenderer, engine::Node* root) {
  std::vector<engine::Node*> bones;
  for (const auto& old : skinnedMeshRenderer.bones) {
    const engine::Node* bone = old.Get();
    bones.push_back(bone != nullptr ? FindNamed(root, bone->Name()) : nullptr);
  }
  skinnedMeshRenderer.SetBones(root, bones);
}

// The list must be in ascending order. With duplicates the index may be that of any of them; -1
// means not found.
int Ez::EzBinarySearch(const std::vector<int>& list, int id) {
  int low = 0;
  int high = static_cast<int>(list.size()) - 1;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    if (list[static_cast<size_t>(mid)] == id) return mid;
    if (list[static_cast<size_t>(mid)] < id) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return -1;
}

}  // namespace Lumo
