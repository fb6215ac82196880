#pragma once

namespace Tamberlo::Engine::TestArt {

// 40 x 20 SVG pixels: the left square red, the right half blue on top and empty below.
inline constexpr const char* kTwoSquares =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
  <rect x="20" y="0" width="20" height="10" fill="#0000ff"/>
</svg>)";

// 100 x 100 SVG pixels of white, for tinting.
inline constexpr const char* kWhiteSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ffffff"/></svg>)";

}  // namespace Tamberlo::Engine::TestArt
