#pragma once
#include <string_view>

#include "platform/Component.hpp"
#include "platform/Registry.hpp"
#include "platform/physics/Physics.hpp"

namespace coachline {

// A seat in the bus: its trigger seats the one passenger it belongs to, shows the seated
// figure (its first child) and counts the passengers until the level's number is aboard.
class SitChar : public cl::Component {
public:
    static constexpr const char* TypeName = "SitChar";

    static inline int Count = 0;  // passengers seated so far; back to 0 only when it reaches lvldummycount

    // Which passenger's figure a seat's trigger takes, by the names of the two objects.
    struct Seat {
        std::string_view passenger;
        std::string_view trigger;
    };
    static const Seat kSeats[17];  // every seat of the bus

    void OnTriggerEnter(cl::Collider& other) override;

    static void Describe(cl::TypeBuilder<SitChar>& t);

private:
    void SeatPassenger(cl::GameObject& passenger);
};

}  // namespace coachline
