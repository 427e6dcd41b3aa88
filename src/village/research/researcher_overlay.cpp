/*
 * Runs the research window, where gold buys steps that turn an ability's text from runes into
 * plain words. The title and the description each exist twice, runic and plain, and two shares say
 * how much of each version is visible. A press on the research button spends gold, advances the
 * research manager and current_progress_ together, and lets _update_progress_ui() start a tween
 * towards the new shares. Separately, a timer brings up the researcher's remarks in a bubble with
 * its own tween. Leaving saves the game, returns the state to EXPLORE and frees the window.
 */
#include "village/research/researcher_overlay.hpp"

#include <cmath>

#include <fmt/format.h>

#include "core/ability.hpp"
#include "core/ability_research_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/audio_service.hpp"
#include "core/wallet.hpp"
#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/font.hpp"
#include "engine/label.hpp"
#include "engine/progress_bar.hpp"
#include "engine/random.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/texture_rect.hpp"
#include "engine/timer.hpp"
#include "engine/translation.hpp"
#include "engine/tween.hpp"
#include "engine/utf8.hpp"
#include "ui/theme_manager.hpp"
#include "village/hub/window_button.hpp"

namespace game {

namespace {

using State = GameState::State;
// The bar's range, the progress text and the visible shares all use this limit, so they change
// together with the manager's.
constexpr int MAX_STEPS = AbilityResearchManager::MAX_RESEARCH_PROGRESS;

constexpr float FRAME_PATCH = 12;
constexpr eng::Color HIGH{1, 1, 0, 1};  // the palette's high tone
constexpr eng::Color MID{0, 1, 1, 1};   // the palette's mid tone
constexpr eng::Color LOW{1, 0, 1, 1};   // the palette's low tone, dark on the light bubble

// Inside the window.
constexpr eng::Rect2 PORTRAIT_RECT{{56, 180}, {240, 240}};
constexpr eng::Rect2 MESSAGE_RECT{{40, 0}, {300, 150}};  // its y is tweened from MESSAGE_FROM_Y
// This rectangle and the next each hold two labels laid over one another, the runic and the plain
// version.
constexpr eng::Rect2 TITLE_RECT{{360, 40}, {800, 60}};
constexpr eng::Rect2 DESCRIPTION_RECT{{360, 110}, {800, 200}};
constexpr eng::Rect2 BAR_RECT{{360, 340}, {800, 40}};
constexpr eng::Rect2 PROGRESS_TEXT_RECT{{360, 390}, {800, 48}};
constexpr eng::Rect2 INFO_RECT{{40, 460}, {1120, 120}};
constexpr eng::Rect2 BOTTOM_RECT{{40, 600}, {700, 56}};
constexpr eng::Vec2 BUTTON_SIZE{320, 72};
constexpr eng::Vec2 BUTTONS_POSITION{800, 600};
constexpr int TITLE_FONT_SIZE = 44;
constexpr int TEXT_FONT_SIZE = 30;
constexpr int MESSAGE_FONT_SIZE = 24;

// Descriptions carry colour tags for the cards; the research window shows the words alone.
std::string without_tags(std::string_view text) {
    // Drops each stretch from an opening bracket to the next closing one: "[b]5[/b] damage"
    // becomes "5 damage". A bracket left open drops the rest of the text, while a closing one
    // outside a tag is kept. Going byte by byte does not split other scripts, as UTF-8 uses no
    // ASCII bytes inside longer sequences.
    std::string out;
    bool in_tag = false;
    for (char c : text) {
        // The flag is set before the append and cleared after it, so both brackets are dropped
        // along with what they enclose.
        if (c == '[') in_tag = true;
        if (!in_tag) out += c;
        if (c == ']') in_tag = false;
    }
    return out;
}

eng::Label* text_label(eng::Control& parent, std::string name, eng::Rect2 rect, int font_size, eng::Color colour) {
    auto* label = parent.add<eng::Label>(std::move(name));
    label->set_rect(rect);
    label->set_font_size(font_size);
    label->set_color(colour);
    // Wrapping is the default for the labels made here; the remark's label turns it off again.
    label->set_autowrap(true);
    return label;
}

void show_share(eng::Label& label, double share) {
    // The share is applied to the text the label holds now, so callers set the text first. Of 40
    // characters a share of 0.25 shows 10; from 1.0 up, -1 lifts the limit.
    const auto total = static_cast<double>(label.total_characters());
    label.set_visible_characters(share >= 1.0 ? -1 : static_cast<int>(std::lround(total * share)));
}

}  // namespace

// The runic row of the basic letters, a to z in order; any other letter of any script takes a rune
// by its code point, so every language reads as runes (the pixel font draws the runic block).
std::string ResearcherOverlay::to_runes(std::string_view text) {
    static constexpr char32_t RUNES[26] = {0x16A8, 0x16D2, 0x16B2, 0x16DE, 0x16D6, 0x16A0, 0x16B7, 0x16BA, 0x16C1,
                                           0x16C3, 0x16B2, 0x16DA, 0x16D7, 0x16BE, 0x16DF, 0x16C8, 0x16B3, 0x16B1,
                                           0x16CB, 0x16CF, 0x16A2, 0x16A1, 0x16B9, 0x16C9, 0x16A3, 0x16C9};
    std::string out;
    // utf8_next() moves pos on, so the loop header has no increment. Each code point read writes
    // exactly one, which keeps both versions of a text equally long.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = eng::utf8_next(text, pos);
        // Only the basic capitals are folded here, so A and a give the same rune.
        const char32_t lower = (cp >= U'A' && cp <= U'Z') ? cp - U'A' + U'a' : cp;
        // ASCII digits, spaces and punctuation fall through to the last branch unchanged. An
        // accented é, code point 233, gives 233 % 26 = 25 and takes the last rune of the table.
        if (lower >= U'a' && lower <= U'z')
            eng::utf8_append(out, RUNES[lower - U'a']);
        else if (cp > 0x7F && cp != 0x3000)  // all but the ideographic space
            eng::utf8_append(out, RUNES[cp % 26]);
        else
            eng::utf8_append(out, cp);
    }
    return out;
}

