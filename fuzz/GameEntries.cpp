// Fuzz entries for the files the game's own layers read: route files for the scripted player.
#include <string>

#include "app/autoplay/Route.h"
#include "fuzz/FuzzEntries.h"

namespace vexa_fuzz {
namespace {

void RouteFile(std::string_view bytes) {
  const std::string source = "routes/Fuzz.json";
  const vexa::autoplay::RouteResult read = vexa::autoplay::ReadRoute(bytes, source);
  if (!read.route) {
    Expect(!read.error.empty(), "refused without a message");
    Expect(read.error.find(source) != std::string::npos, "the message does not name " + source + ": " + read.error);
    return;
  }
  Expect(read.error.empty(), "an accepted route also carries an error: " + read.error);
  Expect(!read.route->steps.empty(), "a route was accepted without a step");
}

}  // namespace

std::vector<FuzzEntry> GameEntries() {
  return {
      {"route_file", RouteFile},
  };
}

}  // namespace vexa_fuzz
