/*
 * Registers the menu's popups and the confetti burst as prefabs whose contents are built by code
 * each time one is made. Register ties a resource path to a builder function. A popup builder adds
 * its popup component first, passes it to Frame for the shared window, title and open and close
 * animation, then fills the returned window and connects the buttons to the component's methods.
 * Texts are translated during building, so an instance keeps the language it was built in. The
 * burst skips Frame and only sets up its own canvas and component.
 */
#include "content/menu/MenuPopupTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/menu/MenuArt.h"
#include "content/menu/MenuTerms.h"
#include "content/menu/MenuWidgets.h"
#include "core/GameChannels.h"
#include "core/GameSettings.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/SpriteSwapper.h"
#include "ui/menu/AnimatedButton.h"
#include "ui/menu/CelebrationBurst.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/popups/BuyCoinsPopup.h"
#include "ui/menu/popups/DeliveryInfoPopup.h"
#include "ui/menu/popups/NoCoinsPopup.h"
#include "ui/menu/popups/QuitPopup.h"
#include "ui/menu/popups/SettingsPopup.h"
#include "engine/ui/Label.h"
#include "presentation/lang/LanguageButton.h"
#include "presentation/lang/LanguageChoice.h"
#include "shell/SceneController.h"
#include "ui/menu/popups/UnlockBonusesPopup.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using W = MenuWidgets;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
// Frame gives this value to each popup it frames. The Close clip takes its length from
// kAnimationSeconds instead, so changing one does not adjust the other.
constexpr float kCloseDelay = 0.3f;

std::string Tr(GameObject& root, std::string_view term) {
    return Engine::Localization::Of(root.runtime()).Translate(term);
}

// The popup grows in from the middle while it fades in, and shrinks away while it fades out.
std::shared_ptr<const Engine::AnimatorController> OpenCloseController() {
    const float t = MenuPopupTemplates::kAnimationSeconds;
    // The scale overshoots to 1.04 at 65 percent of the time and settles at 1 at the end. The
    // alpha is already full at 60 percent, so the bounce is seen on an opaque popup.
    auto open = std::make_shared<Engine::AnimationClip>("Open", t);
    open->AddLocalScaleKey("", 0.0f, glm::vec3(0.75f, 0.75f, 1.0f));
    open->AddLocalScaleKey("", t * 0.65f, glm::vec3(1.04f, 1.04f, 1.0f));
    open->AddLocalScaleKey("", t, glm::vec3(1.0f));
    open->AddColorKey("", 0.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    open->AddColorKey("", t * 0.6f, glm::vec4(1.0f));
    // Closing takes 0.8 of the opening time. The last keys sit exactly at the clip's end, so the
    // three uses of that factor must change together.
    auto close = std::make_shared<Engine::AnimationClip>("Close", t * 0.8f);
    close->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f));
    close->AddLocalScaleKey("", t * 0.8f, glm::vec3(0.8f, 0.8f, 1.0f));
    close->AddColorKey("", 0.0f, glm::vec4(1.0f));
    close->AddColorKey("", t * 0.8f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Open", open);
    // Shown has no clip and is the resting state after Open has played out. No transition leads
    // into Close, so it has to be started by name from outside this controller.
    controller->AddState("Shown", nullptr);
    controller->AddState("Close", close);
    controller->AddTransition("Open", "Shown").WhenClipEnds();
    return controller;
}

// The shared frame of every menu popup: a cream window with a title ribbon and a close button.
// Returns the window, inside which the content is laid out.
GameObject& Frame(GameObject& root, Popup& popup, const MenuArt& art, const std::string& title, glm::vec2 size) {
    // The popup component must already be on the root, because its close delay is set here.
    // Content belongs in the returned window and not in the root, which is stretched over the
    // whole parent area.
    Engine::RectTransform::Of(root).Stretch();
    root.AddComponent<Engine::CanvasGroup>();
    auto& animator = root.AddComponent<Engine::Animator>();
    animator.SetController(OpenCloseController());
    // Unscaled time keeps the animation running when game time is slowed or stopped.
    animator.SetUpdateMode(Engine::AnimatorUpdateMode::Unscaled);
    popup.closeDelay = kCloseDelay;

    GameObject& window = W::Element(root, "Window", kCentre, {0.0f, -20.0f}, size);
    // The window takes the touches that land on it, so nothing behind reacts through the popup.
    W::Sliced(window, art.panel, MenuArt::kPanelBorder, glm::vec4(1.0f), true);
    // The ribbon leaves 160 units of the window's width free but is not wider than 680. A window
    // of 920 allows 760 and so gets 680, while one of 800 would get 640.
    GameObject& ribbon = W::Element(window, "Title", kTop, {0.0f, 0.0f}, {std::min(size.x - 160.0f, 680.0f), 116.0f});
    W::Sliced(ribbon, art.buttonBlue, MenuArt::kButtonBorder);
    GameObject& caption = W::Covering(ribbon, "Caption");
    Engine::RectTransform::Of(caption).SetAnchoredPosition({0.0f, 4.0f});
    W::Text(caption, title, 56.0f, W::kWhite);
    return window;
}

