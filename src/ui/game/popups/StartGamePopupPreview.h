#pragma once

namespace Tamberlo::Engine {
class GameObject;
class RectTransform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A still picture of a vehicle for the start popup's preview box: one interface image per sprite
/// the vehicle draws (chassis, wheels, driver, load), placed, turned and layered as they sit on the
/// vehicle, the whole scaled to fit the box.
class StartGamePopupPreview {
public:
    /// Name of the object holding the picture.
    static constexpr const char* kPictureName = "VehiclePicture";
    /// Part of the box's width and height left free on each side, fraction.
    static constexpr float kMargin = 0.08f;

    /// Builds the picture of vehicle (its active sprite renderers, in the vehicle's own space) in an
    /// object covering box. Null, with nothing added, when the vehicle draws no sprite or the box
    /// has no area.
    static Engine::GameObject* Build(const Engine::GameObject& vehicle, Engine::RectTransform& box);
};

}  // namespace Tamberlo
