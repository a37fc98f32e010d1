#pragma once
#include <string>

// The campaign bot's answers, as tables: for each dialog (by its class or analytics name) the
// buttons to press, in order of preference. A step may need something: coins, jewels or a
// reward video are spending, taken only when the bot may spend (`Spend::Affordable`) and the
// purse covers the step; a life is no spending (a retry needs one). A step marked `once` is
// pressed at most once per dialog (a start item toggles when pressed twice). The first step
// that is allowed and whose button is on screen is the one pressed.
class CampaignPlan {
public:
    enum class Spend { Never, Affordable };
    enum class Need { Nothing, Coins, Jewels, Video, Lives };

    struct Step {
        const char* button;
        Need need = Need::Nothing;
        // The least balance that pays for the step (a jewel shop takes only more than its price).
        int atLeast = 0;
        bool once = false;
    };

    struct DialogPlan {
        // A dialog class ("OutofMovesDialog"), or a screen name ("Start"); null for the fallback.
        const char* dialog;
        // The dialog's analytics name ("level_start"), "" for a dialog that reports none.
        const char* name;
        const Step* steps;
        int count;
        // Dialogs that close on their own: wait instead of pressing anything.
        bool waits;
    };

    struct Purse {
        int coins = 0;
        int jewels = 0;
        int lives = 0;
    };

    // The plan for the dialog of this class or analytics name, or the fallback plan (close
    // buttons and the like) for a dialog the table does not know.
    static const DialogPlan& forDialog(const std::string& className, const std::string& name);
    // The buttons of a screen without a dialog ("Start": the play button); null when the
    // screen has no plan of its own.
    static const DialogPlan* forScene(const std::string& scene);

    // Whether `spend` allows the step and the purse covers it.
    static bool allows(const Step& step, Spend spend, const Purse& purse);
    // "never", "affordable"; parse() is false for anything else.
    static const char* spendName(Spend spend);
    static bool parseSpend(const std::string& text, Spend& out);
};
