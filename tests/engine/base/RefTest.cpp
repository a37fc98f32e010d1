/*
 * Checks reference counting through probes that add to a counter when they are destroyed. A new
 * object starts with one reference, autorelease leaves that reference to the innermost living
 * pool, and the pool gives it up when cleared or destroyed. The counter belongs to the test
 * because a probe is gone by the time its death is checked.
 */
#include <gtest/gtest.h>
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

class Probe : public eng::Ref {
public:
    explicit Probe(int* deaths) : _deaths(deaths) {}
    ~Probe() override { ++*_deaths; }

private:
    int* _deaths;
};

TEST(RefTest, AutoreleasedObjectLivesUntilThePoolDrains) {
    int deaths = 0;
    eng::AutoreleasePool pool;
    auto* probe = new Probe(&deaths);
    probe->autorelease();
    EXPECT_TRUE(pool.contains(probe));
    // Autoreleasing does not lower the count at once; the one reference stays until the drain.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    pool.clear();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, RetainedObjectSurvivesTheDrain) {
    int deaths = 0;
    eng::AutoreleasePool pool;
    auto* probe = new Probe(&deaths);
    probe->autorelease();
    probe->retain();
    pool.clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

// Its destructor autoreleases a new probe and drains the pool again, as a node freed in the
// drain may do when it hands its children over.
class ChainProbe : public eng::Ref {
public:
    ChainProbe(int* deaths, int links) : _deaths(deaths), _links(links) {}
    ~ChainProbe() override {
        ++*_deaths;
        // The new object goes into the pool that is being drained at this moment, and the clear()
        // below then re-enters that drain.
        if (_links > 0) (new ChainProbe(_deaths, _links - 1))->autorelease();
        eng::AutoreleasePool::current().clear();
    }

private:
    int* _deaths;
    int _links;
};

TEST(RefTest, ObjectsAutoreleasedOrDrainedDuringTheDrainAreReleasedByIt) {
    int deaths = 0;
    eng::AutoreleasePool pool;
    (new ChainProbe(&deaths, 3))->autorelease();
    (new Probe(&deaths))->autorelease();
    // Links 3, 2, 1 and 0 make four chain probes, and the plain probe makes five deaths.
    pool.clear();
    EXPECT_EQ(deaths, 5);
    EXPECT_EQ(pool.size(), 0u);
    (new Probe(&deaths))->autorelease();  // the pool still takes objects after such a drain
    pool.clear();
    EXPECT_EQ(deaths, 6);
}

TEST(RefTest, PoolsNestAndObjectsGoToTheInnermost) {
    int deaths = 0;
    eng::AutoreleasePool outer;
    {
        eng::AutoreleasePool inner;
        (new Probe(&deaths))->autorelease();
        EXPECT_EQ(inner.size(), 1u);
        EXPECT_EQ(outer.size(), 0u);
    }
    EXPECT_EQ(deaths, 1);
    (new Probe(&deaths))->autorelease();
    EXPECT_EQ(outer.size(), 1u);
}

TEST(RefTest, RefPtrHoldsOneReference) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    {
        eng::RefPtr<Probe> a(probe);
        // The copy adds a reference, making three with the test's own. The move passes b's on, so
        // the count stays at three and b is left empty.
        eng::RefPtr<Probe> b = a;
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        eng::RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
