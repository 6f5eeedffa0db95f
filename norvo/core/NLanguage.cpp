// Language names of the locales a phone reports.
#include "norvo/core/NLanguage.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace norvo {

// Cuts a locale down to its leading letters in lower case and looks that code up in a fixed table.
// "fr_FR.UTF-8" becomes "fr" and then "French", while an empty locale, or one starting with a
// non-letter, gives an empty code and so "Unknown".
std::string NLanguage::Code(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

std::string NLanguage::EnglishName(const std::string& locale) {
  // Some languages have several codes, such as "he" and "iw", which must keep the same name. The
  // whole code has to match: "fil" does not find "fi" and yields "Unknown".
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
      {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
      {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
      {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
      {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
      {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
      {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},      {"fa", "Persian"},    {"ms", "Malay"},
  };
  const std::string code = Code(locale);
  // "C.UTF-8" and "POSIX" name no language, so they are answered before the table is searched.
  if (code == "c" || code == "posix") return "English";
  for (const auto& [key, name] : kNames) {
    if (code == key) return std::string(name);
  }
  return "Unknown";
}

}  // namespace norvo
