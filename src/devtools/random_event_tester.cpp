/*
 * Builds a two-column window and runs a small loop over one held event. The constructor makes the
 * widgets and draws a first event, ready() shows it, and each Generate press replaces it through
 * show_event, which rebuilds the choice buttons. A pressed choice comes back as an index into the
 * event held at that moment; its outcome text is resolved and its consequence applied to the
 * current hero. Building events and resolving outcomes both draw from the game's own rng(), so
 * using the window consumes numbers from it.
 */
#include "devtools/random_event_tester.hpp"

#include <fmt/format.h>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/resource_cache.hpp"
#include "engine/button.hpp"
#include "engine/console.hpp"
#include "engine/containers.hpp"
#include "engine/rich_text_label.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {
constexpr std::string_view LOG = "RandomEventTester";
constexpr const char* FRAME_PICTURE = "UI/OverlayMessage/dialog_frame.png";
constexpr float FRAME_PATCH = 16;
constexpr float FRAME_MARGIN = 24;

eng::RichTextLabel* add_text(eng::Control& parent, const char* name) {
    auto* label = parent.add<eng::RichTextLabel>(name);
    label->set_unique_name(true);
    label->set_font_size(RandomEventTester::FONT_SIZE);
    // Half the window's width, 960 / 2 = 480, so the text column and the outcome column share it
    // evenly.
    label->set_custom_minimum_size({RandomEventTester::WINDOW_WIDTH / 2, RandomEventTester::BUTTON_HEIGHT});
    return label;
}

eng::Button* add_button(eng::Control& parent, const char* name, std::string text) {
    auto* button = parent.add<eng::Button>(name);
    button->set_unique_name(true);
    button->set_text(std::move(text));
    button->set_font_size(RandomEventTester::FONT_SIZE);
    button->set_custom_minimum_size({0, RandomEventTester::BUTTON_HEIGHT});
    return button;
}
}  // namespace

RandomEventTester::RandomEventTester(Game& game, ThemeManager& theme)
    : eng::Control("RandomEventTester"),
      game_(game),
      theme_(theme),
      event_data_(game.resources().get<RandomEvent>(RandomEvent::LIVING_THINGS)) {
    window_ = add<FramePanel>("Window", FRAME_PICTURE, FRAME_PATCH, FRAME_MARGIN);
    window_->set_position(WINDOW_POSITION);
    window_->set_custom_minimum_size({WINDOW_WIDTH, 0});
    auto* row = window_->add<eng::HBoxContainer>("Row");
    auto* event_box = row->add<eng::VBoxContainer>("EventBox");
    title_ = add_text(*event_box, "Title");
    desc_ = add_text(*event_box, "Desc");
    choice_container_ = event_box->add<eng::VBoxContainer>("ChoiceContainer");
    choice_container_->set_unique_name(true);
    auto* side = row->add<eng::VBoxContainer>("Side");
    outcome_ = add_text(*side, "Outcome");
    add_button(*side, "GenerateButton", "Generate")->pressed.connect([this] { on_generate_button_pressed(); }, this);
    add_button(*side, "CloseWindowButton", "Close")
        ->pressed.connect([this] { on_close_window_button_pressed(); }, this);
    // Without the record event_ stays as default-built, and later Generate and choice presses do
    // nothing.
    if (event_data_) event_ = event_data_->build_event(game_.rng());
}

void RandomEventTester::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // The by-value parameter takes the contents out of event_ before show_event moves them back
    // in, so passing the member to its own setter loses nothing.
    show_event(std::move(event_));
}

void RandomEventTester::show_event(BuiltEvent event) {
    event_ = std::move(event);
    title_->set_text(event_.title);
    desc_->set_text(event_.descriptor);
    // The old buttons stay among the children until their deferred deletion, so the new ones are
    // added beside them for the rest of the frame.
    for (eng::Button* old : choice_buttons()) old->queue_free();
    for (std::size_t i = 0; i < event_.choices.size(); ++i) {
        const EventChoice& choice = event_.choices[i];
        auto* button = choice_container_->add<eng::Button>(fmt::format("Choice{}", i));
        button->set_text(fmt::format("{} \u2014 {}", choice.label, choice.consequence.build_display_string()));
        button->set_font_size(FONT_SIZE);
        button->set_custom_minimum_size({0, BUTTON_HEIGHT});
        // Captures the index and not the choice: the reference points into event_, whose list is
        // replaced by the next show_event.
        button->pressed.connect([this, i] { on_choice_pressed(i); }, this);
    }
    outcome_->set_text("");
}

std::vector<eng::Button*> RandomEventTester::choice_buttons() const {
    std::vector<eng::Button*> buttons;
    for (const auto& child : choice_container_->children())
        if (auto* b = dynamic_cast<eng::Button*>(child.get()); b && !b->is_queued_for_deletion()) buttons.push_back(b);
    return buttons;
}

std::string RandomEventTester::outcome() const {
    return outcome_->text();
}

std::string RandomEventTester::title() const {
    return title_->text();
}

void RandomEventTester::on_choice_pressed(std::size_t index) {
    // The index is checked against the event held now: with two choices 0 and 1 pass, and 2 is
    // ignored.
    if (index >= event_.choices.size() || !event_data_) return;
    const auto& hero = game_.game_manager().hero;
    if (!hero) {
        // Nothing to apply the trade to before a run has a hero.
        eng::log_warn(LOG, NO_HERO);
        outcome_->set_text(std::string(NO_HERO));
        return;
    }
    const EventChoice& choice = event_.choices[index];
    outcome_->set_text(event_data_->resolve_choice(choice.label, game_.rng()));
    choice.consequence.apply(game_, *hero);
}

void RandomEventTester::on_generate_button_pressed() {
    if (event_data_) show_event(event_data_->build_event(game_.rng()));
}

void RandomEventTester::on_close_window_button_pressed() {
    // Deferred because this runs inside the press signal of a button the window owns; deleting at
    // once would destroy that button during its own call.
    queue_free();
}

TrailerForest::TrailerForest() : eng::Node2D("Forest") {
    add<eng::Node2D>("Hero");
}

}  // namespace game
