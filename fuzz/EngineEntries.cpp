// Fuzz entries for the engine's readers: scene and template files, the content catalogue, the
// game settings and their override file, stored settings, the save file, animator graphs,
// behaviour trees, the physics layer table, pictures and sound clips.
#include <cstdint>
#include <string>
#include <vector>

#include "app/RegisterAppComponents.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/audio/WavFile.h"
#include "engine/bt/BehaviourTree.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/device/DataFolder.h"
#include "engine/physics/LayerTable.h"
#include "engine/picture/Picture.h"
#include "engine/savedata/SaveStore.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "fuzz/FuzzEntries.h"

namespace vexa_fuzz {
namespace {

// Every component type a scene file can name.
void RegisterEveryComponent() {
  // The same registration the app makes, so a scene the game can load is a scene fuzzed here.
  static const bool done = [] {
    // Runs once per process, through the initialiser of the static, although the scene and
    // template entries call this function for each input.
    vexa::RegisterAppComponents();
    return true;
  }();
  (void)done;
}

// A refusal passes only if its message is non-empty and contains the source name the entry handed
// to the reader. Being void, it can be returned directly from an entry.
void ExpectNamed(const std::string& error, const std::string& source) {
  Expect(!error.empty(), "refused without a message");
  Expect(error.find(source) != std::string::npos, "the message does not name " + source + ": " + error);
}

void SceneFile(std::string_view bytes) {
  RegisterEveryComponent();
  // A fresh world per input keeps nodes of one input out of the next. It is declared before the
  // scene so that the scene is destroyed first, while its world still exists.
  engine::World world;
  const std::string source = "scenes/Fuzz.json";
  std::string error;
  std::unique_ptr<engine::Scene> scene = engine::LoadSceneText(world, std::string(bytes), source, error);
  if (scene == nullptr) return ExpectNamed(error, source);
  // Cloning writes every registered field back; it must take whatever the file put there.
  for (const auto& root : scene->Roots()) engine::WriteNodeTree(*root);
}

void TemplateFile(std::string_view bytes) {
  RegisterEveryComponent();
  engine::World world;
  const std::string source = "templates/Fuzz.json";
  // Add reports through its return value: an empty text means accepted, so the template must then
  // be found under the same name.
  const std::string error = world.GetTemplates().Add("Fuzz", std::string(bytes), source);
  if (!error.empty()) return ExpectNamed(error, source);
  engine::Node* t = world.GetTemplates().Find("Fuzz");
  Expect(t != nullptr, "an accepted template is not kept");
  engine::WriteNodeTree(*t);
}

void Catalogue(std::string_view bytes) {
  // Scratch() gives the same path for the whole process, so the data folder needs setting only
  // once.
  static const bool folder = [] {
    engine::SetDataFolder(Scratch());
    return true;
  }();
  (void)folder;
  engine::World world;
  engine::ContentCatalog catalog(world);
  const std::string source = "catalogue.json";
  const std::string error = catalog.LoadCatalogueText(std::string(bytes), source);
  if (!error.empty()) return ExpectNamed(error, source);
  // Sizes walk each key's dependencies, which a hand-edited file can make cyclic.
  const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
  // The second parse yields a discarded value instead of throwing, and is_object() turns that
  // away. The contains() test must come before j["keys"], because operator[] on a const json has
  // undefined behaviour for a missing key.
  if (!j.is_object() || !j.contains("keys") || !j["keys"].is_object()) return;
  for (const auto& [key, entry] : j["keys"].items()) {
    (void)entry;
    // The size itself is not checked; what matters is that the walk ends, even when two keys
    // depend on each other.
    catalog.DownloadSize(key);
  }
}

void GameSettingsFiles(std::string_view bytes) {
  const auto folder = Scratch();
  // The bytes as the shipped defaults, then as the data folder's override file.
  WriteBytes(folder / "settings.json", bytes);
  engine::GameSettings::Sources asDefaults;
  asDefaults.defaults = folder / "settings.json";
  asDefaults.useProcessEnvironment = false;
  asDefaults.environment = {{"VEXA_NET_CA_FILE", "ca.pem"}, {"VEXA_CONTENT_ADDRESS", "https://127.0.0.1"}};
  engine::GameSettings defaults(asDefaults);
  defaults.GetString("net.caFile");

  // In this pass the defaults come from the content folder, so the fuzzed bytes act only as the
  // override and the settings.json written above plays no part.
  WriteBytes(folder / "config.json", bytes);
  engine::GameSettings::Sources asOverride;
  asOverride.defaults = engine::ContentPath("config/settings.json");
  asOverride.overrides = folder / "config.json";
  asOverride.useProcessEnvironment = false;
  engine::GameSettings overridden(asOverride);
  overridden.GetString("content.address");
}

void StoredSettingsFile(std::string_view bytes) {
  const auto file = Scratch() / "settings.json";
  WriteBytes(file, bytes);
  engine::StoredSettings settings(file);
  // What loaded must survive a save and a second load unchanged.
  settings.SetInt("fuzz.touched", 1);
  Expect(settings.Save(), "saving the settings failed");
  engine::StoredSettings again(file);
  // Only the second object is checked for a file kept aside: the first one read arbitrary bytes,
  // while this one reads what Save() wrote.
  Expect(again.KeptAside().empty(), "a file the settings wrote themselves does not read back");
}

void SaveFile(std::string_view bytes) {
  const auto folder = Scratch();
  WriteBytes(folder / engine::SaveStore::kFileName, bytes);
  engine::SaveStore store(folder);
  store.SetInt("fuzz.touched", 1);
  // The first store is still alive here and was never told to save, so the value must have reached
  // the file within SetInt, not in a destructor.
  engine::SaveStore again(folder);
  Expect(again.KeptAside().empty(), "a save file the store wrote itself does not read back");
  Expect(again.GetInt("fuzz.touched", 0) == 1, "a value set before reopening is lost");
}

// Shared by the graph readers. Bytes can be refused at two stages, as JSON text or as a graph, and
// either refusal has to name the source. Graph needs a static Parse whose result compares with
// nullptr.
template <class Graph>
void ContentJson(std::string_view bytes, const std::string& source) {
  nlohmann::json j;
  std::string error;
  if (!engine::ParseJsonText(std::string(bytes), source, j, error)) return ExpectNamed(error, source);
  if (Graph::Parse(j, source, error) == nullptr) ExpectNamed(error, source);
}

void AnimatorGraphFile(std::string_view bytes) { ContentJson<engine::AnimatorGraph>(bytes, "anim/Fuzz.json"); }
void BehaviourTreeFile(std::string_view bytes) { ContentJson<engine::BehaviourTree>(bytes, "bt/Fuzz.json"); }

void LayersFile(std::string_view bytes) {
  engine::LayerTable table;
  // Acceptance and refusal both pass; only a crash or an exception leaving Parse ends the run.
  const std::string error = engine::LayerTable::Parse(std::string(bytes), table);
  (void)error;
}

void PictureFile(std::string_view bytes) {
  std::string error;
  auto picture = engine::DecodePicture(bytes, error);
  // DecodePicture is given no source name, so a refusal only has to carry some text.
  if (picture == nullptr) return Expect(!error.empty(), "refused without a message");
  // Four bytes per pixel: a 3 by 2 picture must hold 24. The cast comes first so that the whole
  // product is computed in size_t and not in a narrower type.
  Expect(picture->rgba.size() == static_cast<size_t>(picture->width) * picture->height * 4, "pixels do not match the size");
}

void SoundClip(std::string_view bytes) {
  engine::WavData data;
  std::string error;
  const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
  if (!engine::ParseWav(raw, data, error)) return Expect(!error.empty(), "refused without a message");
  // An accepted clip is mono or stereo with a positive sample rate; 0 or 3 channels would fail
  // here.
  Expect(data.channels >= 1 && data.channels <= 2 && data.sampleRate > 0, "an accepted clip has no layout");
}

}  // namespace

// The names are the keys FindEntry compares, so renaming one also means changing the
// VEXA_FUZZ_TARGET that selects it.
std::vector<FuzzEntry> EngineEntries() {
  return {
      {"scene_file", SceneFile},
      {"template_file", TemplateFile},
      {"catalogue", Catalogue},
      {"game_settings", GameSettingsFiles},
      {"stored_settings", StoredSettingsFile},
      {"save_file", SaveFile},
      {"animator_graph", AnimatorGraphFile},
      {"behaviour_tree", BehaviourTreeFile},
      {"layers", LayersFile},
      {"picture", PictureFile},
      {"sound_clip", SoundClip},
  };
}

}  // namespace vexa_fuzz
