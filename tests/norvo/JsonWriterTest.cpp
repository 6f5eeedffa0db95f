// The SDK's JSON writer against the JSON library's own output: every escape case, invalid
// UTF-8 (replaced by U+FFFD as the library's replace mode does), and text one and two strings
// deep.
#include "norvo/util/JsonWriter.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using norvo::JsonWriter;

// Compares the text JsonWriter produces with what nlohmann's dump gives for the same value, so the
// library is the reference and few expected strings are written by hand. Library dumps compactly
// and replaces invalid UTF-8 instead of throwing. LibraryString repeats that dump to model strings
// inside strings, and Written makes the writer do the same at a given depth. Fixed cases and
// random bytes go through this pair, while the later tests cover containers, nested JSON text and
// numbers.
std::string Library(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The library's text of `s` as a JSON string, `depth` strings deep (the content, without the
// quotes, of the string holding the text one level up).
std::string LibraryString(const std::string& s, int depth) {
  std::string text = Library(Json(s));
  for (int d = 0; d < depth; ++d) {
    const std::string outer = Library(Json(text));
    // Dumping the text quotes and escapes it again, and the substr removes only the new outer
    // quotes. For the content a at depth 1, "a" becomes "\"a\"" and then \"a\".
    text = outer.substr(1, outer.size() - 2);
  }
  return text;
}

std::string Written(const std::string& s, int depth) {
  std::string out;
  JsonWriter(out, depth).String(s);
  return out;
}

// Taking int lets callers list values such as 0xC0 without a narrowing error where char is signed,
// and a zero byte is kept like the others.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(JsonWriterTest, StringsAreEscapedAsTheJsonLibraryDoesAtEveryDepth) {
  std::string controls;
  // Appending one character at a time keeps the leading NUL, which would end the text if it came
  // from a C string.
  for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
  struct Case {
    const char* name;
    std::string text;
  };
  // In the last two cases seven digits come first, so the quote is the eighth byte, and the two
  // bytes of the accented letter fall on either side of the boundary. The literal is split after
  // \xA9 because the hex escape would otherwise take in the digits and letters that follow.
  const Case cases[] = {
      {"empty", ""},
      {"plain", "Button_Jetpack"},
      {"every control character", controls},
      {"quotes and backslashes", R"(say "hi" \ and \" and \\)"},
      {"slash and delete stay", "a/b\x7f"},
      {"two, three and four byte characters", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {"lone continuation byte", Bytes({'a', 0x80, 'b'})},
      {"overlong two-byte form", Bytes({0xC0, 0xAF, 'x'})},
      {"overlong three-byte form", Bytes({0xE0, 0x80, 0xAF})},
      {"surrogate half", Bytes({0xED, 0xA0, 0x80})},
      {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80})},
      {"bytes never in UTF-8", Bytes({0xF5, 0xFF, 0xFE, 'z'})},
      {"sequence broken by ASCII", Bytes({0xE2, 0x28, 0xA1, '"'})},
      {"sequence broken by a new lead", Bytes({0xE2, 0x82, 0xC3, 0xA9})},
      {"sequence cut short at the end", Bytes({'o', 'k', 0xE2, 0x82})},
      {"four-byte sequence cut short", Bytes({0xF0, 0x9F, 0x98})},
      {"escape on an eight-byte boundary", "1234567\"89abcdef\\0123456\n"},
      {"non-ASCII on an eight-byte boundary", "1234567\xC3\xA9" "9abcdef\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    for (int depth = 0; depth <= JsonWriter::kMaxDepth; ++depth) {
      SCOPED_TRACE(std::string(c.name) + " at depth " + std::to_string(depth));
      EXPECT_EQ(Written(c.text, depth), LibraryString(c.text, depth));
    }
  }
}