ResearcherOverlay::ResearcherOverlay(Game& game, ThemeManager& theme)
    : eng::CanvasLayer("ResearcherOverlay", LAYER), game_(game), theme_(theme) {
    build();
}

ResearcherOverlay::~ResearcherOverlay() {
    // The tweens' callbacks hold this window or raw pointers to its children, so both are stopped
    // before those go away.
    if (reveal_) reveal_->kill();
    if (bubble_) bubble_->kill();
}

void ResearcherOverlay::build() {
    auto* window = add<eng::NinePatchRect>("Window");
    window->set_texture(WINDOW_PICTURE);
    window->set_patch_margins({FRAME_PATCH, FRAME_PATCH, FRAME_PATCH, FRAME_PATCH});
    window->set_rect({WINDOW_POSITION, WINDOW_SIZE});
    window_ = window;
    auto* portrait = window->add<eng::TextureRect>("Portrait");
    portrait->set_texture(RESEARCHER_PICTURE);
    portrait->set_expand(true);
    portrait->set_rect(PORTRAIT_RECT);

    title_runes_ = text_label(*window, "AbilityTitleTextRunes", TITLE_RECT, TITLE_FONT_SIZE, MID);
    title_runes_->set_font(eng::FontFace::system(eng::FontId::PIXEL));
    title_default_ = text_label(*window, "AbilityTitleTextDefault", TITLE_RECT, TITLE_FONT_SIZE, HIGH);
    description_runes_ = text_label(*window, "AbilityDescriptionTextRunes", DESCRIPTION_RECT, TEXT_FONT_SIZE, MID);
    description_runes_->set_font(eng::FontFace::system(eng::FontId::PIXEL));
    description_default_ = text_label(*window, "AbilityDescriptionTextDefault", DESCRIPTION_RECT, TEXT_FONT_SIZE, HIGH);

    progress_bar_ = window->add<eng::ProgressBar>("ResearchProgressBar");
    progress_bar_->set_rect(BAR_RECT);
    progress_bar_->set_range(0, MAX_STEPS);
    // Research moves in whole steps, and so does the bar.
    progress_bar_->set_step(1);
    progress_text_ = window->add<eng::RichTextLabel>("ProgressText");
    progress_text_->set_rect(PROGRESS_TEXT_RECT);
    progress_text_->set_font_size(TEXT_FONT_SIZE);
    progress_text_->set_color(HIGH);

    // One description block per button: the research button's, then the exit's.
    for (std::string_view key : {"research_button_info", "research_exit_info"}) {
        eng::Label* info = text_label(*window, "Info", INFO_RECT, TEXT_FONT_SIZE, MID);
        info->set_text_key(std::string(key), {{"n", std::to_string(research_cost)}});
        info->add_to_group(std::string(INFO_GROUP));
        info->hide();
        // The position in infos_ is the index the focus handlers pass, 0 for research and 1 for
        // exit, so the order of the keys above has to match.
        infos_.push_back(info);
    }
    // The research button takes the opening focus before any handler is connected, so its block
    // has to be shown by hand.
    infos_.front()->show();

    // The cost and the completion message share one place; _update_progress_ui() shows one of
    // them, or neither when no research is left.
    auto* cost = text_label(*window, "BottomTextCost", BOTTOM_RECT, TEXT_FONT_SIZE, HIGH);
    cost->set_text_key("research_step_cost", {{"n", std::to_string(research_cost)}});
    bottom_text_cost_ = cost;
    auto* done = text_label(*window, "BottomTextMessage", BOTTOM_RECT, TEXT_FONT_SIZE, HIGH);
    done->set_text_key("research_complete_message");
    bottom_text_message_ = done;

    auto* buttons = window->add<eng::VBoxContainer>("Buttons");
    buttons->set_position(BUTTONS_POSITION);
    research_button_ = buttons->add<eng::Button>("Button1");
    research_button_->set_text_key("research_button");
    research_button_->add_to_group(std::string(BUTTON_GROUP));
    exit_button_ = buttons->add<eng::Button>("ExitButton");
    exit_button_->set_text_key("research_exit_button");
    for (eng::Button* b : {research_button_, exit_button_}) {
        b->set_custom_minimum_size(BUTTON_SIZE);
        b->set_font_size(TEXT_FONT_SIZE);
        b->set_focus_mode(eng::FocusMode::ALL);
        style_window_button(*b);
    }
    // The exit button stays out of this list, and ready() connects it separately with index 1.
    buttons_ = {research_button_};

    auto* bubble = window->add<eng::NinePatchRect>("Message");
    bubble->set_texture(BUBBLE_PICTURE);
    bubble->set_patch_margins({FRAME_PATCH, FRAME_PATCH, FRAME_PATCH, FRAME_PATCH});
    // Starts at the height from which the remark slides in; only the vertical position is tweened
    // later.
    bubble->set_rect({{MESSAGE_RECT.position.x, MESSAGE_FROM_Y}, MESSAGE_RECT.size});
    message_ = bubble;
    // The label is inset by 16 and 12 pixels on both sides, which leaves 268 by 126 of the 300 by
    // 150 bubble.
    message_label_ =
        text_label(*bubble, "MessageLabel", {{16, 12}, MESSAGE_RECT.size - eng::Vec2{32, 24}}, MESSAGE_FONT_SIZE, LOW);
    message_label_->set_autowrap(false);
    // The timer is only set up here; first_message() starts it.
    message_timer_ = add<eng::Timer>("MessageTimer");
    message_timer_->set_wait_time(MESSAGE_PERIOD);
}

