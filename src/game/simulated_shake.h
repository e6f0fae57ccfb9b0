// How hard the keys and drags that stand in for a phone's motion shake it, measured
// against the game's own shake thresholds so both outcomes can be tried by hand.
#pragma once

#include "engine/input/simulated_motion.h"
#include "src/game/main_game_manager.h"
#include "src/game/mind_image_filter.h"
#include "src/motion/acceleration_state.h"

namespace tov {

inline constexpr SimulatedMotionTuning cSimulatedShake{
    .hardShakeLength = 4.0f,
    .gentleShakeLength = 1.4f,
    .shakeSwingsPerSecond = 6.0,
    .dragDeadZone = 200.0f,
    .dragPushPerSpeed = 1.0f / 500.0f,
    .maxDragPush = 8.0f,
};

// Hard is well above what a failed guess asks for; gentle counts as a shake yet stays
// below the strength that starts wearing the distortion away.
static_assert(cSimulatedShake.hardShakeLength > MainGameManager::cHardShakeAverage);
static_assert(cSimulatedShake.gentleShakeLength > AccelerationState::cShakeThreshold);
static_assert(cSimulatedShake.gentleShakeLength < MindImageFilter::cShakeAverage);

}  // namespace tov
