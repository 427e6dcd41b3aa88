/*
 * Builds a window with a column of quest rows beside a description panel and keeps both in step
 * with focus and presses. The constructor lays out the fixed nodes; ready() then draws the quests,
 * links the focus order and gives the first focus, whose signal fills the panel.
 * displayed_quest_ids_ is the model and quest_buttons_ its rows, so a change to the ids has to be
 * followed by _create_quest_buttons() and _setup_button_neighbors(). An accepted press goes
 * through the quest manager, the signal bus and _rebuild_quest_buttons(). Leaving runs the close()
 * coroutine, with closing_ barring further presses meanwhile.
 */
#include "village/quest_board/quest_board_overlay.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/quest_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/random.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "ui/theme_manager.hpp"
#include "village/hub/window_button.hpp"
#include "village/quest_board/quest_reward_text.hpp"

namespace game {

namespace {

using State = GameState::State;

constexpr float FRAME_PATCH = 12;
constexpr int ROW_FONT_SIZE = 32;
constexpr int TITLE_FONT_SIZE = 40;
constexpr int TEXT_FONT_SIZE = 28;
constexpr eng::Color HIGH{1, 1, 0, 1};  // the palette's high tone
constexpr eng::Color MID{0, 1, 1, 1};   // the palette's mid tone

// Positions are relative to DescriptionPanel; build() gives each label the panel's full width.
struct LabelPlace {
    std::string_view name;
    float y;
    float height;
    int font_size;
    eng::Color colour;
};
// The names double as the lookup keys of label(), so show_details() and the focus handlers have to
// spell them the same way. The blocks are stacked by hand: Description runs from 164 to 384 and
// RewardValue from 454 to 634, inside the panel's height of 640.
constexpr LabelPlace LABELS[] = {
    {"Type", 0, 40, TEXT_FONT_SIZE, MID},
    {"Title", 44, 56, TITLE_FONT_SIZE, HIGH},
    {"DescriptionTitle", 120, 40, TEXT_FONT_SIZE, MID},
    {"Description", 164, 220, TEXT_FONT_SIZE, HIGH},
    {"RewardTitle", 410, 40, TEXT_FONT_SIZE, MID},
    {"RewardValue", 454, 180, TEXT_FONT_SIZE, HIGH},
};
// Under the title and above the rewards.
constexpr float DIVIDERS_Y[] = {108, 396};
// The first divider spans 108 to 116, between Title ending at 100 and DescriptionTitle at 120; the
// second spans 396 to 404, just before RewardTitle at 410.
constexpr float DIVIDER_HEIGHT = 8;

}  // namespace

QuestBoardOverlay::QuestBoardOverlay(Game& game, ThemeManager& theme)
    : eng::CanvasLayer("QuestBoardOverlay", LAYER), game_(game), theme_(theme) {
    build();
}

QuestBoardOverlay::~QuestBoardOverlay() = default;

void QuestBoardOverlay::build() {
    auto* window = add<eng::NinePatchRect>("Window");
    window->set_texture(WINDOW_PICTURE);
    window->set_patch_margins({FRAME_PATCH, FRAME_PATCH, FRAME_PATCH, FRAME_PATCH});
    window->set_rect({WINDOW_POSITION, WINDOW_SIZE});
    window_ = window;
    column_ = window->add<eng::VBoxContainer>("QuestButtonsContainer");
    // Four rows and the exit button at 110 each take 550 pixels plus the container's gaps, from 60
    // down in a window 720 high. Sideways the column ends at 40 + 520 = 560, clear of the panel at
    // 620.
    column_->set_position(COLUMN_POSITION);
    // The exit button has to exist before any row, because _create_quest_buttons() places the rows
    // by its index.
    exit_button_ = column_->add<eng::Button>("ExitButton");
    exit_button_->set_custom_minimum_size(ROW_SIZE);
    exit_button_->set_focus_mode(eng::FocusMode::ALL);
    exit_button_->set_font_size(ROW_FONT_SIZE);
    exit_button_->set_text_key(std::string(EXIT_TEXT));
    style_window_button(*exit_button_);
    auto* panel = window->add<eng::Control>("DescriptionPanel");
    panel->set_rect({PANEL_POSITION, PANEL_SIZE});
    for (const LabelPlace& place : LABELS) {
        auto* label = panel->add<eng::Label>(std::string(place.name));
        label->set_rect({{0, place.y}, {PANEL_SIZE.x, place.height}});
        label->set_font_size(place.font_size);
        label->set_color(place.colour);
        label->set_autowrap(true);
    }
    for (float y : DIVIDERS_Y) {
        auto* divider = panel->add<eng::TextureRect>("Divider");
        divider->set_texture(DIVIDER_PICTURE);
        divider->set_expand(true);
        divider->set_stretch_mode(eng::StretchMode::SCALE);
        divider->set_rect({{0, y}, {PANEL_SIZE.x, DIVIDER_HEIGHT}});
        divider->add_to_group(std::string(GROUP_DIVIDER));
        // The dividers share one name, so show_details() reaches them by pointer rather than by
        // lookup.
        dividers_.push_back(divider);
    }
}

eng::Label* QuestBoardOverlay::label(std::string_view name) const {
    // Searches the window at each call and gives null when no child has the name or the child
    // found is not a Label.
    return dynamic_cast<eng::Label*>(window_->find_child(name));
}

// ---- opening ---------------------------------------------------------------------------------------

void QuestBoardOverlay::ready() {
    game_.game_manager().state.set_current_state(State::VENDOR);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    auto slide = game_.animator().overlay_woosh(window_);
    (void)slide;  // the animator runs it on
    // Rows have to exist before they are linked, and the signals have to be connected before the
    // first focus, since that focus fills the description panel.
    _populate_quest_buttons();
    _setup_button_neighbors();
    // Hovering only moves the focus; sound and description follow from focus_entered, so mouse and
    // keyboard share one path.
    exit_button_->mouse_entered.connect(
        [this] {
            if (!exit_button_->has_focus()) exit_button_->grab_focus();
        },
        this);
    exit_button_->focus_entered.connect([this] { _on_exit_button_focus_entered(); }, this);
    exit_button_->pressed.connect([this] { _on_exit_button_pressed(); }, this);
    _focus_first_available();
}

void QuestBoardOverlay::_populate_quest_buttons() {
    std::vector<std::string> available = game_.quest_manager().get_available_quests();
    // The whole list is shuffled before it is cut to size. With 7 quests available 4 are shown;
    // with 2 both are shown and _create_quest_buttons() adds two empty slots.
    game_.rng().shuffle(available);
    const std::size_t shown = std::min<std::size_t>(available.size(), MAX_QUEST_SLOTS);
    displayed_quest_ids_.assign(available.begin(), available.begin() + static_cast<std::ptrdiff_t>(shown));
    _create_quest_buttons();
}

void QuestBoardOverlay::_create_quest_buttons() {
    // Rows leave at the frame's end (one of them may be the row being pressed); hidden at once,
    // they take neither room nor focus meanwhile.
    for (QuestRowButton* row : quest_buttons_) {
        row->hide();
        row->queue_free();
    }
    quest_buttons_.clear();
    auto insert_row = [this](QuestRowButton* row) {
        // A new child is added after the exit button, so it is moved to that button's index, which
        // pushes the button one place down. The index is read again for each row because of that
        // shift, and because hidden old rows may still stand in the column.
        column_->move_child(row, static_cast<std::size_t>(exit_button_->index_in_parent()));
        row->set_custom_minimum_size(ROW_SIZE);
        row->set_font_size(ROW_FONT_SIZE);
        style_window_button(*row);
        quest_buttons_.push_back(row);
    };
    for (const std::string& id : displayed_quest_ids_) {
        auto* row = column_->add<QuestRowButton>("QuestButton");
        const QuestRecord* record = game_.quest_manager().find_quest(id);
        row->quest_id = id;
        // An id without a record still gets a row, captioned with the id itself and typed as
        // standard.
        row->quest_name = record ? record->title : id;
        row->quest_type = record && record->is_main() ? "main" : "standard";
        row->set_text_key(row->quest_name);
        row->set_focus_mode(eng::FocusMode::ALL);
        insert_row(row);
        row->mouse_entered.connect(
            [row] {
                if (!row->has_focus()) row->grab_focus();
            },
            row);
        // The id is captured by value, since displayed_quest_ids_ is edited when a quest is
        // accepted and a reference into it would not survive that.
        row->focus_entered.connect([this, id] { _on_quest_focus_entered(id); }, row);
        row->pressed.connect([this, id] { _on_quest_button_pressed(id); }, row);
    }
    // The remaining places are filled with disabled rows, so the exit button keeps its position: 3
    // quests give one empty slot, 4 give none.
    for (std::size_t i = displayed_quest_ids_.size(); i < MAX_QUEST_SLOTS; ++i) {
        auto* slot = column_->add<QuestRowButton>("EmptySlot");
        slot->set_text_key(std::string(EMPTY_SLOT_TEXT));
        slot->set_disabled(true);
        slot->set_focus_mode(eng::FocusMode::NONE);
        insert_row(slot);
    }
}

void QuestBoardOverlay::_setup_button_neighbors() {
    // Only rows that can be pressed join the chain, with the exit button last. This has to run
    // again after each rebuild, as the exit button would otherwise still point at rows about to be
    // freed.
    std::vector<eng::Control*> chain;
    for (QuestRowButton* row : quest_buttons_)
        if (!row->is_disabled()) chain.push_back(row);
    chain.push_back(exit_button_);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        eng::Control* c = chain[i];
        // Pointing left and right at the control itself keeps a sideways press from leaving the
        // column.
        c->set_focus_neighbour(eng::FocusNeighbour::LEFT, c);
        c->set_focus_neighbour(eng::FocusNeighbour::RIGHT, c);
        c->set_focus_neighbour(eng::FocusNeighbour::TOP, i > 0 ? chain[i - 1] : c);
        c->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, i + 1 < chain.size() ? chain[i + 1] : c);
    }
    // Closes the chain into a ring. With quests A and B, up from A goes to the exit button and
    // down from the exit button goes to A; with the exit button alone its neighbours stay itself.
    if (chain.size() > 1) {
        chain.front()->set_focus_neighbour(eng::FocusNeighbour::TOP, exit_button_);
        exit_button_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, chain.front());
    }
}

