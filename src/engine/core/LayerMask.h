#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tamberlo::Engine {

/// The fixed table of object layers (indices 0..31) and masks over them.
/// Layers 8..13 are the parallax layers "Layer_00".."Layer_05"; "Layer_01" is the route.
class LayerMask {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Layer00 = 8;
    static constexpr int Layer01 = 9;
    static constexpr int Layer02 = 10;
    static constexpr int Layer03 = 11;
    static constexpr int Layer04 = 12;
    static constexpr int Layer05 = 13;
    static constexpr int Vehicle = 14;
    static constexpr int Count = 32;

    /// Index of a named layer, -1 when the name is unknown (exact, case-sensitive).
    static int NameToLayer(std::string_view name);
    /// Name of a layer index, "" when unnamed.
    static std::string LayerToName(int layer);
    /// Mask with the bits of the named layers set (unknown names add nothing).
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// Mask with one layer's bit set.
    static constexpr std::uint32_t Bit(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
    /// Every layer.
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
};

}  // namespace Tamberlo::Engine