void CloseButton(GameObject& window, const MenuArt& art, std::function<void()> onClick) {
    W::IconButton(window, "CloseButton", kTopRight, {-18.0f, -18.0f}, 112.0f, art.close, std::move(onClick));
}

GameObject& Line(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                 const std::string& text, float fontSize) {
    GameObject& object = W::Element(parent, name, kCentre, position, size);
    W::Paragraph(object, text, fontSize);
    return object;
}

void BuildSettings(GameObject& root, const MenuArt& art) {
    auto& popup = root.AddComponent<SettingsPopup>();
    GameObject& window = Frame(root, popup, art, Tr(root, MenuTerms::kSettings), {920.0f, 700.0f});
    CloseButton(window, art, [&popup] { popup.OnCloseButtonPressed(); });
    // One row of data per switch, so that sound and music share the layout code below and differ
    // only in name, term, pictures and horizontal position.
    struct Switch {
        const char* name;
        std::string_view term;
        const Engine::Sprite* on;
        const Engine::Sprite* off;
        float x;
    };
    const Switch switches[] = {{"Sound", MenuTerms::kSound, art.soundOn, art.soundOff, -190.0f},
                               {"Music", MenuTerms::kMusic, art.musicOn, art.musicOff, 190.0f}};
    for (const Switch& s : switches) {
        GameObject& button = W::Element(window, std::string(s.name) + "Button", kCentre, {s.x, 10.0f}, {220.0f, 220.0f});
        W::Picture(button, s.on, glm::vec4(1.0f), true);
        auto& swapper = button.AddComponent<SpriteSwapper>();
        swapper.enabledSprite = s.on;
        swapper.disabledSprite = s.off;
        // This comparison chooses both the swapper field and the click action. Renaming the
        // "Sound" entry in the table without changing the text here would turn both buttons into
        // music switches.
        const bool sound = std::string_view(s.name) == "Sound";
        (sound ? popup._soundSpriteSwapper : popup._musicSpriteSwapper) = &swapper;
        // The flag is captured by value because it ends with the loop round. The popup and the
        // swapper are captured by reference, as they are components that live on the built
        // objects.
        W::MakeButton(button, [&popup, &swapper, sound] {
            if (sound) {
                popup.ToggleSound();
                // The picture follows the setting read back after the toggle, so it shows the
                // stored state and not a guess based on the click.
                swapper.SetEnabled(GameSettings::SoundEnabled());
            } else {
                popup.ToggleMusic();
                swapper.SetEnabled(GameSettings::MusicEnabled());
            }
        });
        GameObject& caption = W::Element(window, std::string(s.name) + "Caption", kCentre, {s.x, -150.0f}, {320.0f, 70.0f});
        W::Text(caption, Tr(root, s.term), 48.0f);
    }
    // The language row: the caption, and a button showing the language's own name that steps to the next.
    GameObject& languageCaption = W::Element(window, "LanguageCaption", kCentre, {-200.0f, -250.0f}, {300.0f, 70.0f});
    W::Text(languageCaption, Tr(root, LanguageChoice::kLanguageCaptionTerm), 44.0f);
    // The caption starts empty, and its label is handed to LanguageButton below.
    AnimatedButton& languageButton =
        W::TextButton(window, "LanguageButton", kCentre, {160.0f, -250.0f}, {380.0f, 110.0f}, art.buttonBlue, "", glm::vec4(1.0f), 44.0f);
    // Relies on TextButton naming its label's object "Caption". Both that child and its Label are
    // used without a null check, so a renamed child would break the building of this popup.
    Engine::Label* languageLabel = languageButton.gameObject().transform().Find("Caption")->gameObject().GetComponent<Engine::Label>();
    LanguageButton& language = LanguageButton::Attach(languageButton, languageLabel);
    // Texts are translated when a screen is built: the menu is built again in the new language.
    language.onChanged = [](const std::string&) {
        // Reloading the menu scene is what brings in the new language, since finished labels are
        // not translated again. Without a SceneController nothing is reloaded and they keep their
        // old text.
        if (SceneController* scenes = SceneController::Instance()) scenes->FadeAndLoadScene("MenuScene", false);
    };
    // Runs on opening, after the builder has finished, so both swapper fields are set by then.
    popup.onOpen.push_back([&popup] { popup.OnPopupOpen(); });
}

