/*
 * Shows the cultist's card game and runs its rounds. The constructor builds the controls; ready()
 * connects them and calls make_deal(), which either lays out a new deal or closes the game to a
 * hero who can't pay. A press goes through play_card() to the coroutine play(), which takes the
 * payment, turns the cards, gives the gift and deals again. The flags picking_, gift_pending_,
 * closed_ and leaving_ keep these steps apart, so that a second press does nothing and leaving
 * waits for a gift already paid for.
 */
#include "village/cultist/cultist_overlay.hpp"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/random.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "ui/frame_panel.hpp"
#include "ui/q_control.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using State = GameState::State;

constexpr float WINDOW_WIDTH = 720;
constexpr float WINDOW_HEIGHT = 440;
constexpr float CARD_GAP = 48;
constexpr eng::Vec2 ICON_SIZE{28, 24};
constexpr std::string_view ACTIVE_PANEL = "PanelContainer_SubPanel_Active_i3c";
constexpr std::string_view REST_PANEL = "PanelContainer_SubPanel_i3c";

std::string png(std::string_view path) {
    return std::string(path) + ".png";
}

// Changes only the alpha and keeps the tint, so fades and hiding don't disturb the palette colour.
void set_alpha(eng::CanvasItem& item, double a) {
    eng::Color c = item.modulate();
    c.a = static_cast<float>(a);
    item.set_modulate(c);
}

// The card's frames, with every animation played once.
std::shared_ptr<const eng::SpriteFrames> card_frames() {
    // Built on first use and then shared by all the cards. The loops are switched off on a copy,
    // which leaves the loaded sheet as it was. A looping animation would never finish, and turn()
    // and play() wait for that end.
    static const std::shared_ptr<const eng::SpriteFrames> frames = [] {
        auto copy =
            std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(std::string(CultistOverlay::CARD_SHEET)));
        for (const std::string& name : copy->animation_names()) copy->set_loop(name, false);
        return std::shared_ptr<const eng::SpriteFrames>(copy);
    }();
    return frames;
}

}  // namespace

// ---- a card -----------------------------------------------------------------------------------------

CultistCard::CultistCard(std::string name) : eng::Button(std::move(name)) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_focus_mode(eng::FocusMode::ALL);
    card_image_ = add<eng::AnimatedSprite>("CardImage");
    // Drawn from its top left corner, so the picture lines up with the button's own rectangle.
    card_image_->set_centered(false);
    card_image_->set_frames(card_frames());
    card_icon_ = add<eng::TextureRect>("CardIcon");
    card_icon_->set_size(SIZE);
    // The parts on top of the card ignore the mouse, so that hovering and clicking reach the
    // button itself.
    card_icon_->set_mouse_filter(eng::MouseFilter::IGNORE);
    result_ = add<eng::Control>("Result");
    result_->set_size(SIZE);
    result_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* box = result_->add<eng::HBoxContainer>("HBox");
    box->set_position({16, 52});
    box->set_mouse_filter(eng::MouseFilter::IGNORE);
    result_icon_ = box->add<eng::TextureRect>("ResultIcon");
    result_icon_->set_custom_minimum_size(ICON_SIZE);
    result_amount_ = box->add<eng::Label>("ResultAmount");
}

// ---- the overlay ------------------------------------------------------------------------------------

CultistOverlay::CultistOverlay(Game& game, ThemeManager& theme)
    : eng::Control("CultistOverlay"), game_(game), theme_(theme) {
    build();
}

