#pragma once
// The cultist's card game in its overlay window: four face-down cards, each pick paid with one
// point of maximum health in advance and answered by a spoken response, then a new deal, until the
// hero cannot pay or the player leaves. The game state is VENDOR while it stands.
//
// A pick turns the other cards, then the chosen one, gives the gift, shows the response for 2.0 s and
// hides the cards again before the next deal. While a pick turns, further presses do nothing, and
// leaving waits for the gift that was paid for.
#include <array>
#include <memory>
#include <string_view>

#include "engine/button.hpp"
#include "engine/control.hpp"
#include "engine/label.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "village/cultist/cultist_deal.hpp"

namespace eng {
class AnimatedSprite;
class TextureRect;
}  // namespace eng

namespace game {

class Game;
class QLabel;
class ThemeManager;

// One card: its back, its turning picture and the result behind it.
class CultistCard final : public eng::Button {
public:
    static constexpr std::string_view GROUP = "choice_card";
    static constexpr eng::Vec2 SIZE{96, 128};

    explicit CultistCard(std::string name);
    const char* type_name() const override { return "CultistCard"; }

    eng::TextureRect* card_icon() const { return card_icon_; }
    eng::AnimatedSprite* card_image() const { return card_image_; }
    eng::Control* result() const { return result_; }
    eng::TextureRect* result_icon() const { return result_icon_; }
    eng::Label* result_amount() const { return result_amount_; }

private:
    eng::TextureRect* card_icon_ = nullptr;
    eng::AnimatedSprite* card_image_ = nullptr;
    eng::Control* result_ = nullptr;
    eng::TextureRect* result_icon_ = nullptr;
    eng::Label* result_amount_ = nullptr;
};

class CultistOverlay final : public eng::Control {
public:
    static constexpr std::string_view SCENE = "UI/VendorOverlays/cultist_overlay";
    static constexpr std::string_view CARD_SHEET = "UI/VendorOverlays/Assets/cultist_card.png";
    static constexpr std::array<std::string_view, 4> CARD_BACKS{
        "UI/VendorOverlays/Assets/i3c-sprite-card-moon", "UI/VendorOverlays/Assets/i3c-sprite-card-sun",
        "UI/VendorOverlays/Assets/i3c-sprite-card-snake", "UI/VendorOverlays/Assets/i3c-sprite-card-eye"};
    static constexpr std::string_view LOSING_PICTURE = "UI/VendorOverlays/Assets/i3c-stat-x";
    static constexpr double FADE_DURATION = 0.5;
    static constexpr double RESPONSE_HOLD = 2.0;
    static constexpr int RESPONSES = 10;

    // Both must outlive the overlay.
    CultistOverlay(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "CultistOverlay"; }

    // ---- what it shows ----------------------------------------------------------------------------
    const cultist::Deal& rewards() const { return rewards_; }
    CultistCard* card(int index) const { return cards_[static_cast<std::size_t>(index)]; }
    eng::Button* exit_button() const { return exit_button_; }
    eng::Control* exit_panel() const { return exit_panel_; }
    eng::Control* window() const { return window_; }
    QLabel* choose_label() const { return choose_label_; }
    eng::Label* pay_label() const { return pay_label_; }
    eng::Label* response() const { return response_; }
    // The deal found the hero below 2 maximum HP: only the exit works.
    bool closed_to_hero() const { return closed_; }
    // A pick has been paid and its turning, gift and response are under way.
    bool pick_running() const { return picking_; }
    // Every pick's gift so far has been given (the paid pick's included).
    bool gift_pending() const { return gift_pending_; }

    // ---- what the player does -------------------------------------------------------------------
    void play_card(int index);
    void leave();

    // The picture of a winning card's gift and its text ("+75", "x2").
    static std::string_view gift_icon(const cultist::CardReward& card);
    static std::string gift_text(const cultist::CardReward& card);

protected:
    void ready() override;

private:
    void build();
    void make_deal();
    void close_to_hero();
    void focus_look(CultistCard& card);
    void rest_look(CultistCard& card);
    void set_cards_usable(bool usable);
    std::shared_ptr<eng::Tween> fade(eng::CanvasItem& item, double from, double to);
    eng::Task<> play(int index);
    eng::Task<> turn(CultistCard& card, const char* animation);
    eng::Task<> leave_after_gift();
    eng::Color high() const;
    eng::Color low() const;

    Game& game_;
    ThemeManager& theme_;
    cultist::Deal rewards_{};
    std::array<CultistCard*, cultist::CARDS> cards_{};
    eng::Control* window_ = nullptr;
    QLabel* choose_label_ = nullptr;
    eng::Label* pay_label_ = nullptr;
    eng::Label* response_ = nullptr;
    eng::Button* exit_button_ = nullptr;
    eng::Control* exit_panel_ = nullptr;
    std::shared_ptr<eng::Tween> pay_fade_;
    std::shared_ptr<eng::Tween> response_fade_;
    eng::Signal<> gift_given_;
    bool first_focus_done_ = false;
    bool closed_ = false;
    bool picking_ = false;
    bool gift_pending_ = false;
    bool leaving_ = false;
};

}  // namespace game
