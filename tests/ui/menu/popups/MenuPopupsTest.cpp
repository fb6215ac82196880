/*
 * Exercises the menu popups one at a time on bare objects instead of a built menu scene. A popup
 * is added to an inactive root, its fields are wired, and only then is the root activated, because
 * the popup may read those fields as soon as it wakes. Results are read back from the key store,
 * the coin channel, the log, the played clips and the state of the objects. The bonus panels and
 * the close buttons run as parameterised cases on top of the same fixture.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/SetCoinsChannel.h"
#include "engine/ui/Image.h"
#include "presentation/SpriteSwapper.h"
#include "ui/menu/MenuCoinHudController.h"
#include "ui/menu/MenuTestRig.h"
#include "ui/menu/popups/BuyCoinsPopup.h"
#include "ui/menu/popups/DeliveryInfoPopup.h"
#include "ui/menu/popups/NoCoinsPopup.h"
#include "ui/menu/popups/QuitPopup.h"
#include "ui/menu/popups/SettingsPopup.h"
#include "ui/menu/popups/UnlockBonusesPopup.h"

namespace Tamberlo::Testing {
namespace {

using ::testing::ElementsAre;

class MenuPopupsTest : public MenuTestRig {
protected:
    // The name yields two different sprites, so a test can tell the states apart: "Sound" asks for
    // "SoundOn" and "SoundOff". The object is parented before its components are added, which puts
    // them under the still inactive popup root.
    SpriteSwapper& Swapper(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& object = t.CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        object.AddComponent<Engine::Image>();
        auto& swapper = object.AddComponent<SpriteSwapper>();
        swapper.enabledSprite = Art(name + "On");
        swapper.disabledSprite = Art(name + "Off");
        return swapper;
    }

    SettingsPopup& Settings() {
        Engine::GameObject& root = Inactive("SettingsPopup");
        auto& popup = root.AddComponent<SettingsPopup>();
        popup._soundSpriteSwapper = &Swapper(root, "Sound");
        popup._musicSpriteSwapper = &Swapper(root, "Music");
        // The test connects the opening handler itself, before activation, so that opening the
        // popup refreshes its sprites. The callback captures the popup by reference and is stored
        // in that same popup.
        popup.onOpen.push_back([&popup] { popup.OnPopupOpen(); });
        root.SetActive(true);
        return popup;
    }
};

TEST_F(MenuPopupsTest, SettingsShowTheSwitchesAsTheyAreWhenTheyOpen) {
    // The two switches get opposite values, so a popup that drew both from one setting would fail.
    // The keys have to be in the store before the settings are initialised from it.
    store.SetInt("_sound_enabled_", 1);
    store.SetInt("_music_enabled_", 0);
    GameSettings::InitMusicAndSound();
    SettingsPopup& popup = Settings();
    t.Step();
    EXPECT_EQ(popup._soundSpriteSwapper->image->sprite(), popup._soundSpriteSwapper->enabledSprite);
    EXPECT_EQ(popup._musicSpriteSwapper->image->sprite(), popup._musicSpriteSwapper->disabledSprite);
}

TEST_F(MenuPopupsTest, SettingsSwitchesFlipAndStoreTheirKeysThroughTheSoundManager) {
    MenuSoundProbe sound(t.runtime(), {});
    t.Step();
    sound.music->PlayMenuTheme();
    SettingsPopup& popup = Settings();
    t.Step();
    popup.ToggleSound();
    // The default of -1 separates a key that was never written from a stored 0.
    EXPECT_EQ(store.GetInt("_sound_enabled_", -1), 0);
    popup.ToggleMusic();
    EXPECT_EQ(store.GetInt("_music_enabled_", -1), 0);
    EXPECT_TRUE(sound.musicSource()->mute()) << "the music player follows its switch";
    // A second press of each switch must bring back 1, which shows that the methods flip the state
    // and do not merely turn it off.
    popup.ToggleSound();
    popup.ToggleMusic();
    EXPECT_EQ(store.GetInt("_sound_enabled_", -1), 1);
    EXPECT_EQ(store.GetInt("_music_enabled_", -1), 1);
}

TEST_F(MenuPopupsTest, SettingsSwitchesStillStoreTheirKeysWithoutASoundManager) {
    // No sound probe is created here, so the popup has to reach the settings without a manager.
    // One press of each ends at 0, so both switches start on.
    SettingsPopup& popup = Settings();
    popup.ToggleSound();
    popup.ToggleMusic();
    EXPECT_EQ(store.GetInt("_sound_enabled_", -1), 0);
    EXPECT_EQ(store.GetInt("_music_enabled_", -1), 0);
    EXPECT_FALSE(GameSettings::SoundEnabled());
}

TEST_F(MenuPopupsTest, BuyingCoinsPlaysPurseRaisesTheChannelAndTheMenuCounterSavesThem) {
    MenuSoundProbe sound(t.runtime(), {"Purse"});
    Engine::GameObject& counterObject = Inactive("Coins");
    auto& counter = counterObject.AddComponent<MenuCoinHudController>();
    counter._setCoinsChannel = channels.setCoins;
    counterObject.SetActive(true);
    std::vector<int> raised;
    // The callback refers to a local vector while the channel belongs to the fixture, so it is
    // registered under this and removed again before the test returns.
    channels.setCoins->CoinsSet.AddFunction(this, [&raised](int amount) { raised.push_back(amount); });
    Engine::GameObject& root = Inactive("BuyCoinsPopup");
    auto& popup = root.AddComponent<BuyCoinsPopup>();
    popup._setCoinsChannel = channels.setCoins;
    root.SetActive(true);
    t.Step();

    popup.AddCoins(100);
    EXPECT_THAT(raised, ElementsAre(100));
    EXPECT_THAT(sound.Played(), ElementsAre("Purse"));
    // The popup is given only the channel; the total reaches the store through the counter
    // listening on it. Ending at 600 after adding 100 means the counter worked from a balance of
    // 500.
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", 0), 600);
    channels.setCoins->CoinsSet.RemoveFunction(this);
}

struct BonusCase {
    bool first;
    bool second;
    const char* shown;  ///< "vehicle", "episode", "full" or ""
};

class UnlockBonusesPopupTest : public MenuPopupsTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(UnlockBonusesPopupTest, ShowsThePanelOfTheTwoFlagsAndLogsThem) {
    // The flags are static and outlive a case, so both are assigned each time, and before
    // activation because the popup picks its panel then.
    GameSettings::FIRST_BONUS = GetParam().first;
    GameSettings::SECOND_BONUS = GetParam().second;
    Engine::GameObject& root = Inactive("UnlockBonusesPopup");
    auto& popup = root.AddComponent<UnlockBonusesPopup>();
    // Iterating over the addresses of the three pointer fields lets the loop fill them in. The
    // panels share one name and are told apart only by the field that holds them.
    for (auto** panel : {&popup._vehicleBonus, &popup._episodeBonus, &popup._fullBonus}) {
        *panel = &t.CreateObject("Panel");
        (*panel)->transform().SetParent(&root.transform(), false);
    }
    root.SetActive(true);
    const std::string shown = GetParam().shown;
    // No frame is stepped after activation, so the choice of panel has to be complete by the time
    // SetActive returns.
    EXPECT_EQ(popup._vehicleBonus->activeSelf(), shown == "vehicle");
    EXPECT_EQ(popup._episodeBonus->activeSelf(), shown == "episode");
    EXPECT_EQ(popup._fullBonus->activeSelf(), shown == "full");
    // The whole line is compared, including the capitals in True and False. The case {true, false}
    // must end in "SECOND_BONUS->False".
    const std::string line = std::string("[KELMOR:Bonus] GameSettings.FIRST_BONUS->") +
                             (GetParam().first ? "True" : "False") + " | GameSettings.SECOND_BONUS->" +
                             (GetParam().second ? "True" : "False");
    EXPECT_THAT(t.log().Texts(Engine::LogLevel::Info), ::testing::Contains(line));
}

INSTANTIATE_TEST_SUITE_P(Flags, UnlockBonusesPopupTest,
                         ::testing::Values(BonusCase{true, false, "vehicle"}, BonusCase{false, true, "episode"},
                                           BonusCase{true, true, "full"}, BonusCase{false, false, ""}),
                         [](const auto& info) {
                             // Test names need to be unique and free of punctuation; {true, false}
                             // becomes "FirstNoSecond".
                             return std::string(info.param.first ? "First" : "NoFirst") +
                                    (info.param.second ? "Second" : "NoSecond");
                         });

// Gives the close handlers of the different popup types one signature, so that a plain function
// pointer can hold them. T must be the type that the case's add function created, since the
// static_cast does not check it.
template <class T>
void CloseByButton(Popup& popup) {
    static_cast<T&>(popup).OnCloseButtonPressed();
}

// Pairs the creation of one popup type with its matching close call. The name serves both as the
// root object's name and as the test's suffix.
struct CloseCase {
    const char* name;
    std::function<Popup&(Engine::GameObject&)> add;
    void (*close)(Popup&);
};

class MenuPopupCloseTest : public MenuPopupsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MenuPopupCloseTest, TheCloseButtonClosesThePopup) {
    Engine::GameObject& root = Inactive(GetParam().name);
    Popup& popup = GetParam().add(root);
    root.SetActive(true);
    // The Ref turns false once the object is destroyed, so it can still be asked after the step,
    // when the plain popup reference must no longer be used.
    Engine::Ref<Engine::GameObject> object(&root);
    GetParam().close(popup);
    EXPECT_TRUE(popup.closing());
    t.Step();
    EXPECT_FALSE(object) << "without a closing animation the popup goes at once";
}

// The lambdas spell out Popup& as their return type; without it, the return type would be deduced
// as a value and the popup copied.
INSTANTIATE_TEST_SUITE_P(
    Popups, MenuPopupCloseTest,
    ::testing::Values(
        CloseCase{"Settings", [](Engine::GameObject& r) -> Popup& { return r.AddComponent<SettingsPopup>(); },
                  CloseByButton<SettingsPopup>},
        CloseCase{"BuyCoins", [](Engine::GameObject& r) -> Popup& { return r.AddComponent<BuyCoinsPopup>(); },
                  CloseByButton<BuyCoinsPopup>},
        CloseCase{"NoCoins", [](Engine::GameObject& r) -> Popup& { return r.AddComponent<NoCoinsPopup>(); },
                  CloseByButton<NoCoinsPopup>},
        CloseCase{"DeliveryInfo", [](Engine::GameObject& r) -> Popup& { return r.AddComponent<DeliveryInfoPopup>(); },
                  CloseByButton<DeliveryInfoPopup>},
        CloseCase{"UnlockBonuses", [](Engine::GameObject& r) -> Popup& { return r.AddComponent<UnlockBonusesPopup>(); },
                  CloseByButton<UnlockBonusesPopup>},
        CloseCase{"Quit", [](Engine::GameObject& r) -> Popup& { return r.AddComponent<QuitPopup>(); },
                  CloseByButton<QuitPopup>}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tamberlo::Testing
