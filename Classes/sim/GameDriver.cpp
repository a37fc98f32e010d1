#include "sim/GameDriver.h"
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>
#include "board/Board.h"
#include "core/GameState.h"
#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "level/Level.h"
#include "platform/VumoBridge.h"
#include "scenes/AppDelegate.h"
#include "sim/GameDriverHost.h"
#include "ui/Popup.h"

namespace {

constexpr float FRAME_SECONDS = 1.0f / GameDriver::FRAMES_PER_SECOND;
constexpr float DESIGN_WIDTH = 720.0f;
constexpr float DESIGN_HEIGHT = 1280.0f;
// Names reported by dialogs that were never seen on screen are forgotten past this many.
constexpr size_t MAX_PENDING_NAMES = 16;

// The dialogs that report an analytics name, by the class that reports it: a dialog queued
// behind another reports its name when it is built, long before it is shown, so the name is
// matched to the dialog by its kind when it appears.
struct NamedDialog {
    const char* name;
    const char* className;
};
constexpr NamedDialog NAMED_DIALOGS[] = {
    {"level_start", "LevelStartDialog"},
    {"level_retry", "LevelRetryDialog"},
    {"settings", "SettingsDialog"},
    {"spinner_dlg", "SpinDialog"},
    {"quest_dlg", "QuestsDialog"},
    {"piggy_bank", "PiggyBankDlg"},
    {"coin_shop", "CoinShopDialog"},
    {"jewel_shop", "JewelShopDialog"},
    {"life_shop", "LifeShopDialog"},
    {"first_buy", "FirstBuyThingsDlg"},
    {"challenge_quit", "QuitChallengeDialog"},
    {"buy_rocketbooster", "PurchaseRocketDialog"},
    {"buy_magicbooster", "PurchaseMagicCandyDialog"},
    {"buy_colorpickerbooster", "PurchaseColorPickerDialog"},
};

const char* classOfName(const std::string& name) {
    for (const NamedDialog& entry : NAMED_DIALOGS) {
        if (name == entry.name) return entry.className;
    }
    return nullptr;
}

bool classReportsName(const std::string& className) {
    for (const NamedDialog& entry : NAMED_DIALOGS) {
        if (className == entry.className) return true;
    }
    return false;
}

std::string classNameOf(const eng::Node* node) {
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

bool shownInTree(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Whether `node` is called by the last name of `path` ("coin_bar/btn_plus") and has ancestors
// called by the names before it, in that order (not necessarily its parent and grandparent).
bool matchesPath(const eng::Node* node, const std::string& path) {
    std::vector<std::string> names;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (node->getName() != names.back()) return false;
    names.pop_back();
    for (const eng::Node* above = node->getParent(); above && !names.empty(); above = above->getParent()) {
        if (above->getName() == names.back()) names.pop_back();
    }
    return names.empty();
}

bool onScreen(const eng::Vec2& at) { return at.x >= 0 && at.x <= DESIGN_WIDTH && at.y >= 0 && at.y <= DESIGN_HEIGHT; }

}  // namespace

GameDriver::GameDriver(eng::Director& director, std::function<bool(const std::string&)> picture)
    : _director(director), _picture(std::move(picture)) {}

GameDriver::~GameDriver() {
    _dialogs.clear();
    _known.clear();
    if (_app) {
        VumoBridge::setHost(nullptr);
        _host = nullptr;
        _director.popToRootScene();
        _director.mainLoop(FRAME_SECONDS);
        _director.replaceScene(eng::Scene::create());
        _director.mainLoop(FRAME_SECONDS);
        _app.reset();
        AppDelegate::releaseServices();
        GameClock::clearFake();
    }
}

bool GameDriver::launch(const Config& config, std::string& error) {
    _seed = config.seed;
    eng::FileUtils::getInstance()->setWritablePath(config.dataDir);
    GameClock::setTimeZone("UTC");
    GameClock::setFake(config.startTime);
    std::srand(config.seed);
    // A stalled turn's log line names the run's seed, so the run can be played again.
    Board::runSeed = config.seed;
    GameState::reset();
    Level::resetDrawState();
    AppDelegate::Launch launch;
    launch.level = config.level;
    launch.repeatable = true;
    // The driver's own host: every report reaches the driver from the first scene on, and no
    // answer waits on another thread.
    launch.makeHost = [this, videos = config.videos]() -> std::unique_ptr<HostPlatform> {
        auto host = std::make_unique<GameDriverHost>([this](GameDriverHost::Report kind, const std::string& name) {
            if (kind != GameDriverHost::Report::Button) onReport(kind == GameDriverHost::Report::Scene, name);
        });
        host->setVideosAvailable(videos);
        _host = host.get();
        return host;
    };
    _app = std::make_unique<AppDelegate>(launch);
    if (!_app->applicationDidFinishLaunching()) {
        error = config.level > 0 ? "level " + std::to_string(config.level) + " cannot be opened"
                                 : "the first screen cannot be built";
        return false;
    }
    return true;
}

void GameDriver::onReport(bool scene, const std::string& name) {
    _reports.push_back(Report{scene, name, true});
    if (scene) {
        _scene = name;
        // The title screen comes after the preload has seeded rand() from the wall clock;
        // the run's own seed takes over again so a seed always plays the same game.
        if (name == "Start") std::srand(_seed);
        return;
    }
    _pendingDialogNames.push_back(name);
    if (_pendingDialogNames.size() > MAX_PENDING_NAMES) _pendingDialogNames.erase(_pendingDialogNames.begin());
}

void GameDriver::tick() {
    ++_frames;
    if (++_ticks % FRAMES_PER_SECOND == 0) GameClock::advance(1);
}

void GameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _director.mainLoop(FRAME_SECONDS);
        tick();
    }
}

