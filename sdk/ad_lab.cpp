/*
 * Applies the ad lab's settings to a world's simulated networks, and attaches or prints the
 * analytics outbox kept in a data folder.
 */
#include "sdk/ad_lab.h"

#include "engine/core/world.h"
#include "sdk/analytics/analytics.h"
#include "sdk/platform.h"

namespace sdk {

void set_up_ad_lab(engine::World& world, const AdLab& lab) {
    auto& net = sim_network(world);
    // Starts from the current defaults, so settings other than fill and viewer keep their values.
    sim::NetworkConfig c = net.defaults();
    c.fill = lab.fill;
    c.viewer = lab.viewer;
    net.set_defaults(c);
    net.set_interactive(lab.person_watches);
}

bool open_event_outbox(engine::World& world, const std::filesystem::path& data_dir, std::string& error) {
    auto box = analytics::Outbox::open(data_dir, analytics::Outbox::kDefaultCapacity, &error);
    if (!box) return false;
    analytics::analytics(world).set_outbox(std::move(box));
    return true;
}

bool print_events(const std::filesystem::path& data_dir, std::ostream& out, std::ostream& note, std::string& error) {
    std::error_code ec;
    // Checked before opening, so a folder with no outbox yet gives a note and success, not an
    // error.
    if (!std::filesystem::exists(analytics::Outbox::file_in(data_dir), ec)) {
        note << "No analytics events have been kept in " << data_dir.string() << " yet.\n";
        return true;
    }
    auto box = analytics::Outbox::open(data_dir, analytics::Outbox::kDefaultCapacity, &error, false);
    if (!box) return false;
    // Events go to out and remarks to note, so out receives nothing but JSON lines.
    for (const auto& e : box->events()) out << analytics::to_json_line(e) << '\n';
    note << box->size() << " analytics events kept";
    // With 3 events kept and 2 dropped, the note reads "3 analytics events kept, 2 older ones
    // dropped to keep the outbox small."
    if (box->dropped() > 0) note << ", " << box->dropped() << " older ones dropped to keep the outbox small";
    note << ".\n";
    return true;
}

}  // namespace sdk
