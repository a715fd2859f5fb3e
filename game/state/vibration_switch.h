#pragma once
// The vibration switch of the settings panels, on the home screen and in a level alike.

namespace engine {
class World;
}

namespace vibration_switch {

// Flips the stored switch (only 1 counts as on) and buzzes once when it is turned on, as a
// sample of what was chosen. Returns whether it is on now.
bool toggle(engine::World& world);

}  // namespace vibration_switch
