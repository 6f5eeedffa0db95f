// The framework's static toolbox: scaled frame times, development logging, clock text, random
// and weighted picks, position and rotation helpers, money and text formatting, pooled clones,
// node lists and binary search.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
class Image;
class SkinnedMeshRenderer;
}

namespace Lumo {

class Ez {
 public:
  /// Engine frame time (scaled; 0 at time scale 0) times the framework's TIME_SCALE.
  static float TimeMod();
  /// Engine fixed-step time times TIME_SCALE.
  static float FixedTimeMod();
  /// Logs only while CoreGame::DEV is set.
  static void Log(std::string_view message);
  static void LogError(std::string_view message);

  /// Clock text of `value` seconds (negative counts as 0): "MM:SS", "HH:MM:SS" with `h`,
  /// "dD HH:MM:SS" with `d` (which wins). Totals of two digits or more are written in full.
  static std::string ConvertTime(long long value, bool h = false, bool d = false);
  static std::string ConvertTime(int value, bool h = false, bool d = false) {
    return ConvertTime(static_cast<long long>(value), h, d);
  }
  /// Truncated first; NaN counts as 0 and values beyond the 64-bit range as its ends.
  static std::string ConvertTime(float value, bool h = false, bool d = false);
  static std::string ConvertTime(double value, bool h = false, bool d = false);