void CultistOverlay::build() {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* centre = add<eng::CenterContainer>("Center");
    centre->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    centre->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* window = centre->add<FramePanel>("Window", "UI/OverlayMessage/dialog_frame.png", 16, 32);
    window->set_custom_minimum_size({WINDOW_WIDTH, WINDOW_HEIGHT});
    window_ = window;
    auto* column = window->add<eng::VBoxContainer>("VBox");
    column->set_alignment(eng::BoxAlignment::CENTER);
    column->add_theme_constant_override("separation", 16);
    choose_label_ = column->add<QLabel>("ChooseLabel");
    pay_label_ = column->add<eng::Label>("PayLabel");
    pay_label_->set_text_key("cultist_pay");
    auto* row = column->add<eng::HBoxContainer>("Cards");
    row->set_h_size_flags(eng::SIZE_SHRINK_CENTER);
    row->add_theme_constant_override("separation", static_cast<int>(CARD_GAP));
    for (int i = 0; i < cultist::CARDS; ++i) {
        auto* card = row->add<CultistCard>(fmt::format("Card{}", i + 1));
        card->add_to_group(std::string(CultistCard::GROUP));
        cards_[static_cast<std::size_t>(i)] = card;
    }
    response_ = column->add<eng::Label>("Response");
    // The cast gives the list a single element type, since choose_label_ is a QLabel and the other
    // two are plain labels.
    for (eng::Label* label : {static_cast<eng::Label*>(choose_label_), pay_label_, response_})
        label->set_horizontal_alignment(eng::HAlign::CENTER);
    exit_button_ = column->add<eng::Button>("ExitButton");
    exit_button_->set_custom_minimum_size({160, 48});
    exit_button_->set_h_size_flags(eng::SIZE_SHRINK_CENTER);
    exit_button_->set_focus_mode(eng::FocusMode::ALL);
    exit_panel_ = exit_button_->add<eng::Control>("Panel");
    exit_panel_->set_mouse_filter(eng::MouseFilter::IGNORE);
    exit_panel_->set_theme_type_variation(std::string(REST_PANEL));
    auto* exit_icon = exit_button_->add<eng::TextureRect>("CardIcon");
    exit_icon->set_texture(png(LOSING_PICTURE));
    exit_icon->set_position({8, 12});
    exit_icon->set_size(ICON_SIZE);
    exit_icon->set_mouse_filter(eng::MouseFilter::IGNORE);
    exit_button_->set_text_key("exit");
}

eng::Color CultistOverlay::high() const {
    const PaletteTheme* s = theme_.state(ThemeManager::ACTIVE);
    // Without an active palette the highlight falls back to yellow, and low() to magenta.
    return s ? s->high : eng::Color{1, 1, 0, 1};
}

eng::Color CultistOverlay::low() const {
    const PaletteTheme* s = theme_.state(ThemeManager::ACTIVE);
    return s ? s->low : eng::Color{1, 0, 1, 1};
}

void CultistOverlay::ready() {
    GameManager& manager = game_.game_manager();
    // The game stays in the VENDOR state while the overlay is open; leave_after_gift() sets
    // EXPLORE at the end.
    manager.state.set_current_state(State::VENDOR);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    auto slide = game_.animator().overlay_woosh(this);
    (void)slide;
    // The full stop is added to the translated word, so the label takes finished text here and not
    // a text key.
    choose_label_->set_text(eng::tr("choose") + ".");
    // Both labels start invisible; make_deal() and close_to_hero() fade in the one that applies.
    set_alpha(*pay_label_, 0);
    set_alpha(*response_, 0);
    for (int i = 0; i < cultist::CARDS; ++i) {
        CultistCard* card = cards_[static_cast<std::size_t>(i)];
        card->card_icon()->set_modulate(high());
        // Hovering moves the focus, so mouse and keyboard share one highlight and one set of
        // handlers.
        card->mouse_entered.connect([card] { card->grab_focus(); }, this);
        card->focus_entered.connect(
            [this, card] {
                // The first focus comes from the overlay itself as it opens, not from the player,
                // so it makes no sound.
                if (first_focus_done_) game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
                first_focus_done_ = true;
                focus_look(*card);
            },
            this);
        card->focus_exited.connect([this, card] { rest_look(*card); }, this);
        card->pressed.connect([this, i] { play_card(i); }, this);
    }
    eng::CanvasItem* exit_icon = static_cast<eng::CanvasItem*>(exit_button_->find_child("CardIcon", false));
    if (exit_icon) exit_icon->set_modulate(high());
    exit_button_->mouse_entered.connect([this] { exit_button_->grab_focus(); }, this);
    exit_button_->focus_entered.connect(
        [this] {
            game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
            exit_panel_->set_theme_type_variation(std::string(ACTIVE_PANEL));
        },
        this);
    exit_button_->focus_exited.connect([this] { exit_panel_->set_theme_type_variation(std::string(REST_PANEL)); },
                                       this);
    exit_button_->pressed.connect([this] { leave(); }, this);
    // Dealt only after the handlers are connected, because the focus given here and in
    // close_to_hero() must already set the looks.
    make_deal();
    // When the hero can't pay, close_to_hero() has already given the focus to the exit button.
    if (!closed_) cards_[0]->grab_focus();
}

