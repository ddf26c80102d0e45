#pragma once

// Every sound the game plays, named once. KAVOManager preloads them at launch in the order of
// kPreloadedEffects; a screen plays one by name (KAVOManager::playEffect(sound::kPressed)) so a
// misspelt file is a compile error, not a silent tap.
namespace sound {

inline constexpr const char* kGameMusic = "sound/game_music.mp3";

inline constexpr const char* kPressed = "sound/pressed.mp3";               // every button press
inline constexpr const char* kPutDown = "sound/put_down.mp3";              // a part is put down
inline constexpr const char* kEnemyAttack = "sound/enemy_attack.mp3";      // an enemy's default attack
inline constexpr const char* kSelectAssemble = "sound/select_assemble.mp3";  // an assembly starts
inline constexpr const char* kSelectGame = "sound/select_game.mp3";        // a mini-game starts
inline constexpr const char* kCounting = "sound/counting.mp3";             // the count-down
inline constexpr const char* kEnemyHit = "sound/enemy_hit.msp3";           // spelt so in the content
inline constexpr const char* kFire = "sound/fire.mp3";                     // a weapon's default fire
inline constexpr const char* kReload = "sound/sound03.wav";                // target game: reload
inline constexpr const char* kEmptyGun = "sound/sound08.wav";              // target game: tap, no bullets
inline constexpr const char* kBullseye = "sound/sound10.wav";              // target game: > 84 points
inline constexpr const char* kHit1 = "sound/sound04.wav";                  // target game: the four hits
inline constexpr const char* kHit2 = "sound/sound05.wav";
inline constexpr const char* kHit3 = "sound/sound06.wav";
inline constexpr const char* kHit4 = "sound/sound07.wav";
inline constexpr const char* kMiss1 = "sound/sound13.wav";                 // target game: the two misses
inline constexpr const char* kMiss2 = "sound/sound14.wav";
inline constexpr const char* kPlaneShoot = "sound/sound_plane_shoot.wav";
inline constexpr const char* kPlaneExploded = "sound/sound_plane_exploded.wav";

// Loaded at launch in this order, after the music.
inline constexpr const char* kPreloadedEffects[] = {
    kPressed, kPutDown,  kEnemyAttack, kSelectAssemble, kSelectGame, kCounting, kEnemyHit,
    kFire,    kReload,   kEmptyGun,    kBullseye,       kHit1,       kHit2,     kHit3,
    kHit4,    kMiss1,    kMiss2,       kPlaneShoot,     kPlaneExploded,
};

}  // namespace sound
