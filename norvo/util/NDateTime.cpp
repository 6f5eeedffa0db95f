// Date-time text in the SDK's fixed format.
#include "norvo/util/NDateTime.h"

#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace norvo {

namespace {

// Converts between Unix milliseconds and calendar fields with integer arithmetic, asking the
// system for a zone only in Local. Formatting adds the offset to the seconds and splits them;
// Parse builds shown seconds and subtracts it. Both day conversions start the year in March, which
// puts the leap day last, and work in 400-year blocks of 146097 days. The shift of 719468 makes
// 1970-01-01 day 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int64_t year;
  unsigned month, day, hour, minute, second;
};

// Expects seconds with the offset already added.
Civil CivilFromLocalSeconds(int64_t s) {
  // Rounds down, so -1 gives day -1 and 86399 seconds, which is 23:59:59 on 1969-12-31.
  int64_t z = (s >= 0 ? s : s - 86399) / 86400;
  const int64_t secs = s - z * 86400;
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 is January; the year is raised by one below for January
  // and February.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  return {y, m, d, static_cast<unsigned>(secs / 3600), static_cast<unsigned>(secs % 3600 / 60),
          static_cast<unsigned>(secs % 60)};
}

// Rounds toward minus infinity for a positive b: -1 over 1000 gives -1, where plain division gives
// 0.
int64_t FloorDiv(int64_t a, int64_t b) { return (a >= 0 ? a : a - (b - 1)) / b; }

}  // namespace

NDateTime NDateTime::Local(int64_t unixMillis) {
  const std::time_t t = static_cast<std::time_t>(FloorDiv(unixMillis, 1000));
  std::tm tm{};
  localtime_r(&t, &tm);
  // The offset is the one in force at that instant, so daylight saving can change it between
  // dates.
  return {unixMillis, static_cast<int32_t>(tm.tm_gmtoff / 60)};
}

std::string NDateTime::ToString() const {
  const Civil c = CivilFromLocalSeconds(FloorDiv(unixMillis, 1000) + offsetMinutes * 60LL);
  // The sign is written separately, so -30 becomes -00:30 and does not lose its minus in a zero
  // hour.
  const int32_t off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}{}{:02}:{:02}", c.year, c.month, c.day, c.hour,
                     c.minute, c.second, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
}

std::string NDateTime::DateString() const {
  const Civil c = CivilFromLocalSeconds(FloorDiv(unixMillis, 1000) + offsetMinutes * 60LL);
  if (c.year < 0 || c.year > 9999) return fmt::format("{:04}-{:02}-{:02}", c.year, c.month, c.day);
  // Every log writes a date: digits by hand rather than through the formatter.
  const auto year = static_cast<unsigned>(c.year), month = static_cast<unsigned>(c.month), day = static_cast<unsigned>(c.day);
  const char text[10] = {static_cast<char>('0' + year / 1000),     static_cast<char>('0' + year / 100 % 10),
                         static_cast<char>('0' + year / 10 % 10),  static_cast<char>('0' + year % 10),
                         '-',                                      static_cast<char>('0' + month / 10),
                         static_cast<char>('0' + month % 10),     '-',
                         static_cast<char>('0' + day / 10),        static_cast<char>('0' + day % 10)};
  return std::string(text, sizeof text);
}

int64_t NDateTime::CivilDay() const {
  return FloorDiv(FloorDiv(unixMillis, 1000) + offsetMinutes * 60LL, 86400);
}

NDateTime NDateTime::StartOfDay() const {
  // The offset is taken off again to return to UTC: day 1 at +07:00 starts at 61200 seconds, 17:00
  // UTC on day 0.
  return {(CivilDay() * 86400 - offsetMinutes * 60LL) * 1000, offsetMinutes};
}

std::optional<NDateTime> NDateTime::Parse(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0;
  char sign = '+';
  int used = 0;
  int32_t offset = 0;
  // The %n stores how many characters were read and is not among the six counted fields; what
  // follows is the zone.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) == 6) {
    const std::string rest = text.substr(static_cast<size_t>(used));
    if (!rest.empty()) {
      if (rest == "Z") {
        offset = 0;
      } else if (std::sscanf(rest.c_str(), "%c%2d:%2d", &sign, &oh, &om) == 3 && (sign == '+' || sign == '-') &&
                 rest.size() == 6) {
        // The sign covers hours and minutes together, so -03:30 gives -210.
        offset = (sign == '-' ? -1 : 1) * (oh * 60 + om);
      } else {
        return std::nullopt;
      }
    }
  } else if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &mo, &d) == 3) {
    h = mi = s = 0;
  } else {
    return std::nullopt;
  }
  // A second of 60 is accepted and carries into the next minute.
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  const int64_t localSeconds = days * 86400 + h * 3600 + mi * 60 + s;
  return NDateTime{(localSeconds - offset * 60LL) * 1000, offset};
}

void to_json(nlohmann::json& j, const NDateTime& d) { j = d.ToString(); }

void from_json(const nlohmann::json& j, NDateTime& d) {
  auto parsed = NDateTime::Parse(j.get<std::string>());
  // Parse reports bad text as an empty result; JSON readers get an exception, and d keeps its
  // value.
  if (!parsed) throw std::invalid_argument("not a date-time: " + j.get<std::string>());
  d = *parsed;
}

}  // namespace norvo