// ---- opening ---------------------------------------------------------------------------------------

void ResearcherOverlay::ready() {
    game_.game_manager().state.set_current_state(State::VENDOR);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // Fills the labels before _update_progress_ui() below begins to tween their visible shares.
    show_target();
    current_progress_ = game_.ability_research().current_research_progress();
    // The opening focus is silent and leaves the description blocks as they are.
    research_button_->grab_focus();
    // Set after the opening focus and before the handlers are connected;
    // _on_button_focus_entered() does nothing while it is false.
    first_focus_done_ = true;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        eng::Button* b = buttons_[i];
        const int index = static_cast<int>(i);
        b->mouse_entered.connect([this, b, index] { _on_button_mouse_entered(b, index); }, this);
        b->focus_entered.connect([this, b, index] { _on_button_focus_entered(b, index); }, this);
    }
    // Index 1 selects the exit's description block.
    exit_button_->mouse_entered.connect([this] { _on_button_mouse_entered(exit_button_, 1); }, this);
    exit_button_->focus_entered.connect([this] { _on_button_focus_entered(exit_button_, 1); }, this);
    research_button_->pressed.connect([this] { _on_button_1_pressed(); }, this);
    exit_button_->pressed.connect([this] { _on_exit_button_pressed(); }, this);
    progress_bar_->set_value(current_progress_);
    _update_progress_ui();
    // Only the alpha is changed, so the bubble keeps its tint while it waits invisibly for the
    // first remark.
    eng::Color c = message_->modulate();
    c.a = 0;
    message_->set_modulate(c);
    message_timer_->timeout.connect([this] { _show_message(); }, this);
    auto first = first_message();
    (void)first;  // owned by the window: a window closed first never shows it
}

