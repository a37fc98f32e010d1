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
