// Link clicks in rich text, and the guarded default way of opening an address.
#include "engine/ui/LinkHandlerForText.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

extern char** environ;

namespace engine {
namespace {

LinkHandlerForText::UrlOpener& Opener() {
  static LinkHandlerForText::UrlOpener opener;
  return opener;
}

void DefaultOpen(const std::string& url) {
  // Only web addresses, handed over as one argument with no shell in between, so a link's text
  // can never become a command.
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web || url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
    log::Warn("ui", "not opening link '{}': only plain http and https addresses are opened", url);
    return;
  }
  pid_t pid = 0;
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    log::Warn("ui", "cannot start xdg-open for a link");
  }
}

}  // namespace

void LinkHandlerForText::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

void LinkHandlerForText::OpenUrl(const std::string& url) {
  if (Opener()) {
    Opener()(url);
  } else {
    DefaultOpen(url);
  }
}

void LinkHandlerForText::OnCreate() {
  text = GetComponent<Text>();
  if (text == nullptr) log::Warn("ui", "link handler on '{}' has no text beside it", GetNode().Name());
}

void LinkHandlerForText::OnPointerClick(const PointerEvent& e) {
  if (text == nullptr) text = GetComponent<Text>();
  if (text == nullptr) return;
  const UiRect* rect = text->Rect();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) return;
  std::string link = text->LinkAt(rect->LaidOutCanvas()->ToCanvas(e.position));
  if (link.empty()) return;
  lastOpened = link;
  OpenUrl(link);
}

}  // namespace engine
