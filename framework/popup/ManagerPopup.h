// Shows popup panels by type over a dimming backdrop, loading a type's template on first need.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/popup/Popup.h"

namespace Lumo {

/// Main thread only. The last manager created is `Instance`.
class ManagerPopup : public engine::Component {
 public:
  static inline engine::Handle<ManagerPopup> Instance;

  engine::Handle<engine::Node> nShadow;
  /// Every panel created so far.
  std::vector<engine::Handle<Popup>> listPopup;

  /// The panel of type `T` (template asset key `typeName`), ready but inactive, or null when
  /// its template cannot be loaded. The caller then calls its Init.
  template <class T>
  engine::Task<T*> ShowPopup(std::string typeName);
  /// Whether any panel is active.
  bool IsShowing() const;
  /// On every EVENT_POPUP_CLOSE: the backdrop goes to the bottom and stays only while a panel
  /// is still open.
  void CheckPopup();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  engine::Task<Popup*> ShowPopupByName(std::string typeName, bool (*isType)(Popup*));
};

template <class T>
engine::Task<T*> ManagerPopup::ShowPopup(std::string typeName) {
  engine::Task<Popup*> show =
      ShowPopupByName(std::move(typeName), [](Popup* p) { return dynamic_cast<T*>(p) != nullptr; });
  Popup* popup = co_await show;
  co_return dynamic_cast<T*>(popup);
}

}  // namespace Lumo
