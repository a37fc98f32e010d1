#pragma once

// Goods that are paid for but whose handing-over waits for an animation (lives bought for
// jewels, a lives video, store-bought jewels). Each is written here the moment it is paid, so a
// dialog closed before its flight arrives, or a run killed in between, still gets it exactly
// once: the dialog settles it on arrival or on close, and start-up settles what a dead run
// left. Stored in the settings store under "pendingjewels" and "pendinglives".
class PendingGrants {
public:
    enum Kind { JEWELS = 0, LIVES = 1 };

    // A grant of `amount`, remembered until settled. Returns its id (> 0), or 0 for amount <= 0.
    static int add(Kind kind, int amount);
    // Hands the grant over (jewels: plusJewel; lives: plusEnergy and the regeneration clock
    // restarted). A second call with the same id, or an unknown id, does nothing. Returns
    // whether it paid.
    static bool settle(int id);
    // Pays everything stored (for start-up, after a run that did not finish its grants).
    static void settleStored();
    static bool isPending(int id);
    static int storedAmount(Kind kind);
    // Forgets the grants of this run (tests).
    static void reset();
};