void BuildBuyCoins(GameObject& root, const MenuArt& art, const GameChannels& channels) {
    auto& popup = root.AddComponent<BuyCoinsPopup>();
    // The channel is copied into the component during building, before any offer button can be
    // clicked.
    popup._setCoinsChannel = channels.setCoins;
    GameObject& window = Frame(root, popup, art, Tr(root, MenuTerms::kGetCoins), {1260.0f, 700.0f});
    CloseButton(window, art, [&popup] { popup.OnCloseButtonPressed(); });
    Line(window, "Text", {0.0f, 205.0f}, {1080.0f, 80.0f}, Tr(root, MenuTerms::kCoinShopText), 40.0f);
    for (int i = 0; i < 3; ++i) {
        const int amount = MenuPopupTemplates::kCoinOffers[i];
        // Places the offers at -390, 0 and 390. With a width of 340 each, that leaves gaps of 50
        // between them.
        const float x = -390.0f + 390.0f * static_cast<float>(i);
        GameObject& offer = W::Element(window, "Offer" + std::to_string(i + 1), kCentre, {x, -50.0f}, {340.0f, 400.0f});
        W::Sliced(offer, art.panel, MenuArt::kPanelBorder, {1.0f, 0.9f, 0.62f, 1.0f});
        // One more coin in the pile for each bigger offer.
        for (int c = 0; c <= i; ++c) {
            // The pile is centred whatever its size: coins stand 72 apart, starting 36 to the left
            // for every step of i. The third offer has coins at -72, 0 and 72, the second at -36
            // and 36, the first at 0. Odd coins sit 8 higher. A coin is 110 wide, so neighbours
            // overlap and later ones lie on top.
            GameObject& coin = W::Element(offer, "Coin" + std::to_string(c), kTop,
                                          {-36.0f * static_cast<float>(i) + 72.0f * static_cast<float>(c),
                                           -110.0f + 8.0f * static_cast<float>(c % 2)},
                                          {110.0f, 110.0f});
            W::Picture(coin, art.coin);
        }
        GameObject& amountText = W::Element(offer, "Amount", kCentre, {0.0f, -10.0f}, {300.0f, 80.0f});
        W::Text(amountText, "+" + std::to_string(amount), 64.0f);
        W::TextButton(offer, "FreeButton", kBottom, {0.0f, 80.0f}, {260.0f, 100.0f}, art.button,
                      Tr(root, MenuTerms::kFree))
            .onClick()
            .AddListener([&popup, amount] { popup.AddCoins(amount); });
    }
}

void BuildNoCoins(GameObject& root, const MenuArt& art) {
    auto& popup = root.AddComponent<NoCoinsPopup>();
    GameObject& window = Frame(root, popup, art, Tr(root, MenuTerms::kNotEnoughCoins), {1000.0f, 560.0f});
    CloseButton(window, art, [&popup] { popup.OnCloseButtonPressed(); });
    GameObject& coin = W::Element(window, "Coin", kCentre, {-330.0f, 40.0f}, {170.0f, 170.0f});
    W::Picture(coin, art.coin, {1.0f, 1.0f, 1.0f, 0.55f});
    Line(window, "Text", {110.0f, 40.0f}, {620.0f, 220.0f}, Tr(root, MenuTerms::kNotEnoughCoinsText), 42.0f);
    W::TextButton(window, "ShopButton", kBottom, {-190.0f, 90.0f}, {330.0f, 110.0f}, art.buttonBlue,
                  Tr(root, MenuTerms::kGetCoins), glm::vec4(1.0f), 42.0f)
        .onClick()
        .AddListener([&popup] {
            // The opener is read before the popup is closed, so the step to the shop does not
            // depend on what closing does to the popup's fields.
            BaseScene* opener = popup.parentScene.get();
            popup.OnCloseButtonPressed();
            // The cast gives null both for a missing opener and for a scene that is not the menu.
            // In these cases the button only closes the popup.
            if (auto* menu = dynamic_cast<MenuScene*>(opener)) menu->ShowBuyCoinsPopup();
        });
    W::TextButton(window, "OkButton", kBottom, {190.0f, 90.0f}, {330.0f, 110.0f}, art.button, Tr(root, MenuTerms::kOk))
        .onClick()
        .AddListener([&popup] { popup.OnCloseButtonPressed(); });
    popup.onOpen.push_back([&popup] { popup.OnPopupOpen(); });
}

