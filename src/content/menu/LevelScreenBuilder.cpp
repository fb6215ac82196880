/*
 * Lays out the level screen as a tree of UI objects and returns pointers to the parts that other
 * menu code needs. Build makes the covering screen with its back button, badge and grid panel,
 * then calls Tile once per level in rising order, so level n ends up at index n - 1 of the
 * returned list. Tile puts a LevelSelector on the tile object itself and hands it the number, the
 * sprites to choose from and the child objects it works with.
 */
#include "content/menu/LevelScreenBuilder.h"

#include <string>

#include "content/menu/MenuBuildContext.h"
#include "content/menu/MenuWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "ui/menu/LevelSelector.h"
#include "ui/menu/MenuController.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using W = MenuWidgets;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr float kTile = 190.0f;
constexpr glm::vec2 kStep{230.0f, 214.0f};
constexpr glm::vec2 kGridCentre{0.0f, -80.0f};
constexpr glm::vec4 kTileTint{0.42f, 0.6f, 0.95f, 1.0f};

LevelSelector& Tile(GameObject& grid, int levelNum, const MenuBuildContext& context) {
    const MenuArt& art = context.art;
    // Levels count from 1 and cells from 0, hence the minus one. Level 8 has index 7, which gives
    // row 1 and column 2.
    const int row = (levelNum - 1) / LevelScreenBuilder::kColumns;
    const int column = (levelNum - 1) % LevelScreenBuilder::kColumns;
    // The 2.0 and 1.5 are half of the last column and row index of a 5 by 4 grid, so they must
    // change together with kColumns or kLevels. Rows go downwards as y falls: level 1 lands at
    // (-460, 321), level 8 at (0, 107) and level 20 at (460, -321).
    const glm::vec2 position{kStep.x * (static_cast<float>(column) - 2.0f), kStep.y * (1.5f - static_cast<float>(row))};
    GameObject& tile = W::Element(grid, "Level" + std::string(levelNum < 10 ? "0" : "") + std::to_string(levelNum),
                                  kCentre, position, {kTile, kTile});
    W::Sliced(tile, art.panel, MenuArt::kPanelBorder, kTileTint, true);
    auto& level = tile.AddComponent<LevelSelector>();
    level.levelNum = levelNum;
    level.cupBronze = art.cupBronze;
    level.cupSilver = art.cupSilver;
    level.cupGold = art.cupGold;
    level.icoE01 = art.emblems[0];
    level.icoE02 = art.emblems[1];
    level.icoE03 = art.emblems[2];
    level.icoE04 = art.emblems[3];

    GameObject& number = W::Element(tile, "LevelNum", kCentre, {-8.0f, 18.0f}, {kTile, 110.0f});
    level.levelNumText = &W::Text(number, std::to_string(levelNum), 80.0f, W::kWhite);
    GameObject* stars[3] = {};
    const glm::vec2 starPositions[3] = {{-50.0f, 34.0f}, {0.0f, 42.0f}, {50.0f, 34.0f}};
    for (int s = 0; s < 3; ++s) {
        stars[s] = &W::Element(tile, "Star" + std::to_string(s + 1), kBottom, starPositions[s], {52.0f, 52.0f});
        W::Picture(*stars[s], art.star);
    }
    level.star1 = stars[0];
    level.star2 = stars[1];
    level.star3 = stars[2];
    GameObject& padlock = W::Element(tile, "Padlock", kBottomRight, {-34.0f, 34.0f}, {80.0f, 80.0f});
    W::Picture(padlock, art.padlock);
    level.padlock = &padlock;
    GameObject& cup = W::Element(tile, "Cup", kTopRight, {-36.0f, -38.0f}, {64.0f, 64.0f});
    level.cupImage = &W::Picture(cup, art.cupBronze);
    // The emblem is a child of the cup, so it is placed against the cup's corner and goes wherever
    // the cup goes.
    GameObject& emblem = W::Element(cup, "Emblem", kBottomRight, {6.0f, -4.0f}, {36.0f, 36.0f});
    level.icoImage = &W::Picture(emblem, art.emblems[0]);

    // The handler keeps a reference to the component, so the LevelSelector has to stay on the tile
    // for as long as the tile can be clicked.
    W::MakeButton(tile, [&level] { level.LoadLevel(); });
    return level;
}

}  // namespace

LevelScreenBuilder::Screen LevelScreenBuilder::Build(GameObject& canvasRoot, const MenuBuildContext& context) {
    Screen built;
    GameObject& screen = W::Covering(canvasRoot, "LevelScreen");
    built.screen = &Engine::RectTransform::Of(screen);
    MenuController* controller = context.controller;
    // The controller pointer is copied into the handler, which then does not depend on the context
    // after Build returns. With a null controller the button is still built but does nothing.
    W::IconButton(screen, "BackButton", kTopLeft, {100.0f, -90.0f}, 130.0f, context.art.back, [controller] {
        if (controller) controller->BackToEpisodeCenter();
    });
    GameObject& badge = W::Element(screen, "EpisodeBadge", {0.5f, 1.0f}, {-345.0f, -90.0f}, {132.0f, 132.0f});
    built.episodeBadge = &W::Picture(badge, context.art.emblems[0]);

    GameObject& grid = W::Element(screen, "Grid", kCentre, kGridCentre, {1240.0f, 880.0f});
    W::Sliced(grid, context.art.panel, MenuArt::kPanelBorder, {0.15f, 0.17f, 0.29f, 0.45f});
    for (int levelNum = 1; levelNum <= kLevels; ++levelNum) built.levels.push_back(&Tile(grid, levelNum, context));
    return built;
}

}  // namespace Tamberlo
