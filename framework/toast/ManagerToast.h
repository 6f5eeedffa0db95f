// The toast banner: short messages shown one after another, each faded in, held and faded out.
#pragma once

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace Lumo {

/// One queued message and the seconds it stays fully visible.
struct Toast {
  std::string mess;
  float time = 0;
};

/// Main thread only. The first live manager is `Instance`; when its scene goes, the next manager
/// created takes over.
class ManagerToast : public engine::Component {
 public:
  /// Weak: empty once the registered manager is destroyed.
  static inline engine::Handle<ManagerToast> Instance;

  engine::Handle<engine::AlphaGroup> canvas;
  engine::Handle<engine::LayoutGroup> layoutGroup;
  engine::Handle<engine::LayoutElement> layoutElement;
  engine::Handle<engine::Text> txtContent;
  std::deque<Toast> listToast;
  float maxWidth = 800;

  /// Queues the text of a known message code, or `mess` itself, on `Instance`; without a
  /// manager the text is logged.
  static void Show(const std::string& mess, float time);
  /// The fixed text of a message code, or `mess` unchanged.
  static std::string TextOf(const std::string& mess);

  /// Drops a toast equal to the last queued one; starts the banner when the queue was empty.
  void AddToast(const std::string& mess, float time);

  void OnCreate() override;
  /// A banner deactivated mid-toast (which stops its routine) picks the queue up again.
  void OnActivate() override;
  void OnDestroyed() override;

 private:
  /// Starts the show routine when toasts wait, the node is active and none runs.
  void EnsureShowing();
  engine::Routine ShowRoutine();
  void SetAlpha(float value);

  engine::RoutineId showRoutine = 0;
};

}  // namespace Lumo
