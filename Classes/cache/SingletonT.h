#pragma once
#include <memory>

// The game's singleton template: getInstance() makes T on first use and keeps it in a
// function-local holder destroyed at exit. destroyInstance() drops it early (tests, shutdown);
// the next getInstance() makes a fresh one. T befriends SingletonT<T> to keep its constructor
// private. Game thread only.
template <typename T>
class SingletonT {
public:
    static T* getInstance() {
        std::unique_ptr<T>& instance = holder();
        if (!instance) instance.reset(new T());
        return instance.get();
    }
    static void destroyInstance() { holder().reset(); }
    static bool hasInstance() { return holder() != nullptr; }

protected:
    SingletonT() = default;
    ~SingletonT() = default;

private:
    static std::unique_ptr<T>& holder() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
