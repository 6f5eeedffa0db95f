// Pictures fetched from a web address into an interface image or a material's texture property:
// the image is shown at once and takes the picture when it arrives; failures change nothing.
#include <gtest/gtest.h>

#include "engine/net/WebRequests.h"
#include "engine/picture/Picture.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "framework/core/CoreGame.h"
#include "framework/data/ManagerAsset.h"
#include "tests/support/HttpsFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/StepUntil.h"

using namespace Lumo;
using testing_support::HttpsFixture;
using testing_support::LogCapture;
using testing_support::StepUntil;

namespace {

// 3 x 2, all yellow.
const std::string kPng = testing_support::EncodePng(3, 2, std::vector<uint8_t>(24, 255));

// Serves pictures from a local HTTPS server to a headless world. The image under test starts
// hidden and with a placeholder sprite, so both the immediate showing and the later picture can be
// seen as changes.
class LoadPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    // Picture fetches run as routines on this object, so it has to exist before any test asks for
    // a picture.
    world->CreateNode("boot")->AddComponent<CoreGame>();
    CoreGame::DEV = true;  // a development build, where the framework's log lines show
    // The server's certificate is checked against this file; without it the HTTPS requests would
    // not be accepted.
    world->GetSystem<engine::WebRequests>().SetDefaultCaFile(HttpsFixture::CaFile());
    server.SetReply(200, kPng, "image/png");
    imageNode = world->CreateNode("picture");
    imageNode->SetActive(false);
    image = imageNode->AddComponent<engine::Image>();
    image->sprite = "ui/placeholder.png";
  }
  // Steps until the requests asked so far are answered and their answers handed over.
  void StepUntilAnswered(size_t requests = 1) {
    auto& web = world->GetSystem<engine::WebRequests>();
    // Both conditions are needed: nothing is in flight before the first request starts, and the
    // server counts a request before its answer is back. The count runs over the whole test, so
    // later calls pass the total so far.
    StepUntil(world, [&] { return server.RequestCount() >= requests && web.InFlight() == 0; });
    // A few more steps let the waiting routines take the finished answer and apply it.
    world.Step(3);
  }

  // Declared before the world, so the server is still there while the world and its requests are
  // torn down.
  HttpsFixture server;
  testing_support::HeadlessWorld world;
  engine::Node* imageNode = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(LoadPictureTest, ImageIsShownAtOnceAndTakesTheWholePictureWhenItArrives) {
  LogCapture log;
  ManagerAsset::LoadImage(image, server.Url("/avatar.png"));
  // Checked before any step, so the image must be shown by the call itself and not by the reply.
  EXPECT_TRUE(imageNode->ActiveSelf());
  EXPECT_TRUE(log.Contains("LOAD " + server.Url("/avatar.png")));
  StepUntilAnswered();
  // The sprite now names a picture made at run time in place of the placeholder's path.
  ASSERT_TRUE(engine::IsMadePictureKey(image->sprite)) << image->sprite;
  EXPECT_EQ(image->NativeSize(), engine::Vec2(3, 2));
  EXPECT_EQ(server.Requests()[0].path, "/avatar.png");
}

TEST_F(LoadPictureTest, MaterialTakesThePictureInTheNamedProperty) {
  auto* material = world->CreateNode("screen")->AddComponent<engine::Material>();
  ManagerAsset::LoadTexture(material, "_Detail", server.Url("/poster.png"));
  StepUntilAnswered();
  EXPECT_TRUE(engine::IsMadePictureKey(material->GetTexture("_Detail")));
  // A picture for a named property must leave the main texture alone. The main property's name,
  // used next, does end up in that field.
  EXPECT_TRUE(material->texture.empty());
  ManagerAsset::LoadTexture(material, engine::Material::kMainTexture, server.Url("/poster.png"));
  StepUntilAnswered(2);
  EXPECT_TRUE(engine::IsMadePictureKey(material->texture));
}

TEST_F(LoadPictureTest, FailedFetchesAndNonPicturesLeaveTheImageAsItWas) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The 404 row carries a good picture, so the status alone must refuse it. The HTML row arrives
  // as 200 with an image type, so neither of those is enough: the body has to decode.
  const Case cases[] = {
      {"not found", 404, kPng},
      {"server error", 500, ""},
      {"not a picture", 200, "<html>hello</html>"},
      {"truncated picture", 200, kPng.substr(0, 20)},
  };
  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    server.SetReply(c.status, c.body, "image/png");
    ManagerAsset::LoadImage(image, server.Url("/broken.png"));
    // The counter rises before the call, giving the total number of requests expected so far.
    StepUntilAnswered(++asked);
    EXPECT_EQ(image->sprite, "ui/placeholder.png");
    EXPECT_TRUE(log.Contains("not loaded"));
  }
}

TEST_F(LoadPictureTest, NothingIsFetchedForAnEmptyAddressOrAnImageGoneBeforeTheReply) {
  ManagerAsset::LoadImage(image, "");
  EXPECT_FALSE(imageNode->ActiveSelf()) << "an empty address does nothing at all";
  world.Step(3);
  EXPECT_EQ(server.RequestCount(), 0u);

  // The image is destroyed with no step in between, so the reply arrives for an object that is
  // gone. The request still goes out, which is why one answer can be waited for.
  ManagerAsset::LoadImage(image, server.Url("/late.png"));
  imageNode->Destroy();
  StepUntilAnswered();
  EXPECT_EQ(world->FindNode("picture"), nullptr);
}

TEST_F(LoadPictureTest, TheFetchOutlivesTheSceneObjectThatAskedForIt) {
  // The routine runs on the boot object, so a caller that goes away does not stop it.
  engine::Node* caller = world->CreateNode("popup");
  auto* shown = caller->AddComponent<engine::Image>();
  engine::Node* keeper = world->CreateNode("keeper");
  auto* kept = keeper->AddComponent<engine::Image>();
  // Both fetches are asked for before the caller is destroyed, and both must be answered. Just the
  // kept image is looked at afterwards, as the pointer to the other is no longer valid.
  ManagerAsset::LoadImage(kept, server.Url("/kept.png"));
  ManagerAsset::LoadImage(shown, server.Url("/gone.png"));
  caller->Destroy();
  StepUntilAnswered(2);
  EXPECT_TRUE(engine::IsMadePictureKey(kept->sprite));
}

}  // namespace
