// What the update prompt shows: which button group, its four texts, and whether it is up. The
// drawing is left to the app; this is the state it draws.
#pragma once

#include <string>

namespace norvo {

/// One language's texts of the prompt.
struct LocalizeInfo {
  std::string Language;
  std::string Cancel;
  std::string Update;
  std::string Title;
};

struct NorvoPopupForceUpdate {
  static constexpr const char* kResource = "NorvoPopupForceUpdate";

  bool visible = false;
  bool groupOk = false;        // forced form: update only
  bool groupOkCancel = false;  // optional form: update or cancel
  // The template's own texts, kept when the language asset has no entry for the system language.
  std::string textTitle = "A new version is available";
  std::string textUpdate = "Update";
  std::string textUpdate1 = "Update";
  std::string textCancel = "Later";
};

}  // namespace norvo
