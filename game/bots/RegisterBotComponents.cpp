// The bots' components and their scene fields, with the checks that refuse bad values.
#include "game/bots/RegisterBotComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/nav/NavComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/bots/AreaJump.h"
#include "game/bots/Bot.h"
#include "game/bots/BotAI.h"
#include "game/bots/BotAreaDistance.h"
#include "game/bots/BotMove.h"
#include "game/bots/LogicBot.h"
#include "game/bots/UnitBot.h"
#include "game/player/RegisterPlayerComponents.h"

namespace Lumo {

namespace {
// Makes the bot components known to the global registry, tying scene field names to members and
// adding rules for their values. The player, navigation, render and UI registrations run before
// the bots' own types. Each check here returns an empty string for a good component and the
// complaint otherwise. The small templates above the main function share rules between types that
// need the same agent or area fields.
template <class T>
std::string NeedsAgent(const T& c) {
  // The word template is required because c has a dependent type; without it the < would be read
  // as less-than.
  return c.template GetComponent<engine::NavAgent>() != nullptr ? std::string() : std::string("needs a NavAgent on its node");
}

// Returns the builder it was given, still typed for T, so AreaJump can chain its own fields after
// the shared ones.
template <class T>
engine::TypeBuilder<T>& AreaFields(engine::TypeBuilder<T>& b) {
  return b.Field("Type", &T::Type)
      .Field("Radius", &T::Radius, engine::NotNegative())
      .Field("Width", &T::Width, engine::NotNegative())
      .Field("Height", &T::Height, engine::NotNegative());
}
}  // namespace

void RegisterBotComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // LogicBot stands for the whole set: once it is found, a repeated call leaves before registering
  // anything twice.
  if (r.Find("LogicBot") != nullptr) return;
  RegisterPlayerComponents();
  engine::RegisterNavComponents();
  engine::RegisterRenderComponents();
  engine::RegisterUiComponents();
  auto area = r.Register<Area>("Area");
  AreaFields(area);
  auto jump = r.Register<AreaJump>("AreaJump");
  // JumpTime must be above zero because Bot::JumpArc runs its loop while t < seconds; with 0 the
  // walker would not move, yet count as landed.
  AreaFields(jump)
      .Field("JumpTarget", &AreaJump::JumpTarget)
      .Field("JumpHeight", &AreaJump::JumpHeight)
      .Field("JumpTime", &AreaJump::JumpTime, engine::AboveZero());
  // TrySpawn scales timeSpawn into the next wait, so a value of 0 would bring an attempt on
  // practically every frame.
  r.Register<LogicBot>("LogicBot")
      .Field("unit", &LogicBot::unit)
      .Field("listBot", &LogicBot::listBot)
      .Field("listAreaSpawn", &LogicBot::listAreaSpawn)
      .Field("listAreaTarget", &LogicBot::listAreaTarget)
      .Field("timeSpawn", &LogicBot::timeSpawn, engine::AboveZero())
      .Check("listAreaSpawn", [](const LogicBot& c) { return c.listAreaSpawn.empty() ? std::string("must not be empty") : std::string(); })
      .Check("listAreaTarget", [](const LogicBot& c) { return c.listAreaTarget.empty() ? std::string("must not be empty") : std::string(); })
      .Check("unit", [](const LogicBot& c) {
        // The || binds tighter than the ?:, so either a set unit or a template yields the empty,
        // passing string.
        return c.unit.Get() != nullptr || c.GetNode().IsTemplate() ? std::string() : std::string("is required: name the player");
      });
  // navMeshAgent is checked without being a scene field: Agent() finds it on the node, so the
  // check looks there too.
  r.Register<Bot>("Bot")
      .Field("ID", &Bot::ID)
      .Field("nFace", &Bot::nFace)
      .Field("animator", &Bot::animator)
      .Field("listSkins", &Bot::listSkins)
      .Field("txtName", &Bot::txtName)
      .Check("navMeshAgent", [](const Bot& c) { return NeedsAgent(c); });
  r.Register<UnitBot>("UnitBot")
      .Field("ID", &UnitBot::ID)
      .Field("nFace", &UnitBot::nFace)
      .Field("listPos", &UnitBot::listPos)
      .Field("distanceStop", &UnitBot::distanceStop, engine::NotNegative())
      .Field("txtName", &UnitBot::txtName)
      .Check("listPos", [](const UnitBot& c) {
        // A template leaves its points to the scene that places it (an override names them).
        return !c.listPos.empty() || c.GetNode().IsTemplate() ? std::string() : std::string("must not be empty");
      })
      .Check("navMeshAgent", [](const UnitBot& c) { return NeedsAgent(c); });
  // BotMove uses radius both as the scatter and as the reach of its mesh search, so a small value
  // narrows both.
  r.Register<BotMove>("BotMove")
      .Field("radius", &BotMove::radius, engine::NotNegative())
      .Check("navMeshAgent", [](const BotMove& c) { return NeedsAgent(c); });
  r.Register<BotAI>("BotAI").Field("tree", &BotAI::tree).Field("restartWhenDone", &BotAI::restartWhenDone);
  r.Register<BotJump>("BotJump");
  r.Register<BotAreaDistance>("BotAreaDistance").Field("listBot", &BotAreaDistance::listBot).Field("ID", &BotAreaDistance::ID);
}

}  // namespace Lumo