// ---- looks and fades --------------------------------------------------------------------------------

void CultistOverlay::focus_look(CultistCard& card) {
    // Focus turns the card's picture but keeps its result hidden; only turn() reveals that.
    card.card_image()->play("over");
    set_alpha(*card.result(), 0);
    card.result_icon()->set_modulate(high());
    card.result_amount()->set_modulate(high());
}

void CultistOverlay::rest_look(CultistCard& card) {
    card.card_image()->play("hidden");
    set_alpha(*card.result(), 0);
    card.result_icon()->set_modulate(low());
    card.result_amount()->set_modulate(low());
}

std::shared_ptr<eng::Tween> CultistOverlay::fade(eng::CanvasItem& item, double from, double to) {
    // The alpha moves in visible steps. With 4 fade steps the step is 0.25, and an alpha of 0.6
    // rounds to 0.5. A setting of 0 or less counts as 1, which avoids a division by zero.
    const double step = 1.0 / std::max(1, game_.c_pan().animator_fade_steps);
    auto tween = eng::create_tween(this);
    eng::CanvasItem* target = &item;
    tween->tween_method<double>([target, step](double a) { set_alpha(*target, std::round(a / step) * step); }, from, to,
                                FADE_DURATION);
    return tween;
}

void CultistOverlay::set_cards_usable(bool usable) {
    for (CultistCard* card : cards_) {
        // Focus and mouse are switched together; leaving either on would still let a card be
        // chosen.
        card->set_focus_mode(usable ? eng::FocusMode::ALL : eng::FocusMode::NONE);
        card->set_mouse_filter(usable ? eng::MouseFilter::STOP : eng::MouseFilter::IGNORE);
    }
}

// ---- dealing ----------------------------------------------------------------------------------------

void CultistOverlay::close_to_hero() {
    // Nothing in this class resets the flag: once the hero can't pay, only leaving remains.
    closed_ = true;
    for (CultistCard* card : cards_) {
        card->card_icon()->set_modulate(low());
        rest_look(*card);
    }
    // The cards give up focus before the exit button takes it, so it is the only choice left.
    set_cards_usable(false);
    exit_button_->grab_focus();
    response_->set_text_key("cant_afford");
    // A fade still running would write the same alpha as the new one, so it is stopped first.
    if (response_fade_) response_fade_->kill();
    response_fade_ = fade(*response_, 0, 1);
}

