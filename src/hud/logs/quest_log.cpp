/*
 * Keeps a column of quest rows in step with the quest manager and fills a fly-out for the hovered
 * or focused quest. Signals drive it: an accepted quest goes through place_quest, while a finished
 * completion animation or a cleared quest list goes through rebuild, which remakes the column from
 * the manager's active quests. place_quest swaps an empty row for a quest row, so empty rows must
 * exist before populate runs. The map from quest id to row and the list of empty rows mirror the
 * column and have to change with it.
 */
#include "hud/logs/quest_log.hpp"

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/quest_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "engine/tween.hpp"
#include "hud/flyout_panel.hpp"
#include "hud/logs/quest_reward_lines.hpp"
#include "hud/logs/quest_row.hpp"
#include "hud/window_sub_frame.hpp"
#include "ui/q_control.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "QuestLog";
constexpr eng::Color YELLOW{1, 1, 0, 1};
constexpr eng::Color CYAN{0, 1, 1, 1};
// The order here is the order of the labels in the fly-out body. The names are also the lookup
// keys of flyout_label, and fill_flyout uses the result directly, so a name changed here must be
// changed there too.
constexpr const char* FLYOUT_LABELS[] = {"Title",       "Type",          "DescriptionTitle",
                                         "Description", "ProgressTitle", "ProgressValue",
                                         "RewardTitle", "RewardValue",   "ExtraNote"};

}  // namespace

QuestLog::QuestLog(Game& game, ThemeManager& theme)
    : FramedPanel("LogPanel", PICTURE, MARGIN), game_(game), theme_(theme) {
    set_material(std::make_shared<eng::Material>());
    auto* column = set_content<eng::VBoxContainer>("QuestContainer");
    column->add_theme_constant_override("separation", 2);
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    quest_container_ = column;

    flyout_ = add<FlyoutPanel>("QuestFlyout");
    for (const char* name : FLYOUT_LABELS) {
        auto* label = flyout_->body()->add<eng::Label>(name);
        label->set_autowrap(true);
        label->set_color(CYAN);
        if (std::string_view(name) == "Title") label->set_color(YELLOW);
        if (std::string_view(name) == "ExtraNote") {
            label->set_text_key("reward_opened_end_of_run");
            flyout_->body()->move_child(label, flyout_->body()->child_count() - 1);
        }
        // Adding the picture in the same pass as this label puts it between the reward text and
        // the closing note.
        if (std::string_view(name) == "RewardValue") {
            reward_texture_ = flyout_->body()->add<eng::TextureRect>("RewardTexture");
            reward_texture_->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
        }
    }
    footer_ = flyout_->body()->add<eng::Label>("QuestFlyOutFooter");
    footer_->set_text_key(WindowSubFrame::FOOTER_KEY);
    footer_->set_horizontal_alignment(eng::HAlign::CENTER);
    footer_->set_color(CYAN);
    // The fly-out sits 8 to the right of the log, so a log 400 wide puts it at x 408. Its place is
    // set again when either of the two changes size.
    flyout_->resized.connect([this] { flyout_->set_position({size().x + FLYOUT_GAP, 0}); }, this);
    resized.connect([this] { flyout_->set_position({size().x + FLYOUT_GAP, 0}); }, this);

    SignalBus& bus = game_.signal_bus();
    bus.quest_accepted.connect([this](const std::string& id) { place_quest(id); }, this);
    bus.quest_completed.connect([this](const std::string& id) { on_quest_completed(id); }, this);
    bus.quest_progress_updated.connect([this](const std::string& id, int, int) { on_quest_progress_updated(id); },
                                       this);
    bus.quest_complete_animation_finished.connect([this] { rebuild(); }, this);
    bus.quests_cleared.connect([this] { rebuild(); }, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { on_main_ui_window_focus(w); }, this);
    bus.set_character_panel_info_visible.connect([this](bool v) { on_set_character_panel_info_visible(v); }, this);
    eng::TranslationService::global().locale_changed.connect([this](const std::string&) { on_locale_changed(); }, this);
}

QuestLog::~QuestLog() = default;

// The empty rows come before populate, because placing a quest uses one of them up.
void QuestLog::ready() {
    flyout_->hide();
    create_empty_slots();
    populate();
    theme_.apply_state(*this, ThemeManager::INACTIVE);
    theme_.apply_state(*flyout_, ThemeManager::ACTIVE);
}

// Gives null when no child has that name or when the child is not a label.
eng::Label* QuestLog::flyout_label(const char* name) const {
    return dynamic_cast<eng::Label*>(flyout_->body()->find_child(name, false));
}

// Reads the column's children anew on each call and returns a separate list, so callers can move
// rows about while they walk it.
std::vector<QuestRow*> QuestLog::rows() const {
    std::vector<QuestRow*> out;
    for (const auto& child : quest_container_->children())
        if (auto* row = dynamic_cast<QuestRow*>(child.get())) out.push_back(row);
    return out;
}

// Group membership tells quest rows from empty ones; place_quest is where a row joins the group.
// The order stays that of the column.
std::vector<QuestRow*> QuestLog::quest_rows() const {
    std::vector<QuestRow*> out;
    for (QuestRow* row : rows())
        if (row->is_in_group(QUEST_GROUP)) out.push_back(row);
    return out;
}

