#pragma once

// The one shape of an operation that can fail: a value, or a failure with a
// numeric code and a message for the user. Codes keep the program's own
// negative numbers (-10000 …) and the file system's errno values; 0 is never
// a failure code. Model code returns these; only window code turns a failure
// into an alert or a bubble.

#include <QString>

#include <optional>
#include <utility>
#include <variant>

struct Failure {
    long code = -1;
    QString message;
};

template <typename T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(state_); }
    T& value() & { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    const Failure& failure() const { return std::get<1>(state_); }
    // 0 on success, else the failure's code.
    long code() const { return ok() ? 0 : failure().code; }
    QString message() const { return ok() ? QString() : failure().message; }

private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Failure& failure() const { return *failure_; }
    long code() const { return ok() ? 0 : failure_->code; }
    QString message() const { return ok() ? QString() : failure_->message; }

private:
    std::optional<Failure> failure_;
};

inline Result<void> Success() {
    return {};
}
