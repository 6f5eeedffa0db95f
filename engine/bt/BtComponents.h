// Registers the behaviour-tree components with the scene-file registry.
#pragma once

namespace engine {

/// BehaviourAgent; safe to call more than once.
void RegisterBtComponents();

}  // namespace engine