// Gives null for a quest without a row, for instance one turned away because the slots were full.
QuestRow* QuestLog::row_for(const std::string& quest_id) const {
    const auto it = active_quest_buttons_.find(quest_id);
    return it == active_quest_buttons_.end() ? nullptr : it->second;
}

// Adds a full set of disabled rows that take no focus, so the column must hold no rows when this
// is called.
void QuestLog::create_empty_slots() {
    for (int i = 0; i < MAX_QUEST_SLOTS; ++i) {
        auto* row = quest_container_->add<QuestRow>(game_.signal_bus());
        row->set_text_key(EMPTY_TEXT);
        row->set_disabled(true);
        row->set_focus_mode(eng::FocusMode::NONE);
        empty_slot_buttons_.push_back(row);
    }
}

// The id list alone is not enough: an id without a record, or whose record is not ACTIVE, gets no
// row. This is how a finished quest drops out on a rebuild.
void QuestLog::populate() {
    const QuestManager& quests = game_.quest_manager();
    for (const std::string& id : quests.get_active_quests())
        if (const QuestRecord* q = quests.find_quest(id); q && q->status == QuestStatus::ACTIVE) place_quest(id);
}

// Does nothing for a quest that already has a row, so a repeated signal adds no second one. Each
// placement takes away one empty row and adds one quest row, which keeps the total at five: two
// quests leave three empty rows.
void QuestLog::place_quest(const std::string& quest_id) {
    if (active_quest_buttons_.contains(quest_id)) return;
    if (static_cast<int>(active_quest_buttons_.size()) >= MAX_QUEST_SLOTS) {
        eng::log_warn(LOG, fmt::format("Cannot add quest {} - maximum quest slots reached", quest_id));
        return;
    }
    const QuestRecord* quest = game_.quest_manager().find_quest(quest_id);
    if (!quest) return;
    const bool main = quest->is_main();
    // Taken before the new row joins the column, because its size serves below as the position
    // right after the last quest row.
    const std::vector<QuestRow*> placed = quest_rows();
    // A second main quest waits for the next rebuild, which places every active quest.
    for (QuestRow* row : placed)
        if (main && row->quest_type == "main") return;

    // Type and name are set before the row joins the column, since QuestRow::ready reads them to
    // choose the icon, the type label and the text. The raw pointer stays usable after ownership
    // moves to the container.
    auto row_owner = std::make_unique<QuestRow>(game_.signal_bus());
    QuestRow* row = row_owner.get();
    if (main) row->set_custom_minimum_size({QuestRow::SIZE.x, QuestRow::MAIN_MIN_HEIGHT});
    row->quest_id = quest_id;
    row->set_quest_name(game_.quest_manager().get_quest_strings(quest_id).title);
    row->quest_type = main ? "main" : "standard";
    row->set_disabled(false);
    row->add_to_group(QUEST_GROUP);

    if (!empty_slot_buttons_.empty()) {
        QuestRow* empty = empty_slot_buttons_.back();
        empty_slot_buttons_.pop_back();
        quest_container_->remove_child(empty);
    }
    quest_container_->add_child(std::move(row_owner));
    // The new row is appended beneath the empty ones and then moved up. With a main and one
    // standard quest placed, another standard quest goes to index 2, above the empty rows; a main
    // quest goes to index 0 and pushes the others down.
    quest_container_->move_child(row, main ? 0 : placed.size());
    active_quest_buttons_[quest_id] = row;
    bind_row(row);
    // A row placed while the log has the attention takes part in it at once.
    const bool focused = game_.game_manager().current_esc_state == GameState::ESCState::WINDOW &&
                         theme_.state_of(*this) == ThemeManager::ACTIVE;
    row->set_focus_mode(focused ? eng::FocusMode::ALL : eng::FocusMode::NONE);
    row->set_mouse_filter(focused ? eng::MouseFilter::PASS : eng::MouseFilter::STOP);
}

// The handlers keep a copy of the id and look the quest up when they fire, so the id must be set
// on the row before this call. Leaving with the mouse also brings back the footer that hovering
// hid.
void QuestLog::bind_row(QuestRow* row) {
    const std::string id = row->quest_id;
    row->mouse_entered.connect([this, id] { show_flyout_for(id, false); }, this);
    row->mouse_exited.connect(
        [this] {
            flyout_->hide();
            footer_->show();
        },
        this);
    row->focus_entered.connect([this, id] { show_flyout_for(id, true); }, this);
    row->focus_exited.connect([this] { flyout_->hide(); }, this);
}

void QuestLog::rebuild() {
    // The rows go at the end of the frame: the row whose completion asked for this is still
    // finishing its announcement.
    for (QuestRow* row : rows()) {
        row->release_focus();
        // Moving the row out of the column takes it out of rows() at once, although the row itself
        // lives on until the queued free.
        row->reparent(this);
        row->hide();
        row->queue_free();
    }
    // Both collections point at rows about to go. Ids left in the map would also make place_quest
    // treat their quests as already shown, and populate would skip them.
    active_quest_buttons_.clear();
    empty_slot_buttons_.clear();
    create_empty_slots();
    populate();
}