void CultistOverlay::make_deal() {
    const std::shared_ptr<Character>& hero = game_.game_manager().hero;
    if (!hero || !cultist::can_pay(*hero)) {
        close_to_hero();
        return;
    }
    // Both earlier fades touch the labels that the new sequence animates.
    if (pay_fade_) pay_fade_->kill();
    if (response_fade_) response_fade_->kill();
    // One sequence: the response fades out, then the price fades in.
    const double step = 1.0 / std::max(1, game_.c_pan().animator_fade_steps);
    pay_fade_ = eng::create_tween(this);
    eng::Label* response = response_;
    eng::Label* pay = pay_label_;
    // On the first deal the response has no text yet, so this half shows nothing and only delays
    // the price.
    pay_fade_->tween_method<double>([response, step](double a) { set_alpha(*response, std::round(a / step) * step); },
                                    1.0, 0.0, FADE_DURATION);
    pay_fade_->tween_method<double>([pay, step](double a) { set_alpha(*pay, std::round(a / step) * step); }, 0.0, 1.0,
                                    FADE_DURATION);

    eng::Rng& rng = game_.rng();
    std::vector<std::string_view> backs(CARD_BACKS.begin(), CARD_BACKS.end());
    // The backs are shuffled separately from the rewards, so a card's picture gives no hint of
    // what it holds.
    rng.shuffle(backs);
    // Kept in a member because play() reads the picked reward long after this call has returned.
    rewards_ = cultist::deal(rng);
    for (int i = 0; i < cultist::CARDS; ++i) {
        CultistCard& card = *cards_[static_cast<std::size_t>(i)];
        const cultist::CardReward& reward = rewards_[static_cast<std::size_t>(i)];
        card.card_icon()->set_texture(png(backs[static_cast<std::size_t>(i)]));
        // Setting the whole colour also replaces the alpha of 0 that turn() left on the icon in
        // the last round.
        card.card_icon()->set_modulate(high());
        rest_look(card);
        // The results are filled in before any card is turned; rest_look() has just made them
        // transparent, so nothing shows yet.
        if (reward.wins()) {
            card.result_amount()->show();
            card.result_amount()->set_text(gift_text(reward));
            card.result_icon()->set_texture(png(gift_icon(reward)));
        } else {
            card.result_amount()->hide();
            card.result_icon()->set_texture(png(LOSING_PICTURE));
        }
    }
}

std::string_view CultistOverlay::gift_icon(const cultist::CardReward& card) {
    using Kind = GlobalEnums::ConsumableItem;
    // Codes 1 to 5 have an icon of their own. A consumable falls through to the second switch,
    // where PORTAL takes the default.
    switch (card.code) {
        case cultist::MAX_ARMOR:
            return "UI/Assets/Icons/StatIcons/stat_armor";
        case cultist::SPEED:
            return "UI/Assets/Icons/StatIcons/stat_speed";
        case cultist::MAX_HP:
            return "UI/Assets/Icons/StatIcons/stat_hp";
        case cultist::MAX_ATTACK:
            return "UI/Assets/Icons/StatIcons/stat_attack_max";
        case cultist::GOLD:
            return "UI/Assets/Icons/StatIcons/stat_gold";
        default:
            break;
    }
    switch (static_cast<Kind>(card.consumable)) {
        case Kind::HEALING_POTION:
            return "UI/Assets/Icons/Consumables/consume_pot";
        case Kind::BASIC_KEY:
            return "UI/Assets/Icons/Consumables/consume_key";
        case Kind::EXTRA_TORCH:
            return "UI/Assets/Icons/Consumables/consume_torch";
        default:
            return "UI/Assets/Icons/Consumables/consume_portal";
    }
}

std::string CultistOverlay::gift_text(const cultist::CardReward& card) {
    // A consumable worth 2 reads "x2", gold worth 2 reads "+50", and a stat worth 2 reads "+2".
    if (card.code == cultist::CONSUMABLE) return fmt::format("x{}", card.value);
    if (card.code == cultist::GOLD) return fmt::format("+{}", card.value * cultist::GOLD_PER_VALUE);
    return fmt::format("+{}", card.value);
}

// ---- a pick -----------------------------------------------------------------------------------------

void CultistOverlay::play_card(int index) {
    // One payment per pick: a press while a card turns, or once the game is closed, does nothing.
    if (picking_ || closed_ || leaving_ || index < 0 || index >= cultist::CARDS) return;
    const std::shared_ptr<Character>& hero = game_.game_manager().hero;
    // Asked again at the press, since the hero may have changed since the deal.
    if (!hero || !cultist::can_pay(*hero)) return;
    auto run = play(index);
    (void)run;
}

eng::Task<> CultistOverlay::turn(CultistCard& card, const char* animation) {
    // The back's icon vanishes before the card turns, and the result appears only when the
    // animation has ended.
    set_alpha(*card.card_icon(), 0);
    card.card_image()->play(animation);
    // Waits only while something plays; without a running animation there would be no end to wait
    // for.
    if (card.card_image()->is_playing()) co_await card.card_image()->animation_finished;
    set_alpha(*card.result(), 1);
}

