#pragma once
// The reveal of one waiting reward at the end of a run: it names the quest or achievement, takes the
// claim on the first press, opens a chest, uncovers the item the claim unlocked (or says that none
// came) and closes on the next press, after which the reward queue opens the next reveal or ends.
// Quests are revealed before achievements, each in the order they completed; one reveal delivers one
// reward.
//
// It reads "interact" before the rest of the interface (the slide's input lock does not hold its
// presses back) and ignores every press while the pause menu is open.
#include <memory>
#include <optional>
#include <string>

#include "core/reward_unlock_manager.hpp"
#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class AnimatedSprite;
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class Game;
class Item;
class ItemInfoCard;
class ThemeManager;

class RewardReveal final : public eng::Control {
public:
    enum class State { PROMPT, ANIMATING, REVEALED };

    static constexpr const char* CHEST_PICTURE = "UI/Quests/reward_chest.png";
    static constexpr const char* COVER_PICTURE = "UI/Quests/reward_cover.png";
    static constexpr const char* OPEN_ANIMATION = "open";
    static constexpr float WINDOW_WIDTH = 880;
    static constexpr float STAGE_HEIGHT = 260;
    static constexpr float PICTURE_HEIGHT = 110;
    static constexpr float CHEST_HALF_HEIGHT = 68;
    static constexpr int HEADER_FONT_SIZE = 40;
    static constexpr int TEXT_FONT_SIZE = 30;
    static constexpr double TITLE_FADE = 0.25;
    static constexpr double REVEAL_HOLD = 1.0;
    static constexpr double COVER_FADE = 0.25;
    static constexpr double DETAILS_FADE = 0.25;
    static constexpr const char* NO_ITEM_TEXT = "reward_reveal_no_item";

    // Both must outlive the reveal.
    RewardReveal(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "RewardReveal"; }

    // A press: the claim in PROMPT, nothing in ANIMATING, the close in REVEALED (once).
    void _on_close_button_pressed();

    State current_state() const { return current_state_; }
    bool is_achievement_reward() const { return is_achievement_reward_; }
    const std::string& quest_id() const { return quest_id_; }
    const std::string& achievement_id() const { return achievement_id_; }
    // The item the claim unlocked; null before the claim and when it unlocked none.
    const std::shared_ptr<Item>& item() const { return item_; }
    bool closing() const { return closing_; }

    void set_quest_id(std::string id);
    void set_achievement_id(std::string id);
    // Fills the item card and the picture; null shows that no item came.
    void set_item(std::shared_ptr<Item> item);

    eng::Label* header_label() const { return header_; }
    eng::Label* close_label() const { return close_label_; }
    // The item's card (shown when the claim unlocked one) and the line shown when it unlocked none.
    ItemInfoCard* item_card() const { return item_card_; }
    eng::Label* no_item_label() const { return no_item_; }
    eng::TextureRect* reward_image() const { return reward_image_; }
    eng::TextureRect* reward_cover() const { return reward_cover_; }
    eng::Control* reward_details() const { return reward_details_; }
    eng::AnimatedSprite* reward_sprite() const { return chest_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    void build();
    eng::Task<> claim();
    eng::Task<> close();
    eng::Task<> fade(eng::CanvasItem* first, eng::CanvasItem* second, float to, double seconds);

    Game& game_;
    ThemeManager& theme_;
    eng::Control* window_ = nullptr;
    eng::Label* header_ = nullptr;
    eng::Label* message_title_ = nullptr;
    eng::Label* flavor_text_ = nullptr;
    eng::AnimatedSprite* chest_ = nullptr;
    eng::TextureRect* reward_image_ = nullptr;
    eng::TextureRect* reward_cover_ = nullptr;
    eng::Control* reward_details_ = nullptr;
    ItemInfoCard* item_card_ = nullptr;
    eng::Label* no_item_ = nullptr;
    eng::Label* close_label_ = nullptr;

    State current_state_ = State::PROMPT;
    bool is_achievement_reward_ = true;
    bool closing_ = false;
    std::string quest_id_;
    std::string achievement_id_;
    std::optional<RewardUnlockManager::PendingReward> reward_;
    std::shared_ptr<Item> item_;
};

}  // namespace game
