// The player's controls that units consult without knowing them: aiming, flight and climbing.
// The player's own components implement these; a unit without them never aims, flies or climbs.
#pragma once

namespace Lumo {

/// Aiming turns the model by itself, so movement leaves its facing alone.
class AimSeam {
 public:
  virtual ~AimSeam() = default;
  virtual bool IsAiming() const = 0;
};

/// While flying, physics movement leaves the model's facing alone.
class FlightSeam {
 public:
  virtual ~FlightSeam() = default;
  virtual bool IsFlying() const = 0;
};

/// The climb animation's events hand over to the climbing control.
class ClimbSeam {
 public:
  virtual ~ClimbSeam() = default;
  virtual void ClimbUp() = 0;
  virtual void OffClimb() = 0;
};

}  // namespace Lumo