void QuestBoardOverlay::_focus_first_available() {
    for (QuestRowButton* row : quest_buttons_)
        if (!row->is_disabled()) {
            row->grab_focus();
            return;
        }
    exit_button_->grab_focus();
}

// ---- the description -----------------------------------------------------------------------------

void QuestBoardOverlay::play_hover() {
    // The focus given on opening is silent; the flag is set after the test, so the sound starts
    // with the second focus.
    if (_first_focus_done) game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
    _first_focus_done = true;
}

void QuestBoardOverlay::_on_quest_focus_entered(const std::string& quest_id) {
    play_hover();
    _update_description_panel(quest_id);
}

void QuestBoardOverlay::show_details(bool shown) {
    // Description is left out of the list because the exit button uses it for its own text.
    for (std::string_view name : {"Type", "Title", "DescriptionTitle", "RewardTitle", "RewardValue"})
        label(name)->set_visible(shown);
    for (eng::CanvasItem* divider : dividers_) divider->set_visible(shown);
    label("Description")->show();
}

void QuestBoardOverlay::_update_description_panel(const std::string& quest_id) {
    const QuestRecord* record = game_.quest_manager().find_quest(quest_id);
    // An unknown id leaves the panel as it was, since nothing has been written yet.
    if (!record) return;
    label("Type")->set_text_key(record->quest_type == QuestType::MAIN       ? "main_quest_title"
                                : record->quest_type == QuestType::STANDARD ? "standard_quest_title"
                                                                            : "fallback_quest_title");
    label("Title")->set_text(eng::tr(record->title));
    label("DescriptionTitle")->set_text(eng::tr(record->description_title));
    label("Description")->set_text(eng::tr(record->description));
    label("RewardTitle")->set_text_key("reward");
    label("RewardValue")->set_text(fmt::format("{}", fmt::join(quest_reward_lines(record->rewards), "\n")));
    show_details(true);
}

