#pragma once
// The overlay that ends a run: the figures of the run that just ended (read from the last-run record
// written at the moment of death), the items carried, and a close that resets the run and hands the
// player on to the reward reveals and then the village (or, before the tutorial floor is complete,
// the tutorial dungeon again). It is shown at once, over the covered screen, and saves on opening.
//
// The close's later steps run on the run holder, not on the overlay: the overlay's slide-out frees
// it, and the player must never be left on a covered screen because the overlay went first. The
// reward delivery starts only once the run reset has finished, so the reveals and the village meet
// the new run, never the one that ended.
#include <memory>
#include <string>
#include <string_view>

#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class Label;
class TextureButton;
}  // namespace eng

namespace game {

class Game;
class GameManager;
class ItemBag;
class ThemeManager;

class DeathSummaryOverlay final : public eng::Control {
public:
    static constexpr const char* CLOSE_PICTURE = "UI/OverlayMessage/close_button.png";
    static constexpr const char* SKULL_PICTURE = "UI/DeathSummaryOverlay/death_skull.png";
    static constexpr float WINDOW_WIDTH = 1040;
    static constexpr float CLOSE_SIDE = 36;
    static constexpr int TITLE_FONT_SIZE = 36;
    static constexpr int FIGURE_FONT_SIZE = 30;
    static constexpr std::string_view LEAD_TEXT = "death_screen_summary_darkness";
    // The group of the bag's slots, lit while the summary is open.
    static constexpr std::string_view ITEM_BUTTON_GROUP = "item_button";

    // The Game and the themes must outlive the overlay.
    DeathSummaryOverlay(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "DeathSummaryOverlay"; }

    // The close button's press and "interact" both come here; only the first counts.
    void _on_close_button_pressed();
    bool closing() const { return closing_; }

    // The labels by their scene names ("StepsLabel", "DeathSummaryLabel", ...); null for another name.
    eng::Label* figure(std::string_view name) const;
    // The side bar's bag, showing the items carried at death.
    ItemBag* item_bag() const { return item_bag_; }
    eng::Control* window() const { return window_; }

protected:
    void ready() override;

private:
    void build();
    void fill_figures();
    bool on_unhandled(eng::InputEvent& ev);

    Game& game_;
    ThemeManager& theme_;
    eng::Control* window_ = nullptr;
    ItemBag* item_bag_ = nullptr;
    bool closing_ = false;
};

// What follows the summary's close, on the run holder so it outlives the overlay: after the slide's
// time and the run reset `reset`, the hero is recalculated and healed, the four one-shot
// continuations are set on reward_delivery_finished, and the reward delivery starts.
eng::Task<> continue_after_death_summary(GameManager& manager, Game& game, eng::Task<> reset);

}  // namespace game
