#pragma once
// Where a phone would show the networks' banners and medium rectangles, a person sees labelled
// strips: which network, which format. They lie over the game but take no touch away from it
// beyond their own rect.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace sdk {

inline constexpr const char* kBannerStripsObject = "SDK_Banners";

struct BannerStrip {
    // Both are the stand-ins' own constants: looked at every frame, so never copied.
    std::string_view network;
    std::string_view format;  // "Banner", "Medium rectangle"
    engine::Rect rect;        // canvas units
    bool operator==(const BannerStrip& o) const {
        return network == o.network && format == o.format && rect.x == o.rect.x && rect.y == o.rect.y &&
               rect.w == o.rect.w && rect.h == o.rect.h;
    }
};

// Builds the strips; they survive scene loads until removed.
engine::GameObject* build_banner_strips(engine::World& world, const std::vector<BannerStrip>& strips);

}  // namespace sdk
