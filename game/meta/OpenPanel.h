// Opening a menu from outside the game (the command line), the way the game opens it: a HUD
// button's click, a checkpoint's announcement, the rating prompt's announcement.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace Lumo {

/// "pause", "wardrobe", "blindbox", "rate".
bool IsPanelName(std::string_view name);
/// The names, for messages.
std::string PanelNames();
/// Opens it; false while the game's menus are not up yet (no started HUD controller).
bool OpenPanel(engine::World& world, std::string_view name);

}  // namespace Lumo
