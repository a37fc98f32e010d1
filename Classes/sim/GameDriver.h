#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "core/GameClock.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

class AppDelegate;
class GameDriverHost;
class Popup;
namespace eng {
class Director;
class Node;
}  // namespace eng

// Runs the whole game without a person: the application delegate launched into a Director
// the caller owns (headless or the window app's), frames stepped at 1/60 s, the game clock
// moved with them, and input injected through the Director's queue the way a finger's would
// arrive. It knows the screen and the dialog the game says are showing, from the names the
// game reports to analytics, and finds buttons by their layout names in what is on screen.
//
// The caller sets the file search paths. Destroy the driver before the Director: a driver that
// launched the game takes the game's process-wide state down while the engine still runs. One
// that never launched only injects input and looks (at a scene a test built, say).
class GameDriver {
public:
    // Monday 1 January 2024, 12:00 UTC: every driven run starts on the same calendar.
    static constexpr GameClock::Seconds DEFAULT_START_TIME = 1704067200 + 12 * 3600;
    static constexpr int FRAMES_PER_SECOND = 60;

    struct Config {
        // An existing writable folder: the run's stored settings, as a new player's when empty.
        std::string dataDir;
        unsigned seed = 1;
        // 0: the game's own first screen; N: the delegate's launch straight into level N.
        int level = 0;
        GameClock::Seconds startTime = DEFAULT_START_TIME;
        // Whether the driver's host offers reward videos (it answers each one at once).
        bool videos = true;
    };

    // One change the game reported, in order: a scene or a dialog name. A dialog that came on
    // screen without reporting a name is listed by its class, unreported, when first seen.
    struct Report {
        bool scene = false;
        std::string name;
        bool reported = true;
    };

    // `picture`, when given, draws one more frame and writes it as a PNG (the window app's
    // screenshot); headless runs have none.
    explicit GameDriver(eng::Director& director, std::function<bool(const std::string&)> picture = nullptr);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Pins the game clock, seeds rand(), installs the driver's host and launches the
    // delegate. False with `error` set when the first scene cannot be built.
    bool launch(const Config& config, std::string& error);

    // Frames of 1/60 s; the game clock moves one second every 60 frames.
    void step(int frames = 1);
    // Frames of one whole second each, the clock moving with them: waiting on the game clock
    // (lives refilling on the map) without stepping a minute's worth of 1/60 s frames.
    void stepSeconds(int seconds);
    unsigned frames() const { return _frames; }
    // Game time since launch: every frame stepped, in seconds.
    double simSeconds() const { return double(_ticks) / FRAMES_PER_SECOND + double(_longSeconds); }

    // --- what is on screen ----------------------------------------------------------------------
    // The last scene name reported ("Start", "LevelMap", "GamePlay"), "" before the first.
    const std::string& currentScene() const { return _scene; }
    // The analytics name of the topmost open dialog ("level_start", ...), "" when no dialog is
    // open or the topmost one reports no name.
    std::string currentDialog();
    // The class of the topmost open dialog ("OutofMovesDialog"), "" when none is open.
    std::string topDialogClass();
    // Whether a dialog of this analytics name or class is open (anywhere in the stack).
    bool isDialogOpen(const std::string& nameOrClass);
    Popup* topDialog();
    // Every name reported since launch, and each unnamed dialog seen, in order; consumers keep
    // their own read position.
    const std::vector<Report>& reports() const { return _reports; }

    // The button (or any widget) called `name`, shown, enabled and on screen, that a finger
    // could press: in the topmost open dialog first, then drawn above it (never beneath an
    // open dialog); the topmost of several. A path "coin_bar/btn_plus" picks the one with an
    // ancestor of that name. Null when there is none.
    eng::Node* findButton(const std::string& name);
    // The topmost such widget under `root` only (a dialog's own buttons).
    eng::Node* findButtonIn(eng::Node* root, const std::string& name);
    // Taps the world centre of findButton(name); false when there is no such button.
    bool tapButton(const std::string& name);
    static eng::Vec2 worldCentre(eng::Node* node);

    // --- input in design coordinates (720 x 1280, origin bottom left) -----------------------
    // Press and release at one point, then one frame.
    void tap(const eng::Vec2& at);
    // Press at `from`, move to `to` over `frames` frames, release there.
    void drag(const eng::Vec2& from, const eng::Vec2& to, int frames);
    void touchDown(const eng::Vec2& at);
    void touchMove(const eng::Vec2& to);
    void touchUp(const eng::Vec2& at);
    // The back key (Escape), then one frame.
    void back();

    // Draws and writes a picture; false when the driver has no picture function or the file
    // cannot be written.
    bool picture(const std::string& pngPath);

    // The driver's host while the game runs (after launch), else null.
    GameDriverHost* host() { return _host; }
    eng::Director& director() { return _director; }
    // The running scene's top-level layer of type T (the map, a level, the challenge), or null:
    // what is on screen, whatever class-wide pointers say.
    template <typename T>
    T* layerOnScreen() {
        for (eng::Node* child : runningSceneChildren()) {
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        }
        return nullptr;
    }
    // The running scene's children; empty when no scene runs.
    const std::vector<eng::Node*>& runningSceneChildren();

private:
    struct SeenDialog {
        eng::RefPtr<Popup> popup;
        std::string className;
        std::string name;
    };

    void onReport(bool scene, const std::string& name);
    // One 1/60 s frame has passed: the clock moves on every 60th.
    void tick();
    // Finds the dialogs now open and gives each new one the reported name of its kind.
    void scanDialogs();
    static bool isTappable(eng::Node* node, const std::string& name);
    void openDialogs(std::vector<Popup*>& out);
    SeenDialog* seen(Popup* popup);

    eng::Director& _director;
    std::function<bool(const std::string&)> _picture;
    std::unique_ptr<AppDelegate> _app;
    GameDriverHost* _host = nullptr;
    unsigned _frames = 0;
    unsigned long long _ticks = 0;
    unsigned long long _longSeconds = 0;
    std::string _scene;
    std::vector<Report> _reports;
    // Dialog names reported and not yet matched with the dialog that reported them.
    std::vector<std::string> _pendingDialogNames;
    // The dialogs open in the running scene, bottom to top.
    std::vector<SeenDialog> _dialogs;
    // Every dialog seen that is still attached somewhere, open or on a scene underneath.
    std::vector<SeenDialog> _known;
    unsigned _seed = 1;
};
