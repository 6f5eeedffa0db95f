// Names of HTTP status codes in PascalCase ("NotFound", "InternalServerError").
#pragma once

#include <string>

namespace norvo {

class HttpStatus {
 public:
  /// The status's name, or its number as text when it has none.
  static std::string Name(long code);
  static bool IsSuccess(long code) { return code >= 200 && code < 300; }
};

}  // namespace norvo
