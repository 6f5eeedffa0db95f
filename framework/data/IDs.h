// The catalogue of data ids: units, weapons, categories, sounds, attack kinds and effects.
#pragma once

#include <cstdint>

namespace Lumo {

// Compile-time number table by which data records can name units, weapons, sounds, attack kinds
// and effects. Numbers are unique only within one group: 1 is at once MAIN_CHARACTER_1,
// WEAPON_MACHINE_GUN, SOUND_ATTACK_SLASH and ATTACK_MELEE, and since all are plain int32_t, the
// compiler accepts an id of the wrong group. Units and weapons are also gathered in two arrays for
// looping, which are kept in step by hand.
struct IDs {
  // Units.
  static constexpr int32_t MAIN_CHARACTER_1 = 1;
  static constexpr int32_t PARTNER_1 = 101;
  static constexpr int32_t ENEMY_MELEE_1 = 1001;
  static constexpr int32_t ENEMY_TIVI = 1002;
  static constexpr int32_t ENEMY_BOMB_1 = 1003;
  static constexpr int32_t ENEMY_BALOON = 1004;
  static constexpr int32_t ENEMY_FLY_1 = 1005;
  static constexpr int32_t ENEMY_SNIPER_1 = 1006;
  static constexpr int32_t ENEMY_SNAIL_1 = 1007;
  // This id and the next have no weapon of the same number; the enemy weapons stop at 1007.
  static constexpr int32_t ENEMY_CHASE_1 = 1008;
  static constexpr int32_t ENEMY_BOSS_1 = 1009;

  // Categories.
  static constexpr int32_t UNIT_RARITY_COMMON = 1;
  static constexpr int32_t UNIT_RARITY_RARE = 2;
  static constexpr int32_t UNIT_RARITY_EPIC = 3;
  static constexpr int32_t UNIT_RARITY_LEGENDARY = 4;
  static constexpr int32_t UNIT_TYPE_COMMON = 1;

  // Attack sounds.
  static constexpr int32_t SOUND_ATTACK_SLASH = 1;
  static constexpr int32_t SOUND_ATTACK_BASH = 2;
  static constexpr int32_t SOUND_ATTACK_STAB = 3;
  static constexpr int32_t SOUND_ATTACK_SHOT = 4;

  static constexpr int32_t MAX_ = 999999;
  // The one constant here that is 0, so a zero-initialised field already reads as this value.
  static constexpr int32_t UNLOCK_BY_LEVEL = 0;
  static constexpr int32_t SKILL_KNOCKBACK_RES = 1;

  // Weapons.
  static constexpr int32_t WEAPON_MACHINE_GUN = 1;
  static constexpr int32_t WEAPON_SHOTGUN = 2;
  static constexpr int32_t WEAPON_UZI = 3;
  static constexpr int32_t WEAPON_MINIGUN = 4;
  static constexpr int32_t WEAPON_SNIPER = 5;
  static constexpr int32_t WEAPON_FROST = 6;
  static constexpr int32_t WEAPON_JUMPING_FRAGGER = 7;
  static constexpr int32_t WEAPON_FRUIT = 8;
  static constexpr int32_t WEAPON_FLAME = 9;
  static constexpr int32_t WEAPON_LASER = 10;
  // Partner weapons count on from 101, which is also the unit id PARTNER_1.
  static constexpr int32_t WEAPON_PARTNER_1_1 = 101;
  static constexpr int32_t WEAPON_PARTNER_1_2 = 102;
  static constexpr int32_t WEAPON_PARTNER_1_3 = 103;
  // Enemy weapons 1001 to 1007 reuse the numbers of the units 1001 to 1007, so 1002 is both
  // ENEMY_TIVI and WEAPON_ENEMY_TIVI; a lookup has to know which group it is in.
  static constexpr int32_t WEAPON_ENEMY_1 = 1001;
  static constexpr int32_t WEAPON_ENEMY_TIVI = 1002;
  static constexpr int32_t WEAPON_ENEMY_BOMB_1 = 1003;
  static constexpr int32_t WEAPON_ENEMY_BALOON = 1004;
  static constexpr int32_t WEAPON_ENEMY_FLY_1 = 1005;
  static constexpr int32_t WEAPON_ENEMY_SNIPER_1 = 1006;
  static constexpr int32_t WEAPON_ENEMY_SNAIL_1 = 1007;

  // Attack kinds.
  static constexpr int32_t ATTACK_MELEE = 1;
  static constexpr int32_t ATTACK_RANGE = 2;
  static constexpr int32_t ATTACK_TOSS = 3;
  static constexpr int32_t ATTACK_SHOT = 4;
  static constexpr int32_t ATTACK_HOMING = 5;

  // Effects on hit.
  static constexpr int32_t EFFECT_KNOCKBACK = 1;
  static constexpr int32_t EFFECT_KNOCKBACK_SHOT = 2;

  // Holds each unit constant above once, in ascending order. A new unit must be added here too, or
  // loops over the array pass it by.
  static constexpr int32_t kUnits[] = {MAIN_CHARACTER_1, PARTNER_1,     ENEMY_MELEE_1,  ENEMY_TIVI,   ENEMY_BOMB_1,
                                       ENEMY_BALOON,     ENEMY_FLY_1,   ENEMY_SNIPER_1, ENEMY_SNAIL_1,
                                       ENEMY_CHASE_1,    ENEMY_BOSS_1};
  // The same for weapons: own, partner, then enemy ids, ascending.
  static constexpr int32_t kWeapons[] = {
      WEAPON_MACHINE_GUN,  WEAPON_SHOTGUN,      WEAPON_UZI,          WEAPON_MINIGUN,         WEAPON_SNIPER,
      WEAPON_FROST,        WEAPON_JUMPING_FRAGGER, WEAPON_FRUIT,     WEAPON_FLAME,           WEAPON_LASER,
      WEAPON_PARTNER_1_1,  WEAPON_PARTNER_1_2,  WEAPON_PARTNER_1_3,  WEAPON_ENEMY_1,         WEAPON_ENEMY_TIVI,
      WEAPON_ENEMY_BOMB_1, WEAPON_ENEMY_BALOON, WEAPON_ENEMY_FLY_1,  WEAPON_ENEMY_SNIPER_1,  WEAPON_ENEMY_SNAIL_1};
};

}  // namespace Lumo
