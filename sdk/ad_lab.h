#pragma once
// The ad lab of the command line: one fill and one viewer for every simulated network, the
// analytics outbox in the data folder, and printing that outbox.
#include <filesystem>
#include <ostream>
#include <string>

#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk {

struct AdLab {
    sim::FillPolicy fill = sim::FillPolicy::always();
    sim::Viewer viewer = sim::Viewer::Watch;
    bool person_watches = false;  // a window: the test ad waits for its close button
};

// Sets every network of `world` up as `lab` says. Call it after seeding the world: the networks
// take their random stream from the world's seed when first made.
void set_up_ad_lab(engine::World& world, const AdLab& lab);

// Points the analytics client at the outbox in `data_dir`. False, with the reason, when it will
// not open; events then stay in memory for this run.
bool open_event_outbox(engine::World& world, const std::filesystem::path& data_dir, std::string& error);

// Writes every kept event as one JSON line, oldest first, and a note of what was dropped to `note`.
// False, with the reason, when the outbox cannot be read.
bool print_events(const std::filesystem::path& data_dir, std::ostream& out, std::ostream& note, std::string& error);

}  // namespace sdk
