/*
 * Translates between layer names and indices through one fixed table, in which a name's position
 * is its layer index, and builds bit masks from names.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace Tamberlo::Engine {

namespace {
constexpr std::array<std::string_view, LayerMask::Count> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Layer_00", "Layer_01", "Layer_02", "Layer_03", "Layer_04", "Layer_05", "Vehicle", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
}

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return std::string(kNames[layer]);
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0. "Water" (4) and "UI" (5) give 16 | 32 =
    // 48.
    for (auto name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace Tamberlo::Engine
