// The wardrobe: a cell per skin (owned ones first, in ascending id, then the locked ones), each
// able to preview the skin on the menu model or wear it; and the menu model itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/components/IdComponent.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/input/EasyTouch.h"

namespace Lumo {

/// One cell; `ID` is its skin id.
class SkinItem : public IdComponent {
 public:
  static constexpr int kSkins = GlobalData::kSkins;

  engine::Handle<EasyButton> btnBuy;
  engine::Handle<EasyButton> btnUse;
  engine::Handle<EasyButton> btnPreview;
  engine::Handle<engine::Node> nUsing;
  engine::Handle<engine::Node> nLock;
  engine::Handle<engine::Node> nPreview;
  engine::Handle<engine::Image> imgSkin;
  /// Icon keys, index = skin id.
  std::vector<std::string> listSkinSpr;

  void OnCreate() override;
  void OnDestroyed() override;

  void SetInfo(int id, bool isUnlock);
  void UseSkin();
  void Preview();
  /// On EVENT_CHANGE_SKIN.
  void OnChange(const EventArg& e);
  /// On EVENT_CHANGE_PREVIEW_SKIN.
  void OnChangePreview(const EventArg& e);

 private:
  void Wire();
  bool wired = false;
};

class InventoryPanel : public engine::Component {
 public:
  engine::Handle<EasyButton> btnBack;
  /// The cells' pool; entry 0 is the template of new ones.
  std::vector<engine::Handle<SkinItem>> listItem;
  engine::Handle<engine::Node> parent;
  engine::Handle<engine::Node> camPreview;

  void OnStart() override;
  /// Lays the cells out and shows the preview camera; the game stands still while it is open.
  void OnActivate() override;
  void OnDeactivate() override;

  void SetUpInven();
  void Back();
  bool IsShown() const;
  /// Opens the wardrobe (its node on).
  void Show();

  /// The shown cells in their order (tests, screenshots).
  std::vector<SkinItem*> ShownCells() const;

 private:
  bool frozen = false;
  double timeScaleBefore = 1;
};

/// The model in the menus: shows the worn skin when it starts and follows both skin events.
class PlayerPreview : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Node>> listSkins;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;
  /// Shows model `e` wrapped into the list (−1 with 16 models shows model 15).
  void OnChangeSkin(const EventArg& e);
  int Shown() const;
};

}  // namespace Lumo
