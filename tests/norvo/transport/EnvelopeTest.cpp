// Envelope forms and reply checks against the loopback collector.
#include <gtest/gtest.h>

#include "norvo/analytics/NEventLog.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NSdkException.h"
#include "norvo/transport/LogWrapper.h"
#include "tests/norvo/transport/TransportFixture.h"

namespace norvo_test {
namespace {

using Json = nlohmann::json;

// Checks three things: the envelope built from one log, the text of a batch of envelopes, and how
// replies are judged. Each fixture test starts with a booted SDK whose endpoint is the loopback
// server, so a Send call makes a real post that the server records. Verdicts that Send does not
// return are read from the lines the host logged. The reply-parsing table at the end needs no SDK
// or server and works on text alone.
class EnvelopeTest : public TransportTest {
 protected:
  EnvelopeTest() { Boot(); }
};

TEST_F(EnvelopeTest, SingleEnvelopeCarriesTheRecordAsTextWithItsMembersInOrder) {
  norvo::NEventLog log("door_open", Json::object());
  norvo::DataWrapper envelope(log);
  const auto j = envelope.ToJsonObject();
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  // This order is not alphabetical, so it holds only while ToJsonObject gives an ordered object; a
  // plain nlohmann::json would sort "clientSendTime" first.
  EXPECT_EQ(keys, (std::vector<std::string>{"data", "clientSendTime", "event", "packageName", "platform"}));
  EXPECT_EQ(j["clientSendTime"], log.CreatedTime());
  EXPECT_EQ(j["event"], "n_sdk_event_data");
  EXPECT_EQ(j["packageName"], norvo::NDeviceInfoRepo::PackageName());
  EXPECT_FALSE(j["packageName"].get<std::string>().empty());
  EXPECT_EQ(j["platform"], "android");
  // The record travels as JSON text inside the envelope, so it has to be parsed a second time
  // before its uuid can be read.
  EXPECT_EQ(Json::parse(j["data"].get<std::string>())["uuid"], log.uuid);
  EXPECT_EQ(envelope.URL(), server.Url("/event-log-v2"));
  EXPECT_EQ(norvo::TestWrapper(log).URL(), server.Url("/fake/event-log-v2"));
}

TEST_F(EnvelopeTest, EnvelopesAndTheBatchAreTheJsonLibrarysTextOfTheirMembers) {
  using Ordered = nlohmann::ordered_json;
  // Indent -1 gives the compact form. The replace handler turns invalid UTF-8 into U+FFFD, where
  // the default handler would throw on the awkward text below.
  auto dump = [](const Ordered& j) { return j.dump(-1, ' ', false, Ordered::error_handler_t::replace); };
  // Mixes characters that need escaping (quote, backslash, control byte, newline), valid two-byte
  // and four-byte UTF-8, and three kinds of broken UTF-8: a stray byte, a wrong continuation byte
  // and a sequence cut off at the end.
  const std::string awkward = "q\"uote\\ \x01\n \xC3\xA9\xF0\x9F\x98\x80 bad:\xFF\xE2\x28\xA1 cut\xE2\x82";
  std::vector<norvo::DataWrapper> envelopes;
  for (int i = 0; i < 5; ++i) envelopes.emplace_back(norvo::NEventLog(awkward, Json{{"i", i}, {"where", awkward}}));
  envelopes.emplace_back(awkward, 1773172800000, awkward);  // an envelope made from text
  auto list = Ordered::array();
  for (const auto& envelope : envelopes) {
    const Ordered members{{"data", envelope.data},
                          {"clientSendTime", envelope.clientSendTime},
                          {"event", envelope.event},
                          {"packageName", envelope.packageName},
                          {"platform", envelope.platform}};
    EXPECT_EQ(envelope.ToJson(), dump(members));
    // Envelopes enter the list as strings, not as objects, so the batch text escapes each of them
    // once more.
    list.push_back(dump(members));
  }
  const norvo::BatchWrapper batch(envelopes);
  EXPECT_EQ(batch.data, dump(list));
  EXPECT_EQ(batch.Count(), envelopes.size());
  EXPECT_EQ(norvo::BatchWrapper({}).data, "[]");
}

// Only a line break after the text is tolerated; a different first letter is already a refusal.
// Send gives true in all four cases, so its result says that the post went through, not that the
// collector accepted the log.
TEST_F(EnvelopeTest, SingleReplyIsAcceptedOnlyAsTheExactSuccessText) {
  struct Case {
    std::string reply;
    bool accepted;
  };
  const Case cases[] = {
      {"Request processed successfully.", true},
      {"Request processed successfully.\n", true},
      {"request processed successfully.", false},
      {"Request failed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // The host keeps its lines across the cases, so success is measured as the growth since this
    // point.
    const size_t ok = host->Count("n_sdk_event_data has been sent successfully", norvo::NLogLevel::Info);
    server.SetReply(200, c.reply, "text/plain");
    norvo::NEventLog log("door_open", Json::object());
    norvo::DataWrapper envelope(log);
    EXPECT_TRUE(envelope.Send());
    EXPECT_EQ(host->Count("n_sdk_event_data has been sent successfully", norvo::NLogLevel::Info) - ok,
              c.accepted ? 1u : 0u);
    EXPECT_EQ(host->Count("n_sdk_event_data has been sent failed with the response of: " + c.reply,
                          norvo::NLogLevel::Error),
              c.accepted ? 0u : 1u);
  }
  const auto posts = RequestsOn("/event-log-v2");
  // Four cases gave four posts, so a refused reply does not make Send post again.
  ASSERT_EQ(posts.size(), 4u);
  EXPECT_EQ(posts[0].method, "POST");
  // Tests the start only, so a charset after the media type is allowed.
  EXPECT_EQ(posts[0].Header("Content-Type").rfind("application/json", 0), 0u);
  EXPECT_EQ(posts[0].Header("Connection"), "keep-alive");
  EXPECT_EQ(Json::parse(posts[0].body)["event"], "n_sdk_event_data");
}

TEST_F(EnvelopeTest, FailedSinglePostThrowsTheStatusNameAndBody) {
  server.SetReply(404, "no such path", "text/plain");
  norvo::NEventLog log("door_open", Json::object());
  try {
    norvo::DataWrapper(log).Send();
    FAIL() << "a 404 must throw";
  } catch (const norvo::NSdkException& e) {
    // The status name and the body are joined with nothing between them: "NotFound" + "no such
    // path".
    EXPECT_EQ(std::string(e.what()), "NotFoundno such path");
  }
}

TEST(BatchResponseTest, OnlyTheBatchResponseShapeParses) {
  struct Case {
    const char* text;
    bool parses;
    size_t errors;
  };
  // Both counts must be present as numbers. The errors member may be missing or null, which gives
  // an empty list, but an object in its place is refused.
  const Case cases[] = {
      {R"({"successCount":3,"failCount":0})", true, 0},
      {R"({"successCount":2,"failCount":1,"errors":[{"exception":"bad","data":"x"}]})", true, 1},
      {R"({"successCount":2,"failCount":1,"errors":null})", true, 0},
      {"<html>proxy error</html>", false, 0},
      {R"({"successCount":3,)", false, 0},
      {R"({"ok":true})", false, 0},
      {R"([1,2])", false, 0},
      {R"({"successCount":"3","failCount":0})", false, 0},
      {R"({"successCount":3,"failCount":0,"errors":{}})", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.parses) {
      EXPECT_EQ(norvo::BatchProcessResponse::Parse(c.text).errors.size(), c.errors);
    } else {
      EXPECT_THROW(norvo::BatchProcessResponse::Parse(c.text), std::invalid_argument);
    }
  }
}

}  // namespace
}  // namespace norvo_test
