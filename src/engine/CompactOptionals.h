// Optional values of a task in the room of one word each: a text, a day and a day fraction that
// may be absent. They read and write as std::optional does, so a task's fields keep their uses;
// std::optional takes up to five times the room, and a million tasks hold twelve of them each.
#pragma once

#include "engine/DayString.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

// Absent, or a text of its own, which may be empty.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(std::string text)
        : m_text(std::make_unique<std::string>(std::move(text)))
    {
    }
    OptionalText(const char* text)
        : OptionalText(std::string(text))
    {
    }
    OptionalText(const std::optional<std::string>& text)
    {
        if (text)
            m_text = std::make_unique<std::string>(*text);
    }
    OptionalText(const OptionalText& other)
        : m_text(other.m_text ? std::make_unique<std::string>(*other.m_text) : nullptr)
    {
    }
    OptionalText(OptionalText&&) noexcept = default;
    OptionalText& operator=(const OptionalText& other)
    {
        if (this != &other)
            m_text = other.m_text ? std::make_unique<std::string>(*other.m_text) : nullptr;
        return *this;
    }
    OptionalText& operator=(OptionalText&&) noexcept = default;

    bool has_value() const { return m_text != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::string& operator*() const { return *m_text; }
    std::string& operator*() { return *m_text; }
    const std::string* operator->() const { return m_text.get(); }
    std::string* operator->() { return m_text.get(); }
    const std::string& value() const { return *m_text; }
    std::string value_or(std::string_view fallback) const { return m_text ? *m_text : std::string(fallback); }
    void reset() { m_text.reset(); }
    explicit operator std::optional<std::string>() const
    {
        return m_text ? std::optional<std::string>(*m_text) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, const OptionalText& b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const OptionalText& a, const std::optional<std::string>& b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, std::string_view b) { return a.has_value() && *a == b; }
    friend bool operator==(const OptionalText& a, const char* b) { return a == std::string_view(b); }

private:
    std::unique_ptr<std::string> m_text;
};

// Absent, or a day.
class OptionalDay {
public:
    OptionalDay() = default;
    OptionalDay(std::nullopt_t) {}
    OptionalDay(Day day)
        : m_days(day.time_since_epoch().count())
    {
    }
    OptionalDay(const std::optional<Day>& day)
        : m_days(day ? day->time_since_epoch().count() : absent)
    {
    }

    bool has_value() const { return m_days != absent; }
    explicit operator bool() const { return has_value(); }
    Day operator*() const { return Day{std::chrono::days{m_days}}; }
    Day value() const { return **this; }
    Day value_or(Day fallback) const { return has_value() ? **this : fallback; }
    void reset() { m_days = absent; }
    explicit operator std::optional<Day>() const { return has_value() ? std::optional<Day>(**this) : std::nullopt; }

    friend bool operator==(const OptionalDay& a, const OptionalDay& b) { return a.m_days == b.m_days; }
    friend bool operator==(const OptionalDay& a, const std::optional<Day>& b) { return a == OptionalDay(b); }
    friend bool operator==(const OptionalDay& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalDay& a, Day b) { return a == OptionalDay(b); }

private:
    using Count = std::chrono::days::rep;
    static constexpr Count absent = std::numeric_limits<Count>::min();
    Count m_days = absent;
};

// Absent, or a number. Absence is one NaN that no arithmetic makes, told apart by its bits; any
// other number, NaN included, is a value.
class OptionalNumber {
public:
    OptionalNumber() = default;
    OptionalNumber(std::nullopt_t) {}
    OptionalNumber(double value)
        : m_bits(std::bit_cast<std::uint64_t>(value))
    {
    }
    OptionalNumber(const std::optional<double>& value)
        : m_bits(value ? std::bit_cast<std::uint64_t>(*value) : absent)
    {
    }

    bool has_value() const { return m_bits != absent; }
    explicit operator bool() const { return has_value(); }
    double operator*() const { return std::bit_cast<double>(m_bits); }
    double value() const { return **this; }
    double value_or(double fallback) const { return has_value() ? **this : fallback; }
    void reset() { m_bits = absent; }
    explicit operator std::optional<double>() const { return has_value() ? std::optional<double>(**this) : std::nullopt; }

    friend bool operator==(const OptionalNumber& a, const OptionalNumber& b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const OptionalNumber& a, const std::optional<double>& b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || *a == *b);
    }
    friend bool operator==(const OptionalNumber& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalNumber& a, double b) { return a.has_value() && *a == b; }

private:
    // A signalling NaN with a payload of its own.
    static constexpr std::uint64_t absent = 0x7FF4'A6B5'0000'0001;
    std::uint64_t m_bits = absent;
};

} // namespace tarnel
