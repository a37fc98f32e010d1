#pragma once

namespace eng {

// Intrusive reference count. Objects start with one reference owned by whoever called `new`;
// `create()` functions hand that reference to the autorelease pool, so a fresh object lives
// until the end of the current frame unless something retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Gives one reference to the current autorelease pool; released when the pool drains.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

}  // namespace eng
