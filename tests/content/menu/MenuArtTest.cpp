/*
 * Checks that the menu's pictures load and that SVG sources can be embedded in one another. The
 * first test feeds NestableBody a small document and compares its output exactly; the second loads
 * the art into a registry, inspects the sprites, and loads again to see that composed ones are
 * shared.
 */
#include "content/menu/MenuArt.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/AssetRegistry.h"
#include "engine/render/Sprite.h"

namespace Tamberlo {
namespace {

TEST(MenuArtTest, NestableBodyPrefixesEveryIdAndReferenceAndReadsTheViewBox) {
    const std::string svg =
        R"svg(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="10" height="20" viewBox="0 -20 10 20">)svg"
        R"svg(<defs><linearGradient id="sky"/><g id="tree"/></defs><rect fill="url(#sky)"/><use href="#tree"/></svg>)svg";
    std::string viewBox;
    // The prolog and the outer svg element are dropped, and the prefix goes on ids, url() fills
    // and href links alike. Changing only some of them would break the links inside the picture.
    const std::string body = MenuArt::NestableBody(svg, "a", viewBox);
    EXPECT_EQ(viewBox, "0 -20 10 20");
    EXPECT_EQ(body, R"svg(<defs><linearGradient id="asky"/><g id="atree"/></defs><rect fill="url(#asky)"/><use href="#atree"/>)svg");
    // Unusable input returns an empty body and also clears the viewBox left over from the call
    // before.
    EXPECT_EQ(MenuArt::NestableBody("not a picture", "a", viewBox), "");
    EXPECT_EQ(viewBox, "");
}

TEST(MenuArtTest, EveryPictureTheMenuUsesExistsAndTheComposedOnesReadBackAsPictures) {
    Engine::AssetRegistry registry;
    const MenuArt art = MenuArt::Load(registry);
    const Engine::Sprite* used[] = {art.panel,    art.button,   art.coinBadge, art.coin,      art.padlock,
                                    art.star,     art.starGrey, art.cupBronze, art.cupSilver, art.cupGold,
                                    art.settings, art.back,     art.play,      art.shop,      art.close,
                                    art.soundOn,  art.soundOff, art.musicOn,   art.musicOff,  art.tick,
                                    art.delivery, art.pig,      art.logo,      art.vehiclesIcon, art.sky,
                                    art.sun,      art.stage,    art.shadow,    art.confetti,  art.roundBadge,
                                    art.pointOn,  art.pointOff,  art.buttonBlue, art.buttonRed};
    for (std::size_t i = 0; i < std::size(used); ++i) {
        ASSERT_NE(used[i], nullptr) << "picture " << i;
        EXPECT_TRUE(used[i]->valid()) << used[i]->name();
    }
    for (std::size_t e = 0; e < 4; ++e) {
        // The remainder keeps the index within three backdrop layers, so the fourth episode looks
        // at layer 0 again.
        for (const Engine::Sprite* sprite :
             {art.episodeCards[e], art.episodePictures[e], art.lockedPictures[e], art.emblems[e], art.backdropLayers[e % 3]}) {
            ASSERT_NE(sprite, nullptr) << "episode " << e + 1;
            EXPECT_TRUE(sprite->valid()) << sprite->name();
        }
    }
    EXPECT_FLOAT_EQ(art.episodePictures[0]->pixelSize().x / art.episodePictures[0]->pixelSize().y, 320.0f / 360.0f)
        << "the picture fills the card's window exactly";
    // Equal pointers show that the second load reused the composed sprite.
    const MenuArt again = MenuArt::Load(registry);
    EXPECT_EQ(again.episodePictures[2], art.episodePictures[2]) << "composed once per registry";
}

}  // namespace
}  // namespace Tamberlo
