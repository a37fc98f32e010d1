/*
 * Turns the driver's growing list of reports and the level layer on screen into attempt counts,
 * and passes each level's start, progress and end to the bot. noteReports opens an attempt and
 * clears _levelEnded; notePlay polls the layer until levelResult is non-zero.
 */
#include "sim/LevelAttempts.h"
#include <vector>
#include "gameplay/GamePlayLayer.h"
#include "sim/CampaignBot.h"
#include "sim/CampaignTrace.h"
#include "sim/GameDriver.h"

void LevelAttempts::noteReports(GameDriver& driver, CampaignTrace* trace, CampaignBot& bot) {
    const std::vector<GameDriver::Report>& reports = driver.reports();
    for (; _reportsSeen < reports.size(); ++_reportsSeen) {
        const GameDriver::Report& report = reports[_reportsSeen];
        if (trace) {
            if (report.scene) {
                trace->scene(report.name);
            } else {
                trace->dialog(report.name);
            }
        }
        GamePlayLayer* level = driver.layerOnScreen<GamePlayLayer>();
        if (report.scene && report.name == "GamePlay" && level) {
            ++_attempts;
            _levelEnded = false;
            _levelStartFrame = driver.frames();
            bot.levelStarted(*level);
        }
    }
}

void LevelAttempts::notePlay(GameDriver& driver, CampaignBot& bot) {
    GamePlayLayer* layer = driver.layerOnScreen<GamePlayLayer>();
    if (_levelEnded || !layer) return;
    bot.update(*layer);
    if (layer->levelResult == 0) return;
    // Later calls return early on this flag, so a result that stays on the layer is counted once.
    _levelEnded = true;
    if (layer->levelResult > 0) {
        ++_passed;
    } else {
        ++_lost;
    }
    bot.levelEnded(*layer, driver.frames() - _levelStartFrame);
}
