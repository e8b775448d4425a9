// Optional values of a task in the room of one word each: a text, a day and a day fraction that
// may be absent. They read and write as std::optional does, so a task's fields keep their uses;
// std::optional takes up to five times the room, and a million tasks hold twelve of them each.
#pragma once

#include "engine/CompactText.h"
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
    OptionalText(std::string_view text)
        : m_word(text)
    {
    }
    OptionalText(const std::string& text)
        : OptionalText(std::string_view(text))
    {
    }
    OptionalText(const char* text)
        : OptionalText(std::string_view(text))
    {
    }
    OptionalText(const std::optional<std::string>& text)
        : m_word(text ? TextWord(*text) : TextWord())
    {
    }
    OptionalText(std::optional<std::string_view> text)
        : m_word(text ? TextWord(*text) : TextWord())
    {
    }

    bool has_value() const { return !m_word.isNull(); }
    explicit operator bool() const { return has_value(); }
    std::string_view operator*() const { return m_word.view(); }
    // `text->size()` reads as for a std::optional<std::string>.
    struct Arrow {
        std::string_view text;
        const std::string_view* operator->() const { return &text; }
    };
    Arrow operator->() const { return {m_word.view()}; }
    std::string_view value() const { return m_word.view(); }
    std::string value_or(std::string_view fallback) const
    {
        return std::string(has_value() ? m_word.view() : fallback);
    }
    void reset() { m_word = TextWord(); }
    explicit operator std::optional<std::string>() const
    {
        return has_value() ? std::optional<std::string>(m_word.view()) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, const OptionalText& b)
    {
        return a.has_value() == b.has_value() && a.m_word.view() == b.m_word.view();
    }
    friend bool operator==(const OptionalText& a, const std::optional<std::string>& b)
    {
        return a.has_value() == b.has_value() && (!b || a.m_word.view() == *b);
    }
    friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, std::string_view b) { return a.has_value() && *a == b; }
    friend bool operator==(const OptionalText& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const OptionalText& a, const char* b) { return a == std::string_view(b); }

private:
    TextWord m_word;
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
