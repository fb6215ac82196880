/*
 * Checks that a PlaySound component passes a sound name on to the sound manager, which plays it
 * once on a pooled player.
 */
#include "presentation/PlaySound.h"

#include <gtest/gtest.h>

#include "presentation/SoundRig.h"

namespace Tamberlo {
namespace {

using PlaySoundTest = Testing::SoundRig;

TEST_F(PlaySoundTest, PlaysTheNamedSoundOnceThroughTheSoundManager) {
    Engine::AudioClip& purse = Clip("Purse", 0.4f);
    SoundManager& manager = Build({&purse});
    PlaySound& button = t.Spawn<PlaySound>("BuyButton");
    button.Play("Purse");
    const std::vector<SoundFx*> busy = BusyPlayers(manager);
    ASSERT_EQ(busy.size(), 1u);
    EXPECT_EQ(busy[0]->audioSource->clip(), &purse);
    EXPECT_FALSE(busy[0]->audioSource->loop());
}

// Build is not called, so there is no manager to pass the name to; the call must do nothing and
// leave the log empty.
TEST_F(PlaySoundTest, WithoutASoundManagerPlaysNothingAndReportsNothing) {
    PlaySound& button = t.Spawn<PlaySound>("BuyButton");
    button.Play("Purse");
    t.Step();
    EXPECT_TRUE(t.log().Lines().empty());
}

}  // namespace
}  // namespace Tamberlo