void GameDriver::stepSeconds(int seconds) {
    for (int i = 0; i < seconds; ++i) {
        _director.mainLoop(1.0f);
        ++_frames;
        ++_longSeconds;
        GameClock::advance(1);
    }
}

void GameDriver::openDialogs(std::vector<Popup*>& out) {
    out.clear();
    eng::Scene* scene = _director.getRunningScene();
    if (!scene) return;
    std::vector<eng::Node*> nodes;
    scene->collectInDrawOrder(nodes);
    for (eng::Node* node : nodes) {
        auto* popup = dynamic_cast<Popup*>(node);
        if (popup && popup->isRunning() && shownInTree(popup)) out.push_back(popup);
    }
}

GameDriver::SeenDialog* GameDriver::seen(Popup* popup) {
    for (SeenDialog& entry : _known) {
        if (entry.popup.get() == popup) return &entry;
    }
    return nullptr;
}

void GameDriver::scanDialogs() {
    std::vector<Popup*> open;
    openDialogs(open);
    _dialogs.clear();
    for (Popup* popup : open) {
        if (SeenDialog* known = seen(popup)) {
            _dialogs.push_back(*known);
            continue;
        }
        SeenDialog entry;
        entry.popup = popup;
        entry.className = classNameOf(popup);
        const bool named = classReportsName(entry.className);
        for (auto it = _pendingDialogNames.begin(); it != _pendingDialogNames.end(); ++it) {
            const char* owner = classOfName(*it);
            // A name the table does not know goes to the first new dialog the table does not know.
            if ((owner && entry.className == owner) || (!owner && !named)) {
                entry.name = *it;
                _pendingDialogNames.erase(it);
                break;
            }
        }
        if (entry.name.empty()) _reports.push_back(Report{false, entry.className, false});
        _known.push_back(entry);
        _dialogs.push_back(entry);
    }
    // A dialog on a scene underneath (the map's, while a level is played) keeps its name for
    // when that scene is back; one that has left its parent is closed for good.
    std::vector<SeenDialog> attached;
    for (SeenDialog& entry : _known) {
        if (entry.popup->getParent()) attached.push_back(entry);
    }
    _known.swap(attached);
}

