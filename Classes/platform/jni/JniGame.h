#pragma once
#include <functional>
#include <string>
#include <vector>

// The game run inside a Java process without a phone's view: the Director stepped by the
// thread that calls step (the game thread), and the gate through which host callbacks from
// any other Java thread reach the game. A callback passes only while the game runs, holding
// the gate so the game cannot end under it; it only posts to the main-thread queue, whose
// functions then act on the game thread during the next step.
class JniGame {
public:
    // Game thread. Makes the Director (720 x 1280 design area), points the files at
    // `writablePath` and `searchPaths`, and finishes the launch of the delegate the native
    // entry point made. False, with one log line, without that delegate, when a game already
    // runs, or when the first scene cannot be built.
    static bool create(const std::string& writablePath, const std::vector<std::string>& searchPaths);
    // Game thread. Steps `frames` frames of 1/60 s (none when the game is not running).
    static void step(int frames);
    // Game thread. The app went to the background / came back: the delegate pauses or resumes
    // the game (host answers still act while paused).
    static void pause();
    static void resume();
    // Game thread. Press and release at a design-area point, then one frame.
    static void tap(float x, float y);
    // Game thread. Press at one point, move to another over `frames` frames, release there.
    static void drag(float fromX, float fromY, float toX, float toY, int frames);
    // Game thread. Taps the on-screen button of that layout name; false when there is none.
    static bool tapButton(const std::string& name);
    // Game thread. The class of the topmost open dialog, "" when none or not running.
    static std::string topDialog();
    // Game thread. Press and release a key (eng::KeyCode's value), then one frame.
    static void pressKey(int code);
    // Game thread. The moves left in the level being played, -1 when no level is played.
    static int movesLeft();
    // Game thread. The player's jewels, -1 when the game is not running.
    static int jewels();
    // Game thread. The player's lives, -1 when the game is not running.
    static int lives();
    // Game thread. Ends the game: no callback passes the gate after this begins.
    static void destroy();

    static bool isRunning();
    // Any thread: runs `post` under the gate while the game runs; otherwise logs one line
    // naming `what` and returns false.
    static bool throughGate(const char* what, const std::function<void()>& post);
};
