// The JSON writer and its escaper.
#include "norvo/util/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace norvo {
namespace {

// What the escaper does with a byte: copy it, replace it with its escape, or check the UTF-8
// sequence it starts.
enum : uint8_t { kCopy = 0, kEscape = 1, kMultiByte = 2 };

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = c < 0x20 || c == '"' || c == '\\' ? kEscape : (c >= 0x80 ? kMultiByte : kCopy);
  return t;
}
constexpr std::array<uint8_t, 256> kClass = MakeClasses();

// The escapes of the 34 ASCII characters that have one, once to three times over.
class EscapeTable {
 public:
  EscapeTable() {
    for (int c = 0; c < 128; ++c) {
      if (kClass[c] != kEscape) continue;
      std::string once;
      switch (c) {
        case '"': once = "\\\""; break;
        case '\\': once = "\\\\"; break;
        case '\b': once = "\\b"; break;
        case '\t': once = "\\t"; break;
        case '\n': once = "\\n"; break;
        case '\f': once = "\\f"; break;
        case '\r': once = "\\r"; break;
        default: {
          static const char* hex = "0123456789abcdef";
          once = "\\u00";
          once += hex[c >> 4];
          once += hex[c & 15];
        }
      }
      escapes[0][c] = once;
      for (int level = 1; level <= JsonWriter::kMaxDepth; ++level) {
        std::string deeper;
        for (const char ch : escapes[level - 1][c]) {
          if (ch == '"' || ch == '\\') deeper += '\\';
          deeper += ch;
        }
        escapes[level][c] = deeper;
      }
    }
  }
  const std::string& Of(unsigned char c, int levels) const { return escapes[levels - 1][c]; }

 private:
  std::array<std::array<std::string, 128>, JsonWriter::kMaxDepth + 1> escapes;
};

const EscapeTable& Escapes() {
  static const EscapeTable table;
  return table;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `p` (lead byte 0x80 or above), or minus the
// number of bytes to drop for one replacement character: the invalid lead byte, or the bytes
// before the one that broke the sequence (that byte is read again).
int Utf8Sequence(const unsigned char* p, size_t available) {
  const unsigned char lead = p[0];
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;  // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;  // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (static_cast<size_t>(k) >= available) return -k;  // cut short by the end of the text
    const unsigned char b = p[k];
    const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!ok) return -k;
  }
  return length;
}

// Whether any of the eight bytes of `w` is below 0x20, a quote, a backslash or 0x80 and above.
// A byte below a bound borrows in (b - bound) & ~b; a borrow that runs on into a higher byte
// only ever follows a byte that was found already.
inline bool AnySpecial(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  auto anyZero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  const uint64_t control = (w - kOnes * 0x20) & ~w & kHigh;
  return (control | anyZero(w ^ (kOnes * '"')) | anyZero(w ^ (kOnes * '\\')) | (w & kHigh)) != 0;
}

template <class T>
void AppendNumber(std::string& out, T v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace

JsonKey::JsonKey(std::string_view keyName) : name(keyName) {
  text = ",\"";
  JsonWriter::Escape(text, name, 1);
  text += "\":";
}

JsonWriter::JsonWriter(std::string& target, int nestedDepth) : out(target), depth(nestedDepth) {
  if (depth < 0 || depth > kMaxDepth) throw std::invalid_argument("JSON can be written at most two strings deep");
}

void JsonWriter::Escape(std::string& out, std::string_view s, int levels) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  const EscapeTable& escapes = Escapes();
  size_t run = 0;  // the first byte not yet copied
  size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (!AnySpecial(w)) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = p[i];
    const uint8_t kind = kClass[c];
    if (kind == kCopy) {
      ++i;
      continue;
    }
    if (kind == kEscape) {
      out.append(s.data() + run, i - run);
      out += escapes.Of(c, levels);
      run = ++i;
      continue;
    }
    const int sequence = Utf8Sequence(p + i, n - i);
    if (sequence > 0) {
      i += static_cast<size_t>(sequence);
      continue;
    }
    out.append(s.data() + run, i - run);
    out.append(kReplacement, 3);
    i += static_cast<size_t>(-sequence);
    run = i;
  }
  out.append(s.data() + run, n - run);
}

void JsonWriter::Open(char c) {
  if (nesting == 64) throw std::length_error("JSON written more than 64 containers deep");
  out += c;
  outerFirst = (outerFirst << 1) | (first ? 1u : 0u);
  first = true;
  ++nesting;
}

void JsonWriter::Close(char c) {
  out += c;
  first = (outerFirst & 1u) != 0;
  outerFirst >>= 1;
  if (nesting > 0) --nesting;
}

void JsonWriter::Quote() {
  switch (depth) {
    case 0: out += '"'; break;
    case 1: out.append("\\\"", 2); break;
    default: out.append("\\\\\\\"", 4); break;
  }
}

void JsonWriter::Text(std::string_view text) {
  if (depth == 0) out.append(text);
  else Escape(out, text, depth);
}

void JsonWriter::Key(const JsonKey& key) {
  Text(key.Text(!first));
  first = false;
}

void JsonWriter::Key(std::string_view name) {
  Separate();
  Quote();
  Escape(out, name, depth + 1);
  Quote();
  out += ':';
}

void JsonWriter::Int(int64_t v) { AppendNumber(out, v); }

void JsonWriter::Float(float v) {
  if (std::isfinite(v)) AppendNumber(out, v);
  else Null();
}

void JsonWriter::Double(double v) {
  if (std::isfinite(v)) AppendNumber(out, v);
  else Null();
}

void JsonWriter::Number(const Decimal& v) { v.AppendTo(out); }

void JsonWriter::String(std::string_view s) {
  Quote();
  Escape(out, s, depth + 1);
  Quote();
}

std::string JsonWriter::Dump(const nlohmann::ordered_json& v) {
  std::string text;
  JsonWriter(text).Json(v);
  return text;
}

void JsonWriter::Json(const nlohmann::ordered_json& v) {
  switch (v.type()) {
    case nlohmann::ordered_json::value_t::object: {
      out += '{';
      bool firstMember = true;
      for (const auto& [key, value] : v.items()) {
        if (!firstMember) out += ',';
        firstMember = false;
        Quote();
        Escape(out, key, depth + 1);
        Quote();
        out += ':';
        Json(value);
      }
      out += '}';
      break;
    }
    case nlohmann::ordered_json::value_t::array: {
      out += '[';
      bool firstElement = true;
      for (const auto& element : v) {
        if (!firstElement) out += ',';
        firstElement = false;
        Json(element);
      }
      out += ']';
      break;
    }
    case nlohmann::ordered_json::value_t::string:
      String(v.get_ref<const std::string&>());
      break;
    default:
      // null, booleans and numbers in the library's own form (a whole double keeps its ".0").
      Text(v.dump());
  }
}

}  // namespace norvo
