// Bindings: a client object and one of its member operations, which a window, control or
// timer calls when something happens. The operation is any member function of the client's
// class taking integers and pointers; arguments travel pointer-wide and are converted back
// to the parameter types. A caller may pass more arguments than the operation takes (the
// rest are dropped) or fewer (the rest are 0). A binding with a null client or a null
// operation is never called.
#pragma once

#include "platform/base/VObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

using VArg = intptr_t;

namespace vbind {

template <class T> VArg toArg(T v) {
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<VObject, P>)
            return reinterpret_cast<VArg>(static_cast<const VObject*>(v));
        else
            return reinterpret_cast<VArg>(v);
    } else if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                      "bound operations take integers and pointers");
        return static_cast<VArg>(v);
    }
}

template <class T> T fromArg(VArg v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_base_of_v<VObject, P>) {
            auto* object = reinterpret_cast<VObject*>(v);
            return object ? dynamic_cast<U>(object) : nullptr;
        } else {
            return reinterpret_cast<U>(v);
        }
    } else if constexpr (std::is_same_v<U, bool>) {
        return v != 0;
    } else {
        static_assert(std::is_integral_v<U> || std::is_enum_v<U>,
                      "bound operations take integers and pointers");
        return static_cast<U>(v);
    }
}

template <class R> long toResult(R&& r) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<U>)
        return r ? 1 : 0;
    else
        return static_cast<long>(r);
}

} // namespace vbind

// A member operation of some class derived from VObject, without its object.
class VMethod {
public:
    VMethod() = default;
    VMethod(std::nullptr_t) {}
    template <class C, class R, class... A> VMethod(R (C::*m)(A...)) { store<C, R, A...>(m); }
    template <class C, class R, class... A> VMethod(R (C::*m)(A...) const) { store<C, R, A...>(m); }

    explicit operator bool() const { return thunk != nullptr; }
    bool operator==(const VMethod& other) const {
        return thunk == other.thunk && std::memcmp(bits, other.bits, sizeof bits) == 0;
    }

    // Calls the operation on client; 0 when client is null or not of the operation's class.
    long call(VObject* client, const VArg* args, size_t count) const {
        return thunk && client ? thunk(client, bits, args, count) : 0;
    }

private:
    using Thunk = long (*)(VObject*, const unsigned char*, const VArg*, size_t);

    template <class C, class R, class... A, class M> void store(M m) {
        static_assert(std::is_base_of_v<VObject, C>, "a bound client is a VObject");
        static_assert(sizeof(M) <= sizeof(bits));
        std::memcpy(bits, &m, sizeof(M));
        thunk = &invoke<C, M, R, A...>;
    }

    template <class C, class M, class R, class... A>
    static long invoke(VObject* client, const unsigned char* stored, const VArg* args,
                       size_t count) {
        C* object = dynamic_cast<C*>(client);
        if (!object)
            return 0;
        M m;
        std::memcpy(&m, stored, sizeof(M));
        return [&]<size_t... I>(std::index_sequence<I...>)->long {
            if constexpr (std::is_void_v<R>) {
                (object->*m)(vbind::fromArg<A>(I < count ? args[I] : 0)...);
                return 0;
            } else {
                return vbind::toResult((object->*m)(vbind::fromArg<A>(I < count ? args[I] : 0)...));
            }
        }
        (std::index_sequence_for<A...>{});
    }

    alignas(std::max_align_t) unsigned char bits[32]{};
    Thunk thunk{nullptr};
};

// Calls method on client with the arguments; 0 when either is null.
template <class... T> long perform(VObject* client, const VMethod& method, T... args) {
    if (!client || !method)
        return 0;
    const VArg list[sizeof...(T) + 1] = {vbind::toArg(args)..., 0};
    return method.call(client, list, sizeof...(T));
}

// A client object and a member operation of it.
class VBinding {
public:
    VBinding() = default;
    VBinding(VObject* client, VMethod method) : target(client), operation(method) {}

    void set(VObject* client, VMethod method) {
        target = client;
        operation = method;
    }
    void clear() { set(nullptr, nullptr); }
    VObject* client() const { return target; }
    const VMethod& method() const { return operation; }
    bool empty() const { return !target || !operation; }

    // The operation's result; 0 without calling anything while the binding is empty.
    template <class... T> long perform(T... args) const {
        return ::perform(target, operation, args...);
    }

private:
    VObject* target{nullptr};
    VMethod operation;
};