void BuildDeliveryInfo(GameObject& root, const MenuArt& art) {
    // The content is fixed once built, so this popup registers no onOpen handler.
    auto& popup = root.AddComponent<DeliveryInfoPopup>();
    GameObject& window = Frame(root, popup, art, Tr(root, MenuTerms::kDelivery), {1160.0f, 640.0f});
    CloseButton(window, art, [&popup] { popup.OnCloseButtonPressed(); });
    GameObject& pig = W::Element(window, "Pig", kCentre, {-360.0f, 40.0f}, {300.0f, 220.0f});
    W::Picture(pig, art.pig);
    Line(window, "Text", {150.0f, 40.0f}, {700.0f, 300.0f}, Tr(root, MenuTerms::kDeliveryInfoText), 40.0f);
    W::TextButton(window, "OkButton", kBottom, {0.0f, 90.0f}, {330.0f, 110.0f}, art.button, Tr(root, MenuTerms::kOk))
        .onClick()
        .AddListener([&popup] { popup.OnCloseButtonPressed(); });
}

// Builds one panel with a centred row of icons above a line of text. The list must hold at least
// one icon, because size() is unsigned and taking 1 from zero would wrap round to a huge number.
GameObject& BonusPanel(GameObject& window, const std::string& name, const std::string& text,
                       std::initializer_list<const Engine::Sprite*> icons) {
    GameObject& panel = W::Element(window, name, kCentre, {0.0f, 30.0f}, {840.0f, 300.0f});
    const float step = 190.0f;
    // Half the row's span to the left of the middle: one icon stands at 0, two stand at -95 and
    // 95. The icon boxes are 220 wide and the step is 190, so neighbouring boxes overlap by 30.
    float x = -step * static_cast<float>(icons.size() - 1) / 2.0f;
    int i = 0;
    for (const Engine::Sprite* icon : icons) {
        GameObject& picture = W::Element(panel, "Icon" + std::to_string(i++), kTop, {x, -80.0f}, {220.0f, 150.0f});
        W::Picture(picture, icon);
        x += step;
    }
    GameObject& line = W::Element(panel, "Text", kBottom, {0.0f, 50.0f}, {800.0f, 100.0f});
    W::Paragraph(line, text, 44.0f);
    return panel;
}

void BuildUnlockBonuses(GameObject& root, const MenuArt& art) {
    auto& popup = root.AddComponent<UnlockBonusesPopup>();
    GameObject& window = Frame(root, popup, art, Tr(root, MenuTerms::kBonus), {1000.0f, 600.0f});
    CloseButton(window, art, [&popup] { popup.OnCloseButtonPressed(); });
    // The three panels take the same place in the window, so they would cover each other if shown
    // together. The popup gets a pointer to each of them, and this builder hides none.
    popup._vehicleBonus = &BonusPanel(window, "VehicleBonus", Tr(root, MenuTerms::kBonusVehicle), {art.vehiclesIcon});
    popup._episodeBonus = &BonusPanel(window, "EpisodeBonus", Tr(root, MenuTerms::kBonusEpisode), {art.emblems[1]});
    popup._fullBonus =
        &BonusPanel(window, "FullBonus", Tr(root, MenuTerms::kBonusFull), {art.vehiclesIcon, art.emblems[1]});
    W::TextButton(window, "OkButton", kBottom, {0.0f, 80.0f}, {330.0f, 110.0f}, art.button, Tr(root, MenuTerms::kOk))
        .onClick()
        .AddListener([&popup] { popup.OnCloseButtonPressed(); });
    // OnPopupOpen runs on opening, when the three panel pointers above are already set.
    popup.onOpen.push_back([&popup] { popup.OnPopupOpen(); });
}

