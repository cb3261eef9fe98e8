#pragma once

namespace coachline::crossing {

// Tags the railway content gives what drivers watch at a level crossing.
inline constexpr const char* kClosedTag = "CrossingClosed";  // a lane's block, shown while the arms are down
inline constexpr const char* kWatchTag = "RailCrossing";     // where a lane's traffic waits, always there
inline constexpr const char* kTrainTag = "Train";            // every car of a train
inline constexpr const char* kArmTag = "CrossingArm";        // the plane a barrier arm sweeps, with its guard
// A train car whose centre is this close to where traffic waits is on the crossing or about to be.
inline constexpr float kTrainNear = 20.0f;

// The barrier arms' animator parameters.
inline constexpr const char* kTrainDown = "TrainDown";
inline constexpr const char* kTrainUp = "TrainUp";
// Set by the arm's guard while a vehicle stands where the arm would come down: the arm stays raised.
inline constexpr const char* kArmHeld = "Held";

}  // namespace coachline::crossing
