#pragma once

// What a headless level run leaves behind, dropped so the next run (or the next test) starts
// afresh. The level's pools and caches go while its app still runs; the player goes after.
// The parsed skeletons (SpineDataManager: immutable data read from the game's files) are the
// one thing a run may leave to the next: a run loop that calls startRun() before each run
// keeps them while FileUtils remembers its lookups (FileUtils::lookupGeneration()), so runs
// after the first read and parse no skeleton file. Without startRun() they go with the player.
class RunTeardown {
public:
    // Before a run's player and scene are made: forgets the skeletons the last run left unless
    // the file lookups are still the ones they were read under.
    static void startRun();
    static void dropLevel();
    static void dropPlayer();
};
