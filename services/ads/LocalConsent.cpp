// LocalConsent: the information request, the two-answer form and the stored answer.
#include <fmt/format.h>

#include <mutex>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/ServiceSlot.h"
#include "services/ScriptedUser.h"
#include "services/ads/LocalAdScripting.h"
#include "services/ads/LocalSecondNetwork.h"
#include "services/ads/detail/AdPanel.h"
#include "services/ads/detail/SdkRuntime.h"

namespace services {
namespace {

// Plays the part of a consent SDK: a request for information settles the status, a form is shown
// if that status is Required, and the answer is stored. RequestConsentInfoUpdate has to finish
// before LoadAndShowConsentFormIfRequired, which otherwise ends with an error. Both buttons and
// AnswerForm end in Impl::Answer, and callbacks reach the caller through Impl::Finish. The stored
// keys outlive the object, while status starts as Unknown and takes up the stored answer at the
// next request.
constexpr const char* kStatusKey = "services.consent.status";
constexpr const char* kPersonalisedKey = "services.consent.personalised";
constexpr int kFormSortOrder = 1050;

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "notRequired";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "unknown";
}

class LocalConsent::Impl {
 public:
  explicit Impl(engine::World& w) : world(w), runtime(detail::SdkRuntime::Of(w)) {}

  void Log(std::string line) { calls.Add(std::move(line)); }
  /// `done(error)` on the SDK's thread after `delay`; `onMain` first, on the main thread.
  void Finish(double delay, Done done, std::optional<ConsentError> error, std::function<void()> onMain = {}) {
    // A weak pointer, so a pending finish does not keep the Impl alive; once LocalConsent is gone,
    // neither the callback nor the main-thread work runs.
    std::weak_ptr<Impl> weak = self;
    runtime.Schedule(
        delay, "consent",
        [weak, done = std::move(done), error] {
          if (weak.lock() && done) done(error);
        },
        [weak, onMain = std::move(onMain)] {
          if (weak.lock() && onMain) onMain();
        });
  }

