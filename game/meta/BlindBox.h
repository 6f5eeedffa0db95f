// The animated blind box of the reward panel: it loops closed, plays its opening, and on the
// opening's event bursts and grows the drawn skin's model out of it.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/data/GlobalData.h"

namespace Lumo {

/// The skin models inside the box; one is shown at a time.
class BlindBoxPreview : public engine::Component {
 public:
  static constexpr int kSkins = GlobalData::kSkins;
  /// Index = skin id.
  std::vector<engine::Handle<engine::Node>> listSkins;

  /// Hides every model, then shows model `id` (wrapped into the list).
  void SetInfo(int id);
  /// The model shown, or -1.
  int Shown() const;
};

class BlindBox : public engine::Component {
 public:
  static constexpr const char* kLoop = "Loop_Box";
  static constexpr const char* kOpen = "End_Box";
  static constexpr float kFade = 0.2f;
  static constexpr float kGrow = 0.5f;

  engine::Handle<engine::Animator> anim;
  /// Holds the revealed skin models; scaled from 0 when the box opens.
  engine::Handle<engine::Node> skin;
  engine::Handle<BlindBoxPreview> preview;
  engine::Handle<engine::ParticleSystem> psSpawn;

  /// Cross-fades to the named state over 0.2 s of fixed time.
  void PlayAnim(const std::string& animName);
  void SetSkin(int id);
  /// From the opening's event: burst, hide the box, grow the skin.
  void OpenBox();
  /// The closed box, looping, with the skin hidden.
  void ResetBlindBox();
};

/// On the animated box's node, so that the opening's event "OpenBox" reaches the box.
class BlindBoxListener : public engine::Component {
 public:
  static constexpr const char* kEvent = "OpenBox";
  engine::Handle<BlindBox> blindBox;

  void OnCreate() override;
  void OpenBox();
};

}  // namespace Lumo
