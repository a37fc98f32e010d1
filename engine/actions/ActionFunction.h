#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include "engine/actions/Action.h"

namespace eng {

// The callable a CallFunc runs. A std::function keeps only two pointers' worth of capture in
// place and puts anything larger on the heap, and the lambdas of a shot's landing capture the
// board, the bubble, a cell and a hold: every one of them would be a heap allocation. This one
// keeps up to kInlineBytes in place (inside the action, itself recycled memory) and larger
// callables in the actions' recycled blocks. Copyable callables only, like std::function.
template <typename Signature>
class ActionFunction;

template <typename R, typename... Args>
class ActionFunction<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 64;

    ActionFunction() = default;
    ActionFunction(std::nullptr_t) {}

    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, ActionFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    ActionFunction(F&& function) {
        // An empty std::function or a null pointer makes an empty one, as std::function does.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
            if (!function) return;
        }
        if constexpr (fitsInPlace<D>()) {
            _object = ::new (static_cast<void*>(_inline)) D(std::forward<F>(function));
        } else {
            void* block = Action::allocateBlock(sizeof(D));
            _object = ::new (block) D(std::forward<F>(function));
        }
        _ops = &opsFor<D>;
    }

    ActionFunction(const ActionFunction& other) { copyFrom(other); }
    ActionFunction(ActionFunction&& other) noexcept { moveFrom(other); }
    ActionFunction& operator=(const ActionFunction& other) {
        if (this != &other) {
            reset();
            copyFrom(other);
        }
        return *this;
    }
    ActionFunction& operator=(ActionFunction&& other) noexcept {
        if (this != &other) {
            reset();
            moveFrom(other);
        }
        return *this;
    }
    ~ActionFunction() { reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    R operator()(Args... args) const { return _ops->call(_object, std::forward<Args>(args)...); }

    // Whether the callable sits inside this object (no block of its own); empty counts as in place.
    bool isInPlace() const { return !_ops || _object == static_cast<const void*>(_inline); }

    void reset() {
        if (!_ops) return;
        _ops->destroy(_object, isInPlace());
        _ops = nullptr;
        _object = nullptr;
    }

private:
    template <typename T>
    struct IsStdFunction : std::false_type {};
    template <typename S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*call)(void* object, Args&&... args);
        // Builds a copy of `object` into `into` (in place or in a block of its own).
        void (*copy)(const void* object, ActionFunction& into);
        // Moves an object kept in place into `into`'s own place.
        void (*moveInPlace)(void* object, ActionFunction& into);
        void (*destroy)(void* object, bool inPlace);
    };

    template <typename D>
    static constexpr bool fitsInPlace() {
        return sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <typename D>
    static R callAs(void* object, Args&&... args) {
        return std::invoke(*static_cast<D*>(object), std::forward<Args>(args)...);
    }
    template <typename D>
    static void copyAs(const void* object, ActionFunction& into) {
        const D& source = *static_cast<const D*>(object);
        if constexpr (fitsInPlace<D>()) {
            into._object = ::new (static_cast<void*>(into._inline)) D(source);
        } else {
            into._object = ::new (Action::allocateBlock(sizeof(D))) D(source);
        }
        into._ops = &opsFor<D>;
    }
    template <typename D>
    static void moveInPlaceAs(void* object, ActionFunction& into) {
        if constexpr (fitsInPlace<D>()) {
            into._object = ::new (static_cast<void*>(into._inline)) D(std::move(*static_cast<D*>(object)));
            into._ops = &opsFor<D>;
        }
    }
    template <typename D>
    static void destroyAs(void* object, bool inPlace) {
        static_cast<D*>(object)->~D();
        if (!inPlace) Action::freeBlock(object, sizeof(D));
    }
    template <typename D>
    static constexpr Ops opsFor = {&callAs<D>, &copyAs<D>, &moveInPlaceAs<D>, &destroyAs<D>};

    void copyFrom(const ActionFunction& other) {
        if (other._ops) other._ops->copy(other._object, *this);
    }
    void moveFrom(ActionFunction& other) noexcept {
        if (!other._ops) return;
        if (other.isInPlace()) {
            other._ops->moveInPlace(other._object, *this);
            other.reset();
        } else {
            // A callable in its own block changes hands without a copy.
            _object = std::exchange(other._object, nullptr);
            _ops = std::exchange(other._ops, nullptr);
        }
    }

    alignas(std::max_align_t) unsigned char _inline[kInlineBytes];
    void* _object = nullptr;
    const Ops* _ops = nullptr;
};

}  // namespace eng