eng::Task<> CultistOverlay::play(int index) {
    picking_ = true;
    // Set before the payment, so that from here on leave_after_gift() holds the window open until
    // the gift has been handled.
    gift_pending_ = true;
    CultistCard& chosen = *cards_[static_cast<std::size_t>(index)];
    if (pay_fade_) pay_fade_->kill();
    pay_fade_ = fade(*pay_label_, 1, 0);
    for (CultistCard* card : cards_) card->card_icon()->set_modulate(low());
    set_cards_usable(false);
    chosen.card_icon()->set_modulate(high());
    // Comes after the cards are disabled, so the chosen card keeps its highlight even if losing
    // focus has just reset its look.
    focus_look(chosen);
    Character& hero = *game_.game_manager().hero;
    // The price is paid before any card turns, whether the pick wins or loses.
    hero.try_apply_buff(cultist::payment_buff());

    // The other cards turn one after another, each waiting for the one before, and the chosen card
    // comes last.
    for (int i = 0; i < cultist::CARDS; ++i)
        if (i != index) co_await turn(*cards_[static_cast<std::size_t>(i)], "show_other");
    co_await turn(chosen, "show");

    const cultist::CardReward& reward = rewards_[static_cast<std::size_t>(index)];
    const int pick = game_.rng().randi_range(1, RESPONSES);
    // The number is padded to two digits: a winning card with pick 3 uses the key
    // "response_pos_03".
    response_->set_text_key(fmt::format("response_{}_{:02}", reward.wins() ? "pos" : "neg", pick));
    // The hero is fetched again because the turning took many frames, during which it may have
    // been replaced or removed.
    if (const std::shared_ptr<Character>& now = game_.game_manager().hero) cultist::give_gift(game_, *now, reward);
    // Cleared before the signal goes out: a player who leaves later in this round must not wait
    // for a signal that has already passed.
    gift_pending_ = false;
    gift_given_.emit();

    if (response_fade_) response_fade_->kill();
    response_fade_ = fade(*response_, 0, 1);
    co_await eng::wait(RESPONSE_HOLD);
    for (int i = 0; i < cultist::CARDS; ++i) {
        CultistCard& card = *cards_[static_cast<std::size_t>(i)];
        set_alpha(*card.result(), 0);
        // The chosen card and the others turn back with different animations, all started
        // together.
        card.card_image()->play(i == index ? "hide" : "hide_other");
    }
    // Only the first card is awaited, as the measure for all of them.
    eng::AnimatedSprite* first = cards_[0]->card_image();
    if (first->is_playing()) co_await first->animation_finished;
    picking_ = false;
    // With the window on its way out, no new deal is made and the cards stay disabled.
    if (leaving_) co_return;
    // Must come before make_deal(), which may close the game and disable the cards again. They
    // also need their focus mode back before one can take the focus.
    set_cards_usable(true);
    make_deal();
    if (!closed_) chosen.grab_focus();
}

// ---- leaving ----------------------------------------------------------------------------------------

void CultistOverlay::leave() {
    if (leaving_) return;
    // Also makes play_card() refuse new picks, so no further payment is taken while the window
    // waits or slides out.
    leaving_ = true;
    auto run = leave_after_gift();
    (void)run;
}

eng::Task<> CultistOverlay::leave_after_gift() {
    // A pick that was paid for is delivered before the window goes.
    if (gift_pending_) co_await gift_given_;
    SignalBus& bus = game_.signal_bus();
    auto slide = game_.animator().overlay_woosh_out(this);
    (void)slide;
    // The state returns to EXPLORE only after the slide out has finished, so the game stays in
    // VENDOR while the window is still moving.
    co_await bus.woosh_out_finished;
    game_.game_manager().state.set_current_state(State::EXPLORE);
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
}

}  // namespace game
