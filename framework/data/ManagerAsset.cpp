// ManagerAsset over the engine's content catalogue.
#include "framework/data/ManagerAsset.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebRequests.h"
#include "engine/picture/Picture.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "framework/core/CoreGame.h"
#include "framework/util/Ez.h"

namespace Lumo {
namespace {

// Resolves content keys through the current world's ContentCatalog and fetches pictures from web
// addresses. Asset, text, scene and preload calls get the catalogue first and, without a world,
// report failure as an empty result, false or a callback. Pictures take another path: FetchPicture
// downloads and decodes the bytes and registers the picture, and the key it returns is set on an
// image or material that may have died meanwhile. Existence answers stay in two static lists until
// ClearCaches.
bool Holds(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

// Logs the missing world together with the key, so a caller that gets null only has to pick its
// own failure result. IsExist looks up the world itself and therefore stays silent in that case.
engine::ContentCatalog* Catalog(const std::string& key) {
  engine::World* world = engine::World::Current();
  if (world == nullptr) {
    engine::log::Error("content", "cannot load '{}': there is no world", key);
    return nullptr;
  }
  return &world->GetSystem<engine::ContentCatalog>();
}

void ShowToast(const std::string& message, float seconds) {
  if (ManagerAsset::actShowToast) {
    ManagerAsset::actShowToast(message, seconds);
  } else {
    engine::log::Warn("toast", "{}", message);
  }
}

// Runs on the boot object when there is one, so the fetch outlives the scene that asked for it.
void StartOnBoot(engine::World& world, engine::Routine routine) {
  if (CoreGame* boot = CoreGame::Instance()) {
    boot->StartRoutine(std::move(routine));
  } else {
    world.Routines().Start(std::move(routine));
  }
}

// The picture at `url` as a picture key, or "" (the reason is logged).
engine::Task<std::string> FetchPicture(std::string url) {
  engine::World* world = engine::World::Current();
  if (world == nullptr) co_return std::string();
  engine::WebRequest request;
  request.url = url;
  engine::Completion<engine::WebResponse> pending = world->GetSystem<engine::WebRequests>().Fetch(std::move(request));
  const engine::WebResponse response = co_await pending;
  // A failed request and undecodable bytes both end as an empty key, which leaves the waiting
  // routines a single failure test.
  if (!response.Ok()) {
    engine::log::Warn("content", "picture from {} not loaded: {} {}", url,
                      engine::OutcomeName(response.outcome), response.status);
    co_return std::string();
  }
  std::string error;
  std::shared_ptr<const engine::Picture> picture = engine::DecodePicture(response.body, error);
  if (picture == nullptr) {
    engine::log::Warn("content", "picture from {} not loaded: {}", url, error);
    co_return std::string();
  }
  co_return engine::AddPicture(std::move(picture));
}

// Takes a handle and a string by value because the routine outlives LoadImage: the image can be
// destroyed during the download, so the handle is resolved only after the wait.
engine::Routine LoadImageRoutine(engine::Handle<engine::Image> img, std::string url) {
  engine::Task<std::string> fetch = FetchPicture(std::move(url));
  const std::string key = co_await fetch;
  if (engine::Image* image = img.Get(); image != nullptr && !key.empty()) image->SetSprite(key);
}

engine::Routine LoadTextureRoutine(engine::Handle<engine::Material> mat, std::string property, std::string url) {
  engine::Task<std::string> fetch = FetchPicture(std::move(url));
  const std::string key = co_await fetch;
  if (engine::Material* material = mat.Get(); material != nullptr && !key.empty()) material->SetTexture(property, key);
}

}  // namespace

void ManagerAsset::LoadImage(engine::Image* img, const std::string& url) {
  if (url.empty() || img == nullptr) return;
  Ez::Log("LOAD " + url);
  // The node is activated before the download starts, so it shows its present sprite until the new
  // one arrives, and keeps it if the fetch fails.
  img->GetNode().SetActive(true);
  StartOnBoot(img->GetWorld(), LoadImageRoutine(img, url));
}

void ManagerAsset::LoadTexture(engine::Material* mat, std::string_view str, const std::string& url) {
  if (url.empty() || mat == nullptr) return;
  Ez::Log("LOAD " + url);
  // The view is copied into a string here, since its characters may be gone by the time the
  // routine resumes and names the property.
  StartOnBoot(mat->GetWorld(), LoadTextureRoutine(mat, std::string(str), url));
}

void ManagerAsset::ClearCaches() {
  listKey.clear();
  listNot.clear();
}

bool ManagerAsset::IsExist(const std::string& key, const std::string& type) {
  // A key in neither list is looked up once and added to one of them. Misses are kept too, so a
  // key that enters the catalogue later still answers false until ClearCaches.
  if (Holds(listNot, key)) return false;
  if (Holds(listKey, key)) return true;
  engine::World* world = engine::World::Current();
  if (world == nullptr) return false;  // nobody to ask: no answer to keep either
  const bool found = world->GetSystem<engine::ContentCatalog>().Exists(key, type);
  (found ? listKey : listNot).push_back(key);
  return found;
}

engine::Task<std::optional<Asset>> ManagerAsset::LoadAssetAsync(std::string str, DownloadProgress actDownloading) {
  engine::ContentCatalog* catalog = Catalog(str);
  if (catalog == nullptr) co_return std::nullopt;
  const int64_t size = catalog->DownloadSize(str);
  if (size >= 1) Ez::Log(fmt::format("Downloading: {} {} bytes", str, size));
  engine::Completion<engine::ContentResult> pending = catalog->LoadAsync(str, std::move(actDownloading));
  engine::ContentResult result = co_await pending;
  if (!result.ok) co_return std::nullopt;  // the catalogue has logged why
  Asset asset;
  asset.key = str;
  // The type stays empty when the catalogue has no entry for the key, although the load itself
  // succeeded.
  if (const engine::ContentEntry* entry = catalog->Find(str)) asset.type = entry->type;
  asset.file = std::move(result.file);
  asset.text = std::move(result.text);
  co_return asset;
}

engine::Task<std::optional<std::string>> ManagerAsset::LoadTextAsync(std::string key) {
  engine::Task<std::optional<Asset>> load = LoadAssetAsync(std::move(key));
  std::optional<Asset> asset = co_await load;
  if (!asset) co_return std::nullopt;
  // An asset with empty text gives an engaged optional holding "", which differs from the nullopt
  // of a failed load.
  co_return std::move(asset->text);
}

void ManagerAsset::LoadSceneAsync(const std::string& str, DownloadProgress actDownloading, std::function<void(bool)> done) {
  engine::ContentCatalog* catalog = Catalog(str);
  // On this path `done` runs before LoadSceneAsync returns, so a caller must have its state ready
  // before making the call.
  if (catalog == nullptr) {
    ShowToast("NETWORK ERROR!", 3);
    if (done) done(false);
    return;
  }
  const int64_t size = catalog->DownloadSize(str);
  if (size >= 1) Ez::Log(fmt::format("Downloading: {} {} bytes", str, size));
  catalog->LoadScene(str, std::move(actDownloading), [done = std::move(done)](const engine::ContentResult& r) {
    if (!r.ok) ShowToast("NETWORK ERROR!", 3);
    if (done) done(r.ok);
  });
}

engine::Task<bool> ManagerAsset::PreLoadAsset(std::string str, DownloadProgress /*actDownloading*/) {
  engine::ContentCatalog* catalog = Catalog(str);
  if (catalog == nullptr) co_return false;
  const int64_t size = catalog->DownloadSize(str);
  // The size only picks the log line. Preload runs even with nothing to download, and its result
  // decides the return value.
  if (size < 1) {
    Ez::Log("Already had " + str);
  } else {
    Ez::Log(fmt::format("Downloading: {} {} bytes", str, size));
  }
  engine::Completion<engine::ContentResult> pending;
  // The callback holds its own copy of `pending`; the wait below ends only because copies of a
  // Completion share one result.
  catalog->Preload(str, {}, [pending](const engine::ContentResult& r) { pending.SetResult(r); });
  const engine::ContentResult result = co_await pending;
  co_return result.ok;
}

}  // namespace Lumo