TEST(JsonWriterTest, RandomBytesAreEscapedAsTheJsonLibraryDoes) {
  // The fixed seed gives the same byte sequence on each run, so a reported round can be
  // reproduced.
  std::mt19937 random(20261225);
  const std::string interesting = Bytes({0x00, 0x1F, '"', '\\', 'a', 0x7F, 0x80, 0xBF, 0xC2, 0xDF, 0xE0, 0xED,
                                         0xEF, 0xF0, 0xF4, 0xF5, 0xA0, 0x9F, 0x8F, 0x90});
  for (int round = 0; round < 20000; ++round) {
    std::string s(random() % 40, '\0');
    for (char& ch : s) {
      // About half the bytes come from the list of quotes, controls and UTF-8 boundary values.
      // Purely uniform bytes would seldom form valid or nearly valid sequences.
      ch = random() % 2 ? interesting[random() % interesting.size()] : static_cast<char>(random() % 256);
    }
    // Successive rounds step through the depths from 0 to kMaxDepth and start again.
    const int depth = round % (JsonWriter::kMaxDepth + 1);
    ASSERT_EQ(Written(s, depth), LibraryString(s, depth)) << "round " << round;
  }
}

TEST(JsonWriterTest, JsonValuesAndContainersAreWrittenAsTheJsonLibraryDumpsThem) {
  // The ordered type keeps z ahead of a, so member order is compared too. 2.0 must keep its
  // fraction, and 18446744073709551615 is the largest unsigned 64-bit value, beyond the signed
  // range.
  const Json value = Json::parse(R"({"z":1,"a":[true,false,null,2.0,-0.5,1e300,18446744073709551615,-7],
                                     "nested":{"q\"k":"v\\","empty":{},"none":[]}})");
  std::string out;
  JsonWriter(out).Json(value);
  EXPECT_EQ(out, Library(value));

  std::string built;
  JsonWriter w(built);
  w.BeginObject();
  w.Key("list");
  w.BeginArray();
  for (int i = 0; i < 3; ++i) {
    // The caller announces each array value with Element and each object member with Key before
    // writing it.
    w.Element();
    w.BeginObject();
    w.Key(norvo::JsonKey("i\"d"));
    w.Int(i);
    w.EndObject();
  }
  w.EndArray();
  w.Key("after");
  w.Null();
  w.EndObject();
  // In the library's braces, a list made up only of pairs that start with a string becomes an
  // object. The three inner objects are not such pairs, so they form an array.
  EXPECT_EQ(built, Library(Json{{"list", {{{"i\"d", 0}}, {{"i\"d", 1}}, {{"i\"d", 2}}}}, {"after", nullptr}}));
}

TEST(JsonWriterTest, JsonTextInsideAStringIsTheLibrarysStringOfThatText) {
  // The same steps run once into a plain writer and once through JsonText, so the nested text can
  // be checked against the library's quoting of the plain text.
  auto inner = [](JsonWriter& w) {
    w.BeginObject();
    w.Key("data");
    w.String(R"({"k":"a\"b"})");
    w.Key("n");
    w.Int(-12);
    w.EndObject();
  };
  std::string plain;
  JsonWriter plainWriter(plain);
  inner(plainWriter);
  std::string nested;
  JsonWriter(nested).JsonText(inner);
  EXPECT_EQ(nested, Library(Json(plain)));
  // The first parse undoes the outer string and the second reads the object in it, whose data
  // member is itself JSON text and must come back unchanged.
  EXPECT_EQ(Json::parse(Json::parse(nested).get<std::string>())["data"], R"({"k":"a\"b"})");
}

TEST(JsonWriterTest, NumbersTakeTheirShortestFormAndNonFiniteOnesAreNull) {
  std::string out;
  JsonWriter w(out);
  w.BeginArray();
  // The float 0.1f must print as 0.1, not as the longer digits it gets when widened to double. The
  // division gives infinity, which JSON cannot express, so null stands in its place.
  for (auto write : std::initializer_list<std::function<void()>>{
           [&] { w.Int(INT64_MIN); }, [&] { w.Float(420.5f); }, [&] { w.Float(0.1f); }, [&] { w.Double(0.1); },
           [&] { w.Double(1.0 / 0.0); }, [&] { w.Number(*norvo::Decimal::Parse("-0.050")); }}) {
    w.Element();
    write();
  }
  w.EndArray();
  EXPECT_EQ(out, "[-9223372036854775808,420.5,0.1,0.1,null,-0.05]");
}

}  // namespace
