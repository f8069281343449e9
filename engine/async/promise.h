#pragma once

// Asynchronous results. A Promise is a handle to shared state: copies name the same promise.
//
//     Promise<Actor*> made = factory.CreateActor("cow");
//     made.Progress([](float p) { bar.Set(p); })
//         .Then([](Actor* actor) { return actor->Load(chunk); }) // a promise: chains on it
//         .Catch([](const std::string& error) { Debug::Log(error); });
//
// Settled once; continuations run in the order they were added, one added after settling at
// once. A continuation that throws rejects the promise it returned. A routine can wait for a
// promise with `co_await promise`, which gives the settled promise back.

#include "engine/async/routine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

template <typename T> class Promise;

namespace internal {

struct NoValue {};

class PromiseCore {
public:
    enum class Status : std::uint8_t { Pending, Resolved, Rejected };

    Status GetStatus() const { return _status; }
    bool IsPending() const { return _status == Status::Pending; }
    const std::string& Error() const { return _error; }

    // False, with a warning, once settled.
    bool CanSettle(const char* operation) const;
    void Settle(Status status, std::string error);
    // Rejects with `message`, logged as a warning, unless settled already.
    void RejectLogged(const std::string& message);
    void OnSettled(std::function<void(PromiseCore&)> callback);
    void OnProgress(std::function<void(float)> callback);
    void ReportProgress(float progress);

private:
    void Run(std::function<void(PromiseCore&)>& callback);

    Status _status = Status::Pending;
    bool _settling = false;
    int _reporting = 0;
    std::string _error;
    std::vector<std::function<void(PromiseCore&)>> _settled;
    // Each stays put while a report walks them; none allocated for a promise nobody follows.
    std::vector<std::unique_ptr<std::function<void(float)>>> _progress;
};

template <typename T> using PromiseValue = std::conditional_t<std::is_void_v<T>, NoValue, T>;

template <typename T> struct PromiseState : PromiseCore {
    std::optional<PromiseValue<T>> value;
};

template <typename R> struct ChainedPromise {
    using Type = Promise<R>;
};
template <typename U> struct ChainedPromise<Promise<U>> {
    using Type = Promise<U>;
};

template <typename T> struct IsPromise : std::false_type {};
template <typename U> struct IsPromise<Promise<U>> : std::true_type {};

void ReportMissingValue(const PromiseCore& core);

template <typename T> class PromiseWait;

} // namespace internal