  // Random numbers, from one generator of the main thread.
  /// The generator every pick below draws from; SeedRandom makes a run repeatable.
  static std::mt19937& Rng();
  static void SeedRandom(uint32_t seed) { Rng().seed(seed); }
  /// Uniform in from ... to, both ends included.
  static float Random(float from, float to);
  /// Uniform from `from` up to but excluding `to`; `from` when the range is empty.
  static int Random(int from, int to);
  /// A point uniformly inside the sphere of radius 1 around the origin (its surface included).
  static engine::Vec3 InsideUnitSphere();
  /// `value` times a uniform float in from ... to; the integer form truncates the product.
  static float Randomize(float value, float from, float to) { return value * Random(from, to); }
  static int Randomize(int value, float from, float to) {
    return static_cast<int>(static_cast<float>(value) * Random(from, to));
  }
  /// A uniformly chosen element; the default value for an absent or empty collection.
  template <class T>
  static T GetRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(Random(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static T GetRandom(const std::vector<T>* list) {
    return list == nullptr ? T{} : GetRandom(*list);
  }
  /// A weighted index: draws r in 0 ... sum (both ends included); r equal to the sum gives the
  /// last index, otherwise the first index whose running sum exceeds r. -1 for no weights.
  static int GetRandomWithRatio(const std::vector<float>& weights);
  static int GetRandomWithRatio(const std::vector<int>& weights);
  /// The same walk for a given draw `r`.
  static int PickByRatio(const std::vector<float>& weights, float r);
  /// Guaranteed picks for whole weights, weighted picks up to `count`, then shuffled. Consumes
  /// the weights in place; the answer can be longer than `count`.
  static std::vector<int> GetRandomListFair(std::vector<float>& weights, int count);

  // Positions and rotations of nodes.
  static void PosX(engine::Node* obj, float v);
  static void PosY(engine::Node* obj, float v);
  static void PosZ(engine::Node* obj, float v);
  static void LposX(engine::Node* obj, float v);
  static void LposY(engine::Node* obj, float v);
  static void LposZ(engine::Node* obj, float v);
  /// Sets the local x and y, keeps the local z.
  static void Lpos(engine::Node* obj, engine::Vec2 pos);
  /// Sets x and y and makes z equal to y, so depth follows height (world, respectively local).
  static void Pos2D(engine::Node* obj, engine::Vec2 pos);
  static void Lpos2D(engine::Node* obj, engine::Vec2 pos);
  /// Turns `me` about the vertical axis towards the yaw facing `target` (angle of (dx, dz) from
  /// the z axis) plus `d` degrees, by at most `turnRate` degrees.
  static void RotateToY(engine::Node* me, engine::Vec3 target, float d, float turnRate);
  /// The same about the z axis, with the angle of (dx, dy) from the x axis.
  static void RotateToZ(engine::Node* me, engine::Vec3 target, float d, float turnRate);

  // Text.
  /// True when every character is plain ASCII (UTF-8 bytes equal characters).
  static bool IsUnicode(std::string_view str);
  /// Money text: "1,234", "12.3K", "1.2M", "-50.0K" (see the algorithm in Ez.cpp).
  static std::string ConvertMoney(long long value, bool KM = false, bool change = false);
  static std::string ConvertMoney(int value, bool KM = false, bool change = false) {
    return ConvertMoney(static_cast<long long>(value), KM, change);
  }
  static std::string ConvertMoney(float value, bool KM = false, bool change = false);
  static std::string ConvertMoney(double value, bool KM = false, bool change = false);
  /// Removes ".", ",", " ", "+" and "-" and reads the rest as an integer; 0 when it is not one.
  static int GetMoneyValue(std::string_view str);
  /// A text longer than `len` characters becomes its first len - 1 characters and "...".
  static std::string StringShorten(std::string_view value, int len);
  static std::string StringShorten(const char* value, int len) {
    return StringShorten(value == nullptr ? std::string_view() : std::string_view(value), len);
  }

  // Lists of scene objects.
  /// Pooled reuse: the first element whose node is inactive, moved under `papa` (default: the
  /// first element's parent) and left inactive; when all are active, a copy of element `t`
  /// under `papa`, added to the list. Null for an empty list.
  template <class T>
  static T* GetClone(std::vector<engine::Handle<T>>& list, int t, engine::Node* papa = nullptr);
  /// Pooled reuse by `ID` among elements of loaded scenes; when none is free, a deactivated copy
  /// of the last element with that id. Null when no element has it.
  template <class T>
  static T* GetCloneByID(std::vector<engine::Handle<T>>& list, int id, engine::Node* papa = nullptr);
  /// Deactivates every element's node.
  template <class T>
  static void Refresh(const std::vector<engine::Handle<T>>& list) {
    for (const auto& h : list) {
      if (T* c = h.Get()) NodeOf(c)->SetActive(false);
    }
  }
  /// Appends `target` unless listed, then its descendants depth first, parents before children.
  static void AddChildren(std::vector<engine::Handle<engine::Node>>& list, engine::Node* target);
  /// Index of `id` in an ascending list, by halving; -1 when it is not there.
  static int EzBinarySearch(const std::vector<int>& list, int id);
  /// Sizes an interface image to its picture's natural size, then limits the width to `mX` and
  /// the height to `mY`. An image without a readable picture keeps its size.
  static void SetNativeSize(engine::Image* img, float mX, float mY);
  /// Re-binds a skinned model to another skeleton: the root becomes `root` and each bone, in
  /// order, the first node under `root` (itself included, depth first) of the same name, or an
  /// empty slot.
  static void UpdateRootBone(engine::SkinnedMeshRenderer& skinnedMeshRenderer, engine::Node* root);
  /// `root` itself or its first descendant (depth first) named `name`; null when none is.
  static engine::Node* FindNamed(engine::Node* root, std::string_view name);
  /// Colour from 0 ... 255 red, green and blue; alpha as given.
  static engine::Color GetColor(engine::Vec4 v) { return {v.x / 255.0f, v.y / 255.0f, v.z / 255.0f, v.w}; }

 private:
  static engine::Node* NodeOf(engine::Node* n) { return n; }
  template <class T>
  static engine::Node* NodeOf(T* c) {
    return &c->GetNode();
  }
  template <class T>
  static T* CopyOf(T* original, engine::Node* papa) {
    engine::Node* source = NodeOf(original);
    engine::Node* copy = source->GetWorld().Instantiate(*source, papa);
    if constexpr (std::is_same_v<T, engine::Node>) {
      return copy;
    } else {
      T* component = copy->GetComponent<T>();
      VEXA_ASSERT(component != nullptr, "Ez pooled clones copy through the component registry; register the list's component type");
      if (component == nullptr) copy->GetWorld().Destroy(copy);
      return component;
    }
  }
};

template <class T>
T* Ez::GetClone(std::vector<engine::Handle<T>>& list, int t, engine::Node* papa) {
  if (list.empty()) return nullptr;
  if (papa == nullptr) {
    if (T* first = list.front().Get()) papa = NodeOf(first)->Parent();
  }
  for (const auto& h : list) {
    T* element = h.Get();
    if (element == nullptr || NodeOf(element)->ActiveSelf()) continue;
    NodeOf(element)->SetParent(papa);
    return element;
  }
  VEXA_ASSERT(t >= 0 && static_cast<size_t>(t) < list.size(), "GetClone needs `t` to be an index of the list");
  T* original = list[static_cast<size_t>(t)].Get();
  if (original == nullptr) return nullptr;
  T* copy = CopyOf(original, papa);
  if (copy != nullptr) list.emplace_back(copy);
  return copy;
}

template <class T>
T* Ez::GetCloneByID(std::vector<engine::Handle<T>>& list, int id, engine::Node* papa) {
  if (list.empty()) return nullptr;
  if (papa == nullptr) {
    if (T* first = list.front().Get()) papa = NodeOf(first)->Parent();
  }
  T* last = nullptr;
  for (const auto& h : list) {
    T* element = h.Get();
    if (element == nullptr || element->ID != id) continue;
    last = element;
    engine::Node* node = NodeOf(element);
    if (node->IsInLoadedScene() && !node->ActiveSelf()) {
      node->SetParent(papa);
      return element;
    }
  }
  if (last == nullptr) return nullptr;
  T* copy = CopyOf(last, papa);
  if (copy == nullptr) return nullptr;
  NodeOf(copy)->SetActive(false);
  list.emplace_back(copy);
  return copy;
}

}  // namespace Lumo
