/*
 * Checks that the component leaves at most one of its child objects active, with the threshold as
 * the chance in percent that one is shown. One test replays the same seeded draws beside the
 * component and expects the same pick, while the other counts outcomes over many trials. Each
 * trial instantiates a fresh prefab and reads the result from the variants' active flags straight
 * afterwards, without stepping a frame.
 */
#include "objects/contact/RandomObjectEnabler.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

class RandomObjectEnablerTest : public ContactTestRig {
protected:
    /// An enabler over `count` variant children, all authored active, created with the given threshold.
    std::vector<Engine::GameObject*> Enabler(float threshold, int count) {
        std::vector<Engine::GameObject*> variants;
        prefabs_.emplace_back("Variants", [&variants, threshold, count](Engine::GameObject& root) {
            auto& enabler = root.AddComponent<RandomObjectEnabler>();
            enabler.enableProbabilityTreshold = threshold;
            for (int i = 0; i < count; ++i) {
                Engine::GameObject& variant = root.scene().CreateGameObject("Variant");
                variant.transform().SetParent(&root.transform(), false);
                enabler.objects.emplace_back(&variant);
                variants.push_back(&variant);
            }
        });
        runtime().Instantiate(prefabs_.back());
        return variants;
    }

    // Gives -1 when no variant is active, and fails the test when a second active one turns up.
    static int ActiveIndex(const std::vector<Engine::GameObject*>& variants) {
        int active = -1;
        for (std::size_t i = 0; i < variants.size(); ++i)
            if (variants[i]->activeSelf()) {
                EXPECT_EQ(active, -1) << "two variants shown";
                active = static_cast<int>(i);
            }
        return active;
    }

    // Appending to a deque leaves references to the earlier prefabs valid.
    std::deque<Engine::Prefab> prefabs_;
};

TEST_F(RandomObjectEnablerTest, ASeededRunShowsTheVariantItsDrawsPick) {
    struct Case {
        float threshold;
        int variants;
    };
    const Case cases[] = {{100.0f, 3}, {100.0f, 1}, {50.0f, 4}, {30.0f, 3}, {0.0f, 3}, {100.0f, 0}};
    std::uint64_t seed = 7;
    for (const Case& c : cases) {
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " variants " << c.variants << " seed " << seed);
            runtime().random().Seed(seed);
            Engine::Random expected(seed++);
            // The draws must come in the component's order: first the roll, then the pick, which
            // is drawn only if the roll is below the threshold. At 50, a roll of 49 shows a
            // variant and a roll of 50 shows none.
            const int roll = expected.Range(0, 100);
            int pick = -1;
            if (c.threshold > static_cast<float>(roll) && c.variants > 0) pick = expected.Range(0, c.variants);
            EXPECT_EQ(ActiveIndex(Enabler(c.threshold, c.variants)), pick);
        }
    }
}

TEST_F(RandomObjectEnablerTest, TheThresholdIsTheChanceInPercentThatOneIsShown) {
    struct Case {
        float threshold;
        int lowest;
        int highest;
    };
    // 400 draws each; the bounds lie well outside what a uniform 0..99 draw makes likely.
    const Case cases[] = {{0.0f, 0, 0}, {30.0f, 90, 150}, {100.0f, 400, 400}};
    // At 30 the expected count is 400 * 0.3 = 120 with a standard deviation of about 9, so both
    // bounds are over three deviations away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        int shown = 0;
        for (int i = 0; i < 400; ++i)
            if (ActiveIndex(Enabler(c.threshold, 2)) >= 0) ++shown;
        EXPECT_GE(shown, c.lowest);
        EXPECT_LE(shown, c.highest);
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
