#pragma once
// The "Loading" scene built in code: the evening sky over the rooftops, kites, the title and
// the fill bar that Loading_Script fills.
#include "engine/core/world.h"
#include "scenes/loading/tuning.h"

namespace loading {

inline constexpr const char* kCanvas = "Loading_Canvas";
inline constexpr const char* kFillBar = "Fill_Bar";
inline constexpr const char* kScript = "Loading";

void build_loading(engine::World& world, const LoadingTuning& tuning = default_tuning());

}  // namespace loading
