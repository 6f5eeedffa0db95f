// The second network's consent SDK: asks whether the player must be asked for consent, shows its
// two-answer form when so, and says whether ads may be requested. Its completions come on
// threads of its own, never the caller's. The answer is stored, so the form asks once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace services {

struct ConsentError {
  int code = 0;
  std::string message;
};

/// Unknown until the information is requested; Required until the form is answered.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

std::string_view ConsentStatusName(ConsentStatus status);

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

/// Main thread only; completions on the SDK's threads.
class ConsentInformation {
 public:
  using Done = std::function<void(std::optional<ConsentError> error)>;
  virtual ~ConsentInformation() = default;
  /// Asks for the consent information; `done` without an error once Status() is known.
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) = 0;
  /// When the status is Required, shows the form (Consent / Do not consent) and runs `done` once
  /// it is answered; otherwise runs `done` at once (on the SDK's thread all the same). Before the
  /// information is requested it fails.
  virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
  /// Whether ads may be requested: the information is known and the form needs no answer.
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus Status() const = 0;
  /// The form's answer: personalised ads allowed (only meaningful when Obtained).
  virtual bool PersonalisedAllowed() const = 0;
  /// Forgets the stored answer (the debug reset).
  virtual void Reset() = 0;
};

/// The consent SDK of this world: a double a test installed (services::Install), else the local
/// stand-in, made on first use.
ConsentInformation& ConsentOf(engine::World& world);

}  // namespace services
