#pragma once
// What the game asks of the village, vendors and menus subsystem. Those screens drive the core (the
// title screen starts runs, the pause menu dispatches the escape action, vendors spend gold) and the
// core calls none of them back; the game itself only opens the first screen at start.
// The village subsystem implements it; until it exists, RecordingVillageScreens stands in.
#include "core/services/service_call_log.hpp"

namespace game {

class VillageScreensService {
public:
    virtual ~VillageScreensService() = default;

    // The first screen of a launch: the splash screen, which hands over to the title screen.
    virtual void open_splash_screen() = 0;
};

class RecordingVillageScreens final : public VillageScreensService, public ServiceCallLog {
public:
    RecordingVillageScreens() : ServiceCallLog("VillageScreens") {}
    void open_splash_screen() override;
};

}  // namespace game