// Only starts the row's animation. The row stays in the map and the column until the animation's
// closing signal leads to rebuild.
void QuestLog::on_quest_completed(const std::string& quest_id) {
    if (QuestRow* row = row_for(quest_id)) row->set_completed(true);
}

// The footer is hidden for a hover and left as it is for focus. The text is filled in before the
// fly-out appears.
void QuestLog::show_flyout_for(const std::string& quest_id, bool by_focus) {
    fill_flyout(quest_id);
    flyout_->show();
    if (!by_focus) footer_->hide();
}

void QuestLog::on_quest_progress_updated(const std::string& quest_id) {
    if (flyout_->is_visible()) fill_flyout(quest_id);
}

// An unknown quest leaves the previous contents in place. The strings are fetched on each call, so
// nothing needs to be kept per quest.
void QuestLog::fill_flyout(const std::string& quest_id) {
    const QuestManager& quests = game_.quest_manager();
    const QuestRecord* quest = quests.find_quest(quest_id);
    if (!quest) return;
    const QuestStrings strings = quests.get_quest_strings(quest_id);
    // Being a main quest wins over the tutorial flag, so a main quest that is also a tutorial
    // shows the main title.
    const char* type = quest->is_main()  ? "main_quest_title"
                       : quest->tutorial ? "fallback_quest_title"
                                         : "standard_quest_title";
    flyout_label("Type")->set_text(eng::tr(type));
    flyout_label("Title")->set_text(strings.title);
    flyout_label("DescriptionTitle")->set_text(strings.description_title);
    flyout_label("Description")->set_text(strings.description);
    flyout_label("ProgressTitle")->set_text(eng::tr("progress"));
    // A progress of 3 towards a target of 10 reads "3/10".
    flyout_label("ProgressValue")->set_text(fmt::format("{}/{}", quest->progress, quest->target_value));
    flyout_label("RewardTitle")->set_text(eng::tr("reward"));
    const QuestRewardLines lines = describe_quest_rewards(quest->rewards);
    flyout_label("RewardValue")->set_text(lines.text);
    if (!lines.picture.empty()) reward_texture_->set_texture(lines.picture);
    // The note's text was set once in the constructor; only its visibility depends on the quest.
    flyout_label("ExtraNote")->set_visible(lines.unlock_note);
}

// Any window other than LOG makes the log inactive and takes focus away from its rows; LOG does
// the reverse. Only quest rows have their focus mode changed, as empty rows are created without
// focus and stay that way.
void QuestLog::on_main_ui_window_focus(GlobalEnums::MainUIwindow window) {
    const bool mine = window == GlobalEnums::MainUIwindow::LOG;
    const std::vector<QuestRow*> placed = quest_rows();
    if (!mine) {
        theme_.apply_state(*this, ThemeManager::INACTIVE);
        for (QuestRow* row : rows()) row->release_focus();
        for (QuestRow* row : placed) {
            row->set_focus_mode(eng::FocusMode::NONE);
            row->set_mouse_filter(eng::MouseFilter::STOP);
        }
        return;
    }
    // place_quest reads this state together with the theme state set next to decide whether a new
    // row may take focus at once.
    game_.game_manager().current_esc_state = GameState::ESCState::WINDOW;
    theme_.apply_state(*this, ThemeManager::ACTIVE);
    const std::vector<QuestRow*> all = rows();
    // The top row is its own upper neighbour and the last quest row its own lower one, so moving
    // past either end keeps the focus inside the log.
    if (!all.empty()) all.front()->set_focus_neighbour(eng::FocusNeighbour::TOP, all.front());
    // With no quest placed there is no last row to hold the focus in.
    if (!placed.empty()) placed.back()->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, placed.back());
    for (QuestRow* row : placed) {
        row->set_focus_mode(eng::FocusMode::ALL);
        row->set_mouse_filter(eng::MouseFilter::PASS);
    }
    // Comes after the loop because a quest row cannot take focus while its mode is still NONE.
    if (!all.empty()) all.front()->grab_focus();
}

// Hiding is immediate, while showing fades the column in from transparent over half a second. A
// fade still running is killed first, or it would go on changing the same colour as the new one.
void QuestLog::on_set_character_panel_info_visible(bool value) {
    if (fade_) fade_->kill();
    fade_.reset();
    quest_container_->set_visible(value);
    if (!value) return;
    quest_container_->set_modulate({1, 1, 1, 0});
    fade_ = eng::create_tween(this);
    fade_
        ->tween_property(static_cast<eng::CanvasItem*>(quest_container_), &eng::CanvasItem::modulate,
                         &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 1}, FADE_SECONDS)
        .set_snap(FADE_SNAP);
}

// Only the row names are replaced here; fill_flyout fetches the fly-out's strings again whenever
// it runs.
void QuestLog::on_locale_changed() {
    for (const auto& [id, row] : active_quest_buttons_)
        row->set_quest_name(game_.quest_manager().get_quest_strings(id).title);
}

}  // namespace game
