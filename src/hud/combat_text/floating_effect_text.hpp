#pragma once
// The effect floater: one resolved effect of the effect queue over the combatant it reached, as a
// text line (the source's name, translated when it is a key) and at most one icon row with the
// number, chosen by the effect's type.
#include "core/effect_queue.hpp"
#include "hud/combat_text/floating_text.hpp"

namespace game {

class FloatingEffectText : public FloatingText {
public:
    explicit FloatingEffectText(const QueuedEffect& effect_result);
    const char* type_name() const override { return "FloatingEffectText"; }

    const QueuedEffect effect_result;

    eng::Label* text_label() const { return text_label_; }
    enum class Row { HEALTH, ARMOR, ATTACK, SPEED, WARD, THORNS, WEAKENED, DAMAGE, COUNT };
    const InfoRow& row(Row r) const { return rows_[static_cast<std::size_t>(r)]; }

protected:
    void fill() override;

private:
    void show_text(const std::string& text);
    void show(Row r, std::string text) const { row(r).show(std::move(text)); }
    void show_condition();
    void show_battle_buff();

    eng::Label* text_label_ = nullptr;
    std::array<InfoRow, static_cast<std::size_t>(Row::COUNT)> rows_;
};

}  // namespace game