void QuestBoardOverlay::_on_exit_button_focus_entered() {
    play_hover();
    // Hides the labels that belong to a quest; the next quest focus brings them back through
    // _update_description_panel().
    show_details(false);
    label("Description")->set_text(eng::tr(EXIT_DESCRIPTION));
}

// ---- accepting -------------------------------------------------------------------------------------

void QuestBoardOverlay::_on_quest_button_pressed(const std::string& quest_id) {
    if (closing_) return;
    // A refusal changes neither the rows nor the focus, and listeners on the bus are told only
    // once the quest is accepted.
    if (!game_.quest_manager().accept_quest(quest_id)) {
        game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
        return;
    }
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    game_.signal_bus().qboard_update.emit();
    _rebuild_quest_buttons(quest_id);
}

void QuestBoardOverlay::_rebuild_quest_buttons(const std::string& accepted_quest_id) {
    const auto found = std::find(displayed_quest_ids_.begin(), displayed_quest_ids_.end(), accepted_quest_id);
    const bool was_shown = found != displayed_quest_ids_.end();
    // Taken before the erase, which invalidates the iterator. It is used further down only if the
    // quest was on the board.
    const std::size_t index = static_cast<std::size_t>(found - displayed_quest_ids_.begin());
    if (was_shown) displayed_quest_ids_.erase(found);
    std::vector<std::string> candidates;
    QuestManager& quests = game_.quest_manager();
    // Asked anew after the acceptance. The accepted id is no longer among the displayed ones, so
    // it stays off the board only because the manager has stopped listing it.
    for (const std::string& id : quests.get_available_quests()) {
        const QuestRecord* record = quests.find_quest(id);
        // Main quests can be drawn when the board opens but do not come in as refills.
        if (record && record->is_main()) continue;
        if (std::find(displayed_quest_ids_.begin(), displayed_quest_ids_.end(), id) != displayed_quest_ids_.end())
            continue;
        candidates.push_back(id);
    }
    if (!candidates.empty()) {
        game_.rng().shuffle(candidates);
        // At most one quest joins per acceptance, at the end, so the quests left keep their order.
        displayed_quest_ids_.push_back(candidates.front());
    }
    _create_quest_buttons();
    _setup_button_neighbors();
    if (!was_shown) {
        _focus_first_available();
        return;
    }
    // The row now in the accepted one's place, else the nearest enabled one above it.
    for (std::size_t i = std::min(index, quest_buttons_.size() - 1) + 1; i-- > 0;)
        if (!quest_buttons_[i]->is_disabled()) {
            quest_buttons_[i]->grab_focus();
            return;
        }
    exit_button_->grab_focus();
}

// ---- closing ---------------------------------------------------------------------------------------

void QuestBoardOverlay::_on_exit_button_pressed() {
    if (closing_) return;
    // Set before the slide starts and not cleared again, so presses during the slide neither take
    // a quest nor close the window twice.
    closing_ = true;
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    auto run = close();
    (void)run;  // owned by the window
}

eng::Task<> QuestBoardOverlay::close() {
    SignalBus& bus = game_.signal_bus();
    auto slide = game_.animator().overlay_woosh_out(window_);
    (void)slide;
    // The window stays in the tree, with the state still VENDOR, until the bus reports the slide's
    // end; only then do the save, the return to EXPLORE and the removal follow.
    co_await bus.woosh_out_finished;
    auto save = game_.game_progress().save_game();
    (void)save;  // not awaited
    game_.game_manager().state.set_current_state(State::EXPLORE);
    queue_free();
}

}  // namespace game
