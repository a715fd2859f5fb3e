#pragma once
// Images for the on-screen controls and icons: soft edges, festive colours, readable at a glance.
#include <string_view>

#include "engine/render/image.h"

namespace art {

enum class UiImage {
    RoundButton,         // 128x128
    RoundButtonPressed,  // 128x128, darker and sunk
    WideButton,          // 256x96
    WideButtonPressed,   // 256x96
    SliderTrack,         // 256x32
    SliderFill,          // 256x32, drawn over the track with a fill amount
    SliderHandle,        // 64x64
    JoystickBase,        // 256x256, see-through ring
    JoystickKnob,        // 128x128
    JoystickArrow,       // 64x64, points up; rotate to the stick direction
    BarFrame,            // 256x48
    BarFill,             // 256x48, fits inside the frame's rim
    CoinIcon,            // 64x64
    PauseIcon,           // 64x64
    TapIcon,             // 128x128, finger and ripples
};
constexpr int kUiImageCount = 15;

// Out-of-range values fall back to the nearest image.
engine::Image ui_image(UiImage id);
std::string_view ui_image_name(UiImage id);

}  // namespace art
