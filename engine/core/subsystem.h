#pragma once
// A part of the engine that the world holds without knowing its type: physics, input, UI,
// audio, render, device, prefs. Each lives in its own module, which creates it in its slot on
// first use (World::physics() and its kin are defined there), so core depends on none of them.
#include <cstddef>

namespace engine {

class World;

// The points of a frame at which the world calls its subsystems (see World::step).
enum class FramePhase { Physics, Input, Audio };

// One slot per subsystem. Within a phase the world calls the slots in this order, so input
// takes in its events before the UI routes them.
// Platform: the stand-ins for the phone's SDKs (ads, analytics); they deliver their callbacks
// in the input phase, after the UI, like any other message from the platform.
enum class SubsystemSlot : std::size_t { Physics, Input, Ui, Audio, Render, Device, Prefs, Platform, Count };

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // `dt` is the time the phase runs on: scaled for physics, unscaled for audio.
    virtual void frame(FramePhase /*phase*/, World& /*world*/, double /*dt*/) {}
};

}  // namespace engine