eng::Task<> ResearcherOverlay::first_message() {
    co_await eng::wait(FIRST_MESSAGE_DELAY);
    _show_message();
    // Started after the first remark, so the period counts from that remark and not from the
    // opening.
    message_timer_->start();
}

void ResearcherOverlay::show_target() {
    std::shared_ptr<Ability> ability = game_.ability_research().get_current_research_ability();
    // Without a target the labels keep the text they have.
    if (!ability) return;
    // The name may be a translation key or a plain word; the description is built text.
    eng::TranslationService& texts = eng::TranslationService::global();
    const std::string name = texts.has(ability->name) ? texts.tr(ability->name) : ability->name.str();
    // Tags are removed before the runes are made, or the letters inside the tags would turn into
    // runes too.
    const std::string description = without_tags(ability->current_description());
    title_default_->set_text(name);
    title_runes_->set_text(to_runes(name));
    description_default_->set_text(description);
    description_runes_->set_text(to_runes(description));
    // The new text has its own length, so the stored shares are converted into character counts
    // again.
    show_share(*title_default_, plain_share_);
    show_share(*description_default_, plain_share_);
    show_share(*title_runes_, rune_share_);
    show_share(*description_runes_, rune_share_);
}

// ---- focus -----------------------------------------------------------------------------------------

void ResearcherOverlay::focus_step(eng::Button* button, int index) {
    game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
    // All blocks are hidden first, so at most one shows; an index without a block leaves none.
    for (eng::Control* info : infos_) info->hide();
    if (!button->has_focus()) button->grab_focus();
    if (index >= 0 && static_cast<std::size_t>(index) < infos_.size()) infos_[static_cast<std::size_t>(index)]->show();
}

void ResearcherOverlay::_on_button_focus_entered(eng::Button* button, int index) {
    if (!first_focus_done_) return;
    focus_step(button, index);
}

void ResearcherOverlay::_on_button_mouse_entered(eng::Button* button, int index) {
    // Entering a button that already has the focus repeats neither the sound nor the change of
    // block.
    if (button->has_focus()) return;
    button->grab_focus();  // the focus runs the step
    (void)index;
}

// ---- research --------------------------------------------------------------------------------------

void ResearcherOverlay::_on_button_1_pressed() {
    AbilityResearchManager& research = game_.ability_research();
    const bool has_target = research.get_current_research_ability() != nullptr;
    // Three outcomes: below the limit the press costs gold, at the limit it costs nothing and
    // moves on to the next ability, and without a target it only plays the failure sound.
    if (current_progress_ < MAX_STEPS && has_target) {
        // The purchase itself is the test for enough gold, so no step is added unless the gold was
        // spent.
        if (game_.wallet().spend_gold(research_cost)) {
            increase_progress();
            game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
        } else {
            game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
        }
    } else if (current_progress_ == MAX_STEPS && has_target) {
        start_new_research();
    } else {
        game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
    }
}

void ResearcherOverlay::increase_progress() {
    // The window's own count and the manager's have to move together, since the window reads the
    // manager's progress only once, in ready().
    ++current_progress_;
    AbilityResearchManager& research = game_.ability_research();
    research.increment_progress();
    // Completion comes before the update below, which asks the manager whether any research is
    // left.
    if (current_progress_ == MAX_STEPS) research.complete_research();
    _update_progress_ui();
}

// Resets the window's own count and shares only; the ability to show is whichever the manager
// names at this moment, read by show_target().
void ResearcherOverlay::start_new_research() {
    current_progress_ = 0;
    _update_progress_ui();
    plain_share_ = 0;
    rune_share_ = 1;
    show_target();
}

void ResearcherOverlay::set_shares(double plain, double runes) {
    // The shares are stored at each tween step, so a press during a reveal starts the next one
    // from what is on screen.
    plain_share_ = plain;
    rune_share_ = runes;
    show_share(*title_default_, plain);
    show_share(*description_default_, plain);
    show_share(*title_runes_, runes);
    show_share(*description_runes_, runes);
}

