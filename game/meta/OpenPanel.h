// The menus from outside the game: opening one from the command line the way the game opens it
// (a HUD button's click, a checkpoint's announcement, the rating prompt's announcement), and
// what a scripted player answers to the one on screen.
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

/// A menu holds the screen: a scripted player waits for it.
bool MenuHoldsScreen(engine::World& world);
/// The widget a scripted player presses to answer the menu on screen: continue at a box view,
/// take the skin at a reveal, continue after it, "Later" at the rating prompt, back or resume
/// from the wardrobe and the pause; "" when there is nothing to press yet.
std::string MenuAnswer(engine::World& world);

}  // namespace Lumo