  void ShowForm() {
    engine::Node* root = detail::CanvasRoot(world, "ConsentForm", kFormSortOrder);
    engine::UiRect* back =
        detail::Rect(world, "ConsentFormBackground", root, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
    back->Stretch();
    back->GetNode().AddComponent<engine::Image>()->color = {0.08f, 0.08f, 0.1f, 0.85f};
    engine::UiRect* card = detail::Rect(world, "ConsentFormCard", &back->GetNode(), engine::Vec2(0.5f), {0, 0}, {1100, 620});
    card->GetNode().AddComponent<engine::Image>()->color = {0.96f, 0.96f, 0.97f, 1};
    const engine::Color ink{0.1f, 0.1f, 0.15f, 1};
    detail::Label(detail::Rect(world, "txtConsentTitle", &card->GetNode(), {0.5f, 1}, {0, -80}, {1000, 90})->GetNode(),
                  "Vexa asks for your consent", 56, ink);
    detail::Label(detail::Rect(world, "txtConsentBody", &card->GetNode(), {0.5f, 0.5f}, {0, 40}, {1000, 200})->GetNode(),
                  "Ads keep the game free. May our partners use your data for personalised ads?", 36, ink);
    const auto button = [&](const char* name, const char* label, float x, engine::Color colour) {
      engine::UiRect* r = detail::Rect(world, name, &card->GetNode(), {0.5f, 0}, {x, 100}, {420, 110});
      r->GetNode().AddComponent<engine::Image>()->color = colour;
      auto* b = r->GetNode().AddComponent<engine::Button>();
      detail::Label(r->GetNode(), label, 40, {1, 1, 1, 1});
      return b;
    };
    engine::Button* agree = button("btnConsentAgree", "Consent", 240, {0.15f, 0.45f, 0.85f, 1});
    engine::Button* disagree = button("btnConsentDisagree", "Do not consent", -240, {0.35f, 0.35f, 0.4f, 1});
    // Set before the scripted user gets the buttons, because Answer returns at once when form is
    // empty.
    form = root;
    agree->onClick.Add([this] { Answer(true); });
    disagree->onClick.Add([this] { Answer(false); });
    ScriptedUser::Of(world).AnswerQuestion(agree, disagree);
  }

  void Answer(bool personalised) {
    engine::Node* root = form.Get();
    // With no form up there is nothing to answer, so a second press or a stray AnswerForm changes
    // nothing.
    if (root == nullptr) return;
    Log(fmt::format("form answered {}", personalised ? "consent" : "do not consent"));
    world.Destroy(root);
    form = nullptr;
    status = ConsentStatus::Obtained;
    engine::StoredSettings& store = engine::StoredSettings::Global();
    // Either answer is stored as Obtained, and the choice itself goes into the second key. A
    // refusal is therefore an obtained answer with 0 beside it, and later requests find it and do
    // not ask again.
    store.SetInt(kStatusKey, static_cast<int>(ConsentStatus::Obtained));
    store.SetInt(kPersonalisedKey, personalised ? 1 : 0);
    store.Save();
    Done done = std::move(formDone);
    formDone = nullptr;
    Finish(0, std::move(done), std::nullopt);
  }

  std::weak_ptr<Impl> self;
  engine::World& world;
  detail::SdkRuntime& runtime;
  ConsentStatus status = ConsentStatus::Unknown;
  RequestScript next = RequestScript::Answer;
  engine::Handle<engine::Node> form;
  Done formDone;
  detail::CallLog calls;
};

// self cannot be set in Impl's constructor, as the shared pointer does not exist there yet. Finish
// needs it, for an expired self drops the callback.
LocalConsent::LocalConsent(engine::World& world) : impl(std::make_shared<Impl>(world)) { impl->self = impl; }
LocalConsent::~LocalConsent() = default;

void LocalConsent::ScriptNextRequest(RequestScript script) { impl->next = script; }

void LocalConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) {
  impl->Log(fmt::format("request information (under age of consent: {})", parameters.tagForUnderAgeOfConsent));
  const RequestScript script = impl->next;
  // The script holds for one request: it is reset before the branches, so the next request answers
  // normally unless scripted again.
  impl->next = RequestScript::Answer;
  if (script == RequestScript::Silent) return;
  if (script == RequestScript::Error) {
    impl->Finish(impl->runtime.settings.startSeconds, std::move(done), ConsentError{2, "the consent server did not answer"});
    return;
  }
  // A plain pointer is enough, since Finish locks the weak self before running this work. A shared
  // pointer here would keep the Impl alive until the work fell due.
  Impl* i = impl.get();
  impl->Finish(impl->runtime.settings.startSeconds, std::move(done), std::nullopt, [i] {
    const bool stored = engine::StoredSettings::Global().GetInt(kStatusKey, 0) == static_cast<int>(ConsentStatus::Obtained);
    const bool required = engine::GameSettings::Global().GetBool("services.consent.required", true);
    // A stored answer wins over the setting. With none stored and services.consent.required false,
    // the status is NotRequired and CanRequestAds turns true without a form.
    i->status = stored ? ConsentStatus::Obtained : required ? ConsentStatus::Required : ConsentStatus::NotRequired;
  });
}

void LocalConsent::LoadAndShowConsentFormIfRequired(Done done) {
  impl->Log("load and show the form if required");
  if (impl->status == ConsentStatus::Unknown) {
    impl->Finish(0, std::move(done), ConsentError{1, "request the consent information first"});
    return;
  }
  if (impl->status != ConsentStatus::Required) {
    impl->Finish(0, std::move(done), std::nullopt);
    return;
  }
  // A second call must not reach formDone: overwriting it would lose the first caller's callback,
  // which still waits for the answer.
  if (impl->form.Get() != nullptr) {
    impl->Finish(0, std::move(done), ConsentError{3, "the consent form is already showing"});
    return;
  }
  impl->formDone = std::move(done);
  impl->ShowForm();
}

// True after a refusal too, since Obtained means that the question was answered;
// PersonalisedAllowed tells which way.
bool LocalConsent::CanRequestAds() const {
  return impl->status == ConsentStatus::Obtained || impl->status == ConsentStatus::NotRequired;
}
ConsentStatus LocalConsent::Status() const { return impl->status; }
bool LocalConsent::PersonalisedAllowed() const {
  return impl->status == ConsentStatus::Obtained && engine::StoredSettings::Global().GetInt(kPersonalisedKey, 0) == 1;
}

// Clears the status along with the stored keys, so a new information request has to finish before
// the form can be asked for; until then that call ends with error 1.
void LocalConsent::Reset() {
  impl->Log("reset");
  engine::StoredSettings& store = engine::StoredSettings::Global();
  store.Delete(kStatusKey);
  store.Delete(kPersonalisedKey);
  store.Save();
  impl->status = ConsentStatus::Unknown;
}

bool LocalConsent::FormShowing() const { return impl->form.Get() != nullptr; }
void LocalConsent::AnswerForm(bool personalised) { impl->Answer(personalised); }

std::vector<std::string> LocalConsent::Calls() const { return impl->calls.Lines(); }

ConsentInformation& ConsentOf(engine::World& world) {
  // An implementation installed for this world takes precedence; LocalConsent is used otherwise.
  if (ConsentInformation* installed = InstalledOf<ConsentInformation>(world)) return *installed;
  return world.GetSystem<LocalConsent>();
}

}  // namespace services