Popup* GameDriver::topDialog() {
    scanDialogs();
    return _dialogs.empty() ? nullptr : _dialogs.back().popup.get();
}

std::string GameDriver::currentDialog() {
    scanDialogs();
    return _dialogs.empty() ? "" : _dialogs.back().name;
}

std::string GameDriver::topDialogClass() {
    scanDialogs();
    return _dialogs.empty() ? "" : _dialogs.back().className;
}

bool GameDriver::isDialogOpen(const std::string& nameOrClass) {
    scanDialogs();
    for (const SeenDialog& entry : _dialogs) {
        if (entry.name == nameOrClass || entry.className == nameOrClass) return true;
    }
    return false;
}

eng::Vec2 GameDriver::worldCentre(eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

bool GameDriver::isTappable(eng::Node* node, const std::string& name) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(node);
    if (!widget || !matchesPath(widget, name) || !widget->isEnabled() || !widget->isTouchEnabled()) return false;
    const eng::Vec2 centre = worldCentre(widget);
    return shownInTree(widget) && onScreen(centre) && widget->isClippingParentContainsPoint(centre);
}

// The topmost match: the last one drawn.
eng::Node* GameDriver::findButtonIn(eng::Node* root, const std::string& name) {
    if (!root || name.empty() || name.front() == '/' || name.back() == '/') return nullptr;
    std::vector<eng::Node*> nodes;
    root->collectInDrawOrder(nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (isTappable(*it, name)) return *it;
    }
    return nullptr;
}

// An open dialog takes every touch that nothing drawn above it takes, so what lies beneath it
// cannot be pressed: the dialog's own buttons first, then whatever is drawn over the dialog.
eng::Node* GameDriver::findButton(const std::string& name) {
    Popup* top = topDialog();
    if (eng::Node* inDialog = findButtonIn(top, name)) return inDialog;
    eng::Scene* scene = _director.getRunningScene();
    if (!scene || name.empty() || name.front() == '/' || name.back() == '/') return nullptr;
    std::vector<eng::Node*> nodes;
    scene->collectInDrawOrder(nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend() && *it != top; ++it) {
        if (isTappable(*it, name)) return *it;
    }
    return nullptr;
}

bool GameDriver::tapButton(const std::string& name) {
    eng::Node* button = findButton(name);
    if (!button) return false;
    tap(worldCentre(button));
    return true;
}

void GameDriver::touchDown(const eng::Vec2& at) { _director.getInputQueue().pushTouch(eng::TouchPhase::Began, 0, at); }
void GameDriver::touchMove(const eng::Vec2& to) { _director.getInputQueue().pushTouch(eng::TouchPhase::Moved, 0, to); }
void GameDriver::touchUp(const eng::Vec2& at) { _director.getInputQueue().pushTouch(eng::TouchPhase::Ended, 0, at); }

void GameDriver::tap(const eng::Vec2& at) {
    touchDown(at);
    touchUp(at);
    step();
}

void GameDriver::drag(const eng::Vec2& from, const eng::Vec2& to, int frames) {
    touchDown(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        touchMove(from + (to - from) * (float(i) / float(frames)));
        step();
    }
    touchUp(to);
    step();
}

void GameDriver::back() {
    _director.getInputQueue().pushKey(eng::KeyCode::Back, true);
    _director.getInputQueue().pushKey(eng::KeyCode::Back, false);
    step();
}

bool GameDriver::picture(const std::string& pngPath) {
    if (!_picture) return false;
    const bool saved = _picture(pngPath);
    tick();
    return saved;
}

const std::vector<eng::Node*>& GameDriver::runningSceneChildren() {
    static const std::vector<eng::Node*> none;
    eng::Scene* scene = _director.getRunningScene();
    return scene ? scene->getChildren() : none;
}