void ResearcherOverlay::_update_progress_ui() {
    progress_text_->set_text(fmt::format("Progress {}/{}", current_progress_, MAX_STEPS));
    progress_bar_->set_value(current_progress_);
    const bool complete = current_progress_ == MAX_STEPS;
    bottom_text_message_->set_visible(complete);
    bottom_text_cost_->set_visible(!complete);
    // The cast avoids integer division, which would give 0 for each step below the limit. At 3 of
    // 10 steps r would be 0.3, so the plain text heads for 0.3 and the runes for 0.7.
    const double r = static_cast<double>(current_progress_) / MAX_STEPS;
    // Two reveals running at once would write different shares to the same labels.
    if (reveal_) reveal_->kill();
    reveal_ = eng::create_tween(this);
    // The starting shares are copied because set_shares() overwrites the members at each step.
    // From 0.2 towards 0.3, the plain share is 0.25 at t = 0.5, while the runes pass 0.75 on the
    // way from 0.8 to 0.7.
    const double plain_from = plain_share_;
    const double rune_from = rune_share_;
    reveal_->tween_method<double>(
        [this, plain_from, rune_from, r](double t) {
            set_shares(plain_from + (r - plain_from) * t, rune_from + ((1 - r) - rune_from) * t);
        },
        0.0, 1.0, TEXT_REVEAL);
    if (game_.ability_research().has_research_available()) return;
    // The tween made just above is stopped, and the progress text and bottom labels set earlier
    // are overridden, as no ability is left to reveal.
    reveal_->kill();
    progress_text_->set_text(std::string(ALL_COMPLETE_TEXT));
    bottom_text_message_->hide();
    bottom_text_cost_->hide();
    for (eng::Label* label : {title_default_, description_default_, title_runes_, description_runes_})
        label->set_text("");
}

// ---- the remark ------------------------------------------------------------------------------------

void ResearcherOverlay::_show_message() {
    // The upper bound is the last valid index, so messages has to hold at least one entry.
    const int pick = game_.rng().randi_range(0, static_cast<int>(messages.size()) - 1);
    message_label_->set_text(std::string(messages[static_cast<std::size_t>(pick)]));
    // A remark still in progress is cut off, since both tweens would drive the same bubble.
    if (bubble_) bubble_->kill();
    bubble_ = eng::create_tween(this);
    eng::Control* bubble = message_;
    eng::Label* label = message_label_;
    // Reads the colour afresh at each step and replaces only its alpha.
    auto alpha = [bubble](double a) {
        eng::Color c = bubble->modulate();
        c.a = static_cast<float>(a);
        bubble->set_modulate(c);
    };
    bubble_->tween_method<double>(alpha, 0.0, 1.0, MESSAGE_IN)
        .set_trans(eng::Transition::EXPO)
        .set_ease(eng::Easing::OUT);
    // The slide and the typing below run alongside the fade in, all three lasting MESSAGE_IN.
    bubble_->parallel()
        .tween_method<double>(
            [bubble](double y) {
                bubble->set_position({bubble->position().x, static_cast<float>(y)});
            },
            MESSAGE_FROM_Y, MESSAGE_TO_Y, MESSAGE_IN)
        .set_trans(eng::Transition::EXPO)
        .set_ease(eng::Easing::OUT);
    bubble_->parallel().tween_method<double>([label](double s) { show_share(*label, s); }, 0.0, 1.0, MESSAGE_IN);
    // Closes the parallel group and then waits. MESSAGE_HOLD counts from the start of the remark,
    // so the entry time is taken off: a hold of 5 seconds with an entry of 1 would wait 4. The
    // hold must therefore not be shorter than the entry.
    bubble_->chain().tween_interval(MESSAGE_HOLD - MESSAGE_IN);
    // Only the alpha goes back; the bubble stays at its height until the next remark's slide
    // begins again from MESSAGE_FROM_Y.
    bubble_->tween_method<double>(alpha, 1.0, 0.0, MESSAGE_OUT)
        .set_trans(eng::Transition::EXPO)
        .set_ease(eng::Easing::OUT);
}

// ---- closing ---------------------------------------------------------------------------------------

void ResearcherOverlay::_on_exit_button_pressed() {
    // The window leaves at the end of the frame, so a second press can still arrive before that;
    // it must not save and change the state again.
    if (is_queued_for_deletion()) return;
    auto save = game_.game_progress().save_game();
    (void)save;  // not awaited
    game_.game_manager().state.set_current_state(State::EXPLORE);
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    queue_free();
}

}  // namespace game