template <typename T> class Promise {
public:
    using ValueType = internal::PromiseValue<T>;
    using AllType = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

    // A new pending promise.
    Promise() : _state(std::make_shared<internal::PromiseState<T>>()) {}

    void Resolve(ValueType value) const
        requires(!std::is_void_v<T>)
    {
        if (!_state->CanSettle("Resolve")) return;
        _state->value.emplace(std::move(value));
        _state->Settle(Status::Resolved, {});
    }
    void Resolve() const
        requires std::is_void_v<T>
    {
        if (!_state->CanSettle("Resolve")) return;
        _state->value.emplace();
        _state->Settle(Status::Resolved, {});
    }
    void Reject(std::string message) const {
        if (!_state->CanSettle("Reject")) return;
        _state->Settle(Status::Rejected, std::move(message));
    }
    // Rejects with the exception's message (for use inside a catch block).
    void Reject(const std::exception_ptr& error) const { Reject(internal::ExceptionMessage(error)); }
    // 0..1; a report may be lower than the one before. Ignored once settled.
    void ReportProgress(float progress) const { _state->ReportProgress(progress); }

    bool IsPending() const { return _state->IsPending(); }
    bool IsResolved() const { return _state->GetStatus() == Status::Resolved; }
    bool IsRejected() const { return _state->GetStatus() == Status::Rejected; }
    // Logs an error and gives a default value unless resolved.
    const ValueType& Value() const
        requires(!std::is_void_v<T>)
    {
        if (!IsResolved()) {
            internal::ReportMissingValue(*_state);
            static const ValueType none{};
            return none;
        }
        return *_state->value;
    }
    // The rejection's message; empty unless rejected.
    const std::string& Error() const { return _state->Error(); }

    // `onResolved` takes the value (nothing for Promise<void>) and returns a value, nothing or
    // a promise to chain on. A rejection passes down the chain without calling it.
    template <typename F> auto Then(F onResolved) const {
        using Result = std::decay_t<decltype(CallWithValue(onResolved, std::declval<internal::PromiseState<T>&>()))>;
        using Next = typename internal::ChainedPromise<Result>::Type;
        Next next;
        ForwardProgress(next);
        _state->OnSettled([next, f = std::move(onResolved)](internal::PromiseCore& core) mutable {
            if (core.GetStatus() == Status::Rejected) {
                next.Reject(core.Error());
                return;
            }
            auto& state = static_cast<internal::PromiseState<T>&>(core);
            SettleFrom(next, [&]() -> decltype(auto) { return CallWithValue(f, state); });
        });
        return next;
    }

    // `onRejected` takes the message. The returned promise resolves once this one resolves or
    // the handler has run, and is rejected when the handler throws.
    template <typename F> Promise<void> Catch(F onRejected) const {
        Promise<void> next;
        ForwardProgress(next);
        _state->OnSettled([next, f = std::move(onRejected)](internal::PromiseCore& core) mutable {
            if (core.GetStatus() == Status::Resolved) {
                next.Resolve();
                return;
            }
            SettleFrom(next, [&] { static_cast<void>(f(core.Error())); });
        });
        return next;
    }

    // Runs on either outcome; the returned promise settles as this one did, unless it throws.
    template <typename F> Promise<T> Finally(F onSettled) const {
        Promise<T> next;
        ForwardProgress(next);
        _state->OnSettled([next, f = std::move(onSettled)](internal::PromiseCore& core) mutable {
            if (Attempt(next, [&] { f(); })) SettleLike(next, core);
        });
        return next;
    }

    template <typename F> Promise<T> Progress(F onProgress) const {
        _state->OnProgress(std::function<void(float)>(std::move(onProgress)));
        return *this;
    }

    // Rejects this promise, with a logged message, when `routine` ends before it has settled:
    // stopped, its owner gone, failed or simply finished. At once when it is not running.
    Promise<T> BindToRoutine(RoutineHandle routine) const {
        std::shared_ptr<internal::PromiseCore> state = _state;
        auto reject = [state](const std::string& message) { state->RejectLogged(message); };
        if (!internal::BindToRoutine(routine, reject)) reject("[Promise] bound to a routine that is not running");
        return *this;
    }

    // Resolves once every one has resolved, with their values in list order; rejected with the
    // first rejection's message. An empty list resolves at once.
    static Promise<AllType> All(std::vector<Promise<T>> promises) {
        Promise<AllType> all;
        struct Gather {
            std::size_t remaining;
            std::vector<std::optional<ValueType>> values;
        };
        auto gather = std::make_shared<Gather>(Gather{promises.size(), {}});
        gather->values.resize(promises.size());
        if (promises.empty()) ResolveAll(all, *gather);
        for (std::size_t i = 0; i < promises.size(); ++i) {
            promises[i]._state->OnSettled([all, gather, i](internal::PromiseCore& core) {
                if (!all.IsPending()) return;
                if (core.GetStatus() == Status::Rejected) {
                    all.Reject(core.Error());
                    return;
                }
                gather->values[i] = static_cast<internal::PromiseState<T>&>(core).value;
                if (--gather->remaining == 0) ResolveAll(all, *gather);
            });
        }
        return all;
    }

    internal::PromiseWait<T> operator co_await() const;

    friend bool operator==(const Promise& a, const Promise& b) { return a._state == b._state; }

private:
    template <typename U> friend class Promise;
    using Status = internal::PromiseCore::Status;

    template <typename F> static decltype(auto) CallWithValue(F& f, internal::PromiseState<T>& state) {
        if constexpr (std::is_void_v<T>)
            return f();
        else
            return f(static_cast<const ValueType&>(*state.value));
    }

    template <typename U> void ForwardProgress(const Promise<U>& next) const {
        _state->OnProgress([next](float progress) { next.ReportProgress(progress); });
    }

    // Runs `call`; when it throws, rejects `next` with the message and answers false.
    template <typename U, typename Call> static bool Attempt(const Promise<U>& next, Call&& call) {
        try {
            call();
            return true;
        } catch (...) {
            next.Reject(std::current_exception());
            return false;
        }
    }

    // Settles `next` from what `call` returns: a value, nothing, or a promise to follow.
    template <typename U, typename Call> static void SettleFrom(const Promise<U>& next, Call&& call) {
        using Result = std::decay_t<decltype(call())>;
        if constexpr (internal::IsPromise<Result>::value) {
            std::optional<Result> inner;
            if (!Attempt(next, [&] { inner.emplace(call()); })) return;
            inner->ForwardProgress(next);
            inner->_state->OnSettled([next](internal::PromiseCore& core) { SettleLike(next, core); });
        } else if constexpr (std::is_void_v<Result>) {
            if (Attempt(next, [&] { call(); })) next.Resolve();
        } else {
            std::optional<Result> value;
            if (Attempt(next, [&] { value.emplace(call()); })) next.Resolve(std::move(*value));
        }
    }

    template <typename U> static void SettleLike(const Promise<U>& next, internal::PromiseCore& source) {
        if (source.GetStatus() == Status::Rejected) {
            next.Reject(source.Error());
        } else if constexpr (std::is_void_v<U>) {
            next.Resolve();
        } else {
            next.Resolve(*static_cast<internal::PromiseState<U>&>(source).value);
        }
    }

    template <typename Gather> static void ResolveAll(const Promise<AllType>& all, Gather& gather) {
        if constexpr (std::is_void_v<T>) {
            all.Resolve();
        } else {
            std::vector<T> values;
            values.reserve(gather.values.size());
            for (auto& value : gather.values) values.push_back(std::move(*value));
            all.Resolve(std::move(values));
        }
    }

    std::shared_ptr<internal::PromiseState<T>> _state;
};

namespace internal {

template <typename T> class PromiseWait {
public:
    explicit PromiseWait(Promise<T> promise) : _promise(std::move(promise)) {}
    bool await_ready() const { return !_promise.IsPending(); }
    void await_suspend(RoutineFrame frame) const { Suspend(frame.promise(), WaitKind::Poll, 0, &IsSettled, &_promise); }
    Promise<T> await_resume() const { return _promise; }

private:
    static bool IsSettled(const void* promise) { return !static_cast<const Promise<T>*>(promise)->IsPending(); }

    Promise<T> _promise;
};

} // namespace internal

template <typename T> internal::PromiseWait<T> Promise<T>::operator co_await() const {
    return internal::PromiseWait<T>(*this);
}

} // namespace Engine
