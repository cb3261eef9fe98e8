#pragma once
#include <string>

#include "platform/store/ProgressStore.hpp"

// The player's assists: one progress key each, read where the assist acts (so a change in the
// Assists panel applies at once) and written only by that panel. Every assist is off by default.
namespace coachline::assists {

inline constexpr const char* kToggles = "Toggles";            // 0/1: holds latch
inline constexpr const char* kStopAssist = "StopAssist";      // 0/1: the bus brakes into the bay
inline constexpr const char* kAudioCues = "AudioCues";        // 0/1: spoken driving cues
inline constexpr const char* kColourAssist = "ColourAssist";  // 0/1: shapes and words beside colours
inline constexpr const char* kTextScale = "TextScale";        // 100, 125, 150 (percent)
inline constexpr const char* kGameSpeed = "GameSpeed";        // 100, 75, 50 (percent)
inline constexpr const char* kLargeControls = "LargeControls";  // 0/1: touch controls at 130 %

// Stem of the remapped bindings: "Key" + action name holds a key, "Pad" + action name a button.
inline constexpr const char* kKeyStem = "Key";
inline constexpr const char* kPadStem = "Pad";

inline constexpr int kTextScales[] = {100, 125, 150};
inline constexpr int kGameSpeeds[] = {100, 75, 50};

inline bool On(const cl::ProgressStore& store, const char* key) { return store.GetInt(key) != 0; }

// A stored value that is not one of `allowed` (a damaged or hand-edited save) reads as the first.
template <int N>
int Choice(const cl::ProgressStore& store, const char* key, const int (&allowed)[N]) {
    const int v = store.GetInt(key);
    for (int a : allowed)
        if (a == v) return v;
    return allowed[0];
}

inline int TextScale(const cl::ProgressStore& store) { return Choice(store, kTextScale, kTextScales); }
inline int GameSpeed(const cl::ProgressStore& store) { return Choice(store, kGameSpeed, kGameSpeeds); }

// The time scale a level runs at when not paused: the chosen game speed (without a store, full).
inline float LevelTimeScale(const cl::ProgressStore* store) {
    return store ? static_cast<float>(GameSpeed(*store)) / 100.0f : 1.0f;
}

}  // namespace coachline::assists
