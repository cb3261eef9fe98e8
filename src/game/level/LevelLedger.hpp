#pragma once

namespace coachline {

// What the level now running has paid and charged, in coins, for its completion summary.
// Each amount is added where the coins change hands; the level controller's first frame
// starts a new ledger.
class LevelLedger {
public:
    static inline int earned = 0;  // fares paid at the drop-off
    static inline int fines = 0;   // red lights
    static inline int tolls = 0;   // toll plazas paid with coins
    static inline int fuel = 0;    // fuel bought with coins

    static void Clear() {
        earned = 0;
        fines = 0;
        tolls = 0;
        fuel = 0;
    }
    // Earned less every charge: what the level added to the balance.
    static long long Net() { return static_cast<long long>(earned) - fines - tolls - fuel; }
};

}  // namespace coachline