void BuildQuit(GameObject& root, const MenuArt& art) {
    auto& popup = root.AddComponent<QuitPopup>();
    GameObject& window = Frame(root, popup, art, Tr(root, MenuTerms::kQuitTitle), {940.0f, 480.0f});
    CloseButton(window, art, [&popup] { popup.OnCloseButtonPressed(); });
    Line(window, "Text", {0.0f, 40.0f}, {800.0f, 120.0f}, Tr(root, MenuTerms::kQuitText), 44.0f);
    W::TextButton(window, "QuitButton", kBottom, {-200.0f, 90.0f}, {340.0f, 110.0f}, art.buttonRed,
                  Tr(root, MenuTerms::kQuit))
        .onClick()
        .AddListener([&popup] { popup.OnQuitButtonPressed(); });
    // Playing on is the same as closing, so this button and the corner button share one handler
    // method, and only the red one asks to quit.
    W::TextButton(window, "PlayOnButton", kBottom, {200.0f, 90.0f}, {340.0f, 110.0f}, art.button,
                  Tr(root, MenuTerms::kPlayOn))
        .onClick()
        .AddListener([&popup] { popup.OnCloseButtonPressed(); });
}

void BuildCelebrationBurst(GameObject& root, const MenuArt& art) {
    // Its own canvas in front of every screen and popup of the menu.
    root.AddComponent<Engine::Canvas>().SetSortingOrder(100);
    auto& burst = root.AddComponent<CelebrationBurst>();
    burst.pieceSprite = art.confetti;
    // Red, green, blue and alpha of the six confetti colours. The piece sprite is white, so a tint
    // shows as it is written here.
    burst.colors = {{1.0f, 0.83f, 0.3f, 1.0f}, {1.0f, 0.31f, 0.63f, 1.0f}, {0.36f, 0.72f, 0.93f, 1.0f},
                    {0.55f, 0.79f, 0.37f, 1.0f}, {1.0f, 0.55f, 0.25f, 1.0f}, {0.62f, 0.5f, 0.95f, 1.0f}};
}

}  // namespace

MenuPopupTemplates::Templates MenuPopupTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels,
                                                           const MenuArt& art) {
    Engine::Resources& resources = runtime.resources();
    // Collects the addresses of the registered prefabs, so the returned struct owns nothing and is
    // usable only while the resources keep those entries.
    Templates t;
    // The builders capture art and channels by value because they run when an instance is made,
    // which can be after the caller's objects are gone. The copied art still holds plain sprite
    // pointers, so the sprites themselves must outlive the prefabs.
    t.settings = &resources.Register(MenuScene::kSettingsPopupPath,
                                     Engine::Prefab("SettingsPopup", [art](GameObject& root) { BuildSettings(root, art); }));
    t.buyCoins = &resources.Register(
        MenuScene::kBuyCoinsPopupPath,
        Engine::Prefab("BuyCoinsPopup", [art, channels](GameObject& root) { BuildBuyCoins(root, art, channels); }));
    t.noCoins = &resources.Register(MenuScene::kNoCoinsPopupPath,
                                    Engine::Prefab("NoCoinsPopup", [art](GameObject& root) { BuildNoCoins(root, art); }));
    t.deliveryInfo = &resources.Register(
        MenuScene::kDeliveryInfoPopupPath,
        Engine::Prefab("DeliveryInfoPopup", [art](GameObject& root) { BuildDeliveryInfo(root, art); }));
    t.unlockBonuses = &resources.Register(
        MenuScene::kUnlockBonusesPopupPath,
        Engine::Prefab("UnlockBonusesPopup", [art](GameObject& root) { BuildUnlockBonuses(root, art); }));
    t.quit = &resources.Register(MenuScene::kQuitPopupPath,
                                 Engine::Prefab("QuitPopup", [art](GameObject& root) { BuildQuit(root, art); }));
    // Uses a path of this class, whereas the popups above are registered under the paths that
    // MenuScene defines.
    t.celebrationBurst = &resources.Register(
        kCelebrationBurstPath,
        Engine::Prefab("CelebrationBurst", [art](GameObject& root) { BuildCelebrationBurst(root, art); }));
    return t;
}

}  // namespace Tamberlo
