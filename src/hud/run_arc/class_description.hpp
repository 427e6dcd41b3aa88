#pragma once
// The panel that describes the hero's class on the class select: its name and description, the
// starting stats (shown only where the panel is set to), the torchlight bonus and the class's
// level-5 reward.
#include "engine/containers.hpp"

namespace eng {
class Label;
}

namespace game {

class Game;

class ClassDescription final : public eng::VBoxContainer {
public:
    static constexpr int TITLE_FONT_SIZE = 36;
    static constexpr int TEXT_FONT_SIZE = 28;
    static constexpr const char* TORCH_BONUS_TEXT = "2x";
    // The width the description and the level-5 reward wrap at.
    static constexpr float TEXT_WIDTH = 600;

    // The Game must outlive the panel.
    ClassDescription(Game& game, bool show_starting_stats);
    const char* type_name() const override { return "ClassDescription"; }

    bool show_starting_stats() const { return show_starting_stats_; }
    // The panel's fields by their scene names ("HPStatAmount", "ClassNameLabel", "5BuffLabel", ...).
    eng::Label* field(std::string_view name) const;
    eng::Control* starting_stats() const { return starting_stats_; }

protected:
    void ready() override;

private:
    Game& game_;
    bool show_starting_stats_;
    eng::Control* starting_stats_ = nullptr;
};

}  // namespace game
