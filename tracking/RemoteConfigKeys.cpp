// The key table. Integer reads keep their low 32 bits; the capping gaps hold whole seconds in
// 64-bit floats; float reads go to 64-bit fields as they are and to 32-bit fields rounded.
#include "tracking/RemoteConfigKeys.h"

#include <array>

#include "ads/AdsController.h"
#include "tracking/Config.h"

namespace Lumo {
namespace {

// Maps each remote key to its default, its conversion and the static game field it fills. The
// loader walks the table twice: once to hand the defaults to the service, and once to read each
// value by its readAs and pass it to apply. The As helpers take the one variant alternative that
// the conversion produces, and std::get throws on another, so readAs and the helper used in apply
// must agree. DefaultAsRead supplies a value of the matching type when the service cannot give
// one.
bool AsBool(const RemoteValue& v) { return std::get<bool>(v); }
// Going through the unsigned type keeps the low 32 bits instead of clamping: 4294967297 becomes 1.
int32_t AsInt32(const RemoteValue& v) { return static_cast<int32_t>(static_cast<uint32_t>(std::get<int64_t>(v))); }
double AsDouble(const RemoteValue& v) { return std::get<double>(v); }
float AsFloat(const RemoteValue& v) { return static_cast<float>(std::get<double>(v)); }

// The lambda captures nothing, which lets it convert to the plain function pointer in RemoteKey.
// The target must therefore be a static field or another object with static storage.
#define VEXA_BOOL(name, def, target) \
  RemoteKey { name, RemoteDefault{def}, ReadAs::Bool, [](const RemoteValue& v) { target = AsBool(v); } }
// The braces around the default select the int32_t alternative of the variant and reject a
// constant that does not fit at compile time.
#define VEXA_INT(name, def, target) \
  RemoteKey { name, RemoteDefault{int32_t{def}}, ReadAs::Integer, [](const RemoteValue& v) { target = AsInt32(v); } }
// The default is a whole number although the value is read as a float, so 10 is stored as an
// integer and reaches the field as 10.0. This form is for 64-bit targets; 32-bit ones are written
// out with AsFloat. When segmentation is on, Config::CheckSetActiveAds later replaces the two
// CAPPING gaps filled this way.
#define VEXA_FLOAT(name, def, target) \
  RemoteKey { name, RemoteDefault{int32_t{def}}, ReadAs::Float, [](const RemoteValue& v) { target = AsDouble(v); } }

// The size must match the number of entries. Too many fail to compile, but too few leave entries
// at the end with a null key and a null apply, which the loader would then use. A new key needs
// its entry and a larger count.
const std::array<RemoteKey, 38> kKeys{{
    VEXA_BOOL("cf_active_inter_ad", true, Config::ACTIVE_INTER_ADS),
    VEXA_BOOL("cf_gma_flag_gdpr", true, Config::ENABLE_GMA_FLAG_GDPR),
    VEXA_INT("cf_level_show_rate", 0, AdsController::VALUE_CONFIG_LEVEL_SHOW_RATE),
    VEXA_INT("cf_inter_level_show", 0, AdsController::VALUE_CONFIG_INTER_LEVEL_SHOW),
    VEXA_FLOAT("cf_inter_time_delay_inter", 10, AdsController::CAPPING_TIME_INTER_BY_INTER_NOW),
    RemoteKey{"cf_time_reset_collapbanner", RemoteDefault{int32_t{12}}, ReadAs::Float,
              [](const RemoteValue& v) { AdsController::TIME_DELAY_RESET_COLLAPBANNER = AsFloat(v); }},
    VEXA_FLOAT("cf_reward_video_time_delay_inter", 1, AdsController::CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW),
    VEXA_FLOAT("cf_aoa_time_delay_inter", 1, AdsController::TIME_AOA_SHOWINTERTITIAL),
    // Nothing reads it; a value of 0 or less would mean no gap at all, so it falls back to 29.
    RemoteKey{"cf_inter_time_auto_ingame", RemoteDefault{int32_t{29}}, ReadAs::Float,
              [](const RemoteValue& v) {
                const double seconds = AsDouble(v);
                // The limit sits at the write, so server values and defaults both pass through it;
                // a value such as 45.5 is kept.
                Config::TIME_INTER_AUTO_INGAME = seconds <= 0 ? 29.0f : static_cast<float>(seconds);
              }},
    VEXA_BOOL("cf_enable_inter_back_popup", false, Config::ENABLE_INTER_BACK_POPUP),
    VEXA_BOOL("cf_enable_banner_active", true, Config::ENABLE_BANNER_ACTIVE),
    VEXA_BOOL("cf_enable_aoa_active", true, Config::ENABLE_AOA_ACTIVE),
    VEXA_BOOL("cf_enable_aoa_first_open_active", true, AdsController::AOA_FIRST_OPEN_ACTIVE),
    VEXA_BOOL("cf_enable_aoa_resume_active", true, AdsController::AOA_RESUME_ACTIVE),
    VEXA_BOOL("cf_enable_connectnetwork_active", true, Config::isCheckConnetNetwork),
    VEXA_BOOL("cf_active_check_type_user", false, Config::ACTIVE_CHECK_TYPE_USER),
    VEXA_BOOL("cf_active_banner_alway_type_user", true, Config::ACTIVE_BANNER_ALWAY_TYPE_USER),
    VEXA_INT("cf_capping_free_user_time_inter_by_inter", 10, Config::CAPPING_FREE_USER_TIME_INTER_BY_INTER),
    VEXA_INT("cf_capping_free_user_time_inter_by_reward", 10, Config::CAPPING_FREE_USER_TIME_INTER_BY_REWARD),
    VEXA_INT("cf_capping_ads_user_time_inter_by_inter", 10, Config::CAPPING_ADS_USER_TIME_INTER_BY_INTER),
    VEXA_INT("cf_capping_ads_user_time_inter_by_reward", 10, Config::CAPPING_ADS_USER_TIME_INTER_BY_REWARD),
    VEXA_INT("cf_capping_free_2_user_time_inter_by_inter", 10, Config::CAPPING_FREE_2_USER_TIME_INTER_BY_INTER),
    VEXA_INT("cf_capping_free_2_user_time_inter_by_reward", 10, Config::CAPPING_FREE_2_USER_TIME_INTER_BY_REWARD),
    VEXA_INT("cf_count_view_get_ads_1", 2, Config::COUNT_VIEW_GET_ADS_1),
    VEXA_INT("cf_count_view_get_ads_2", 4, Config::COUNT_VIEW_GET_ADS_2),
    VEXA_INT("cf_second_view_reward_add", 10, Config::SECOND_VIEW_REWARD_ADD),
    VEXA_INT("cf_level_first_check_type_user", 0, Config::LEVEL_FIRST_CHECK_TYPE_USER),
    VEXA_INT("cf_time_first_check_type_user", 10, Config::TIME_FIRST_CHECK_TYPE_USER),
    VEXA_INT("cf_max_count_check_wait", 1, Config::MAX_COUNT_CHECK_WAIT),
    RemoteKey{"cf_tile_win_rate_e", RemoteDefault{0.6f}, ReadAs::Float,
              [](const RemoteValue& v) { Config::TILE_WIN_RATE_E = AsFloat(v); }},
    VEXA_INT("cf_max_count_level_check_rate_win_e", 1, Config::MAX_COUNT_LEVEL_CHECK_RATE_WIN_E),
    VEXA_INT("cf_max_count_level_check_rate_win_sum", 2, Config::MAX_COUNT_LEVEL_CHECK_RATE_WIN_SUM),
    VEXA_INT("cf_time_add_wait_check", 10, Config::TIME_ADD_WAIT_CHECK),
    VEXA_INT("cf_max_time_start_to_end_level", 10, Config::MAX_TIME_START_TO_END_LEVEL),
    VEXA_INT("cf_time_add_to_type_user_drop", 10, Config::TIME_ADD_TO_TYPE_USER_DROP),
    VEXA_INT("cf_time_menu_check_user_what_doing", 10, Config::TIME_MENU_CHECK_USER_WHAT_DOING),
    VEXA_INT("cf_time_max_menu_check_to_level_start", 10, Config::TIME_MAX_MENU_CHECK_TO_LEVEL_START),
    VEXA_BOOL("cf_active_debug_log", false, Config::ACTIVE_DEBUG_LOG),
}};

#undef VEXA_BOOL
#undef VEXA_INT
#undef VEXA_FLOAT

}  // namespace

// The span points at the static table, so callers may keep it and need not copy the entries.
std::span<const RemoteKey> RemoteKeys() { return kKeys; }

// Turns a default into the type its apply function expects. A default of 12 read as Float becomes
// the double 12.0, while one of 10 read as Integer becomes a 64-bit 10. Without this step,
// std::get in the As helpers would throw.
RemoteValue DefaultAsRead(const RemoteKey& key) {
  if (const bool* b = std::get_if<bool>(&key.defaultValue)) return *b;
  if (const float* f = std::get_if<float>(&key.defaultValue)) {
    // Widening 0.6f to a double is exact, so AsFloat later gives back the same 32-bit value.
    if (key.readAs == ReadAs::Float) return static_cast<double>(*f);
    return static_cast<int64_t>(*f);
  }
  // Only the integer alternative is left here, since bool and float have returned above.
  const int32_t i = std::get<int32_t>(key.defaultValue);
  if (key.readAs == ReadAs::Float) return static_cast<double>(i);
  return static_cast<int64_t>(i);
}

}  // namespace Lumo
