#pragma once

// What a headless level run leaves behind, dropped so the next run (or the next test) starts
// afresh. The level's pools and caches go while its app still runs; the player goes after.
class RunTeardown {
public:
    static void dropLevel();
    static void dropPlayer();
};
