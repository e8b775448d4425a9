// A task's texts in the room of one word each. A million tasks hold seven texts each; as
// std::string they took 32 bytes apiece, and an identity or a date another heap block besides.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace tarnel {

// One word that is no text at all, or a text: up to seven bytes inside the word itself (as a
// predecessor list of one or two numbers), longer ones in one heap block of their own, their length
// and then their bytes.
class TextWord {
public:
    TextWord() = default;
    explicit TextWord(std::string_view text);
    TextWord(const TextWord& other)
        : TextWord(other.isNull() ? TextWord() : TextWord(other.view()))
    {
    }
    TextWord(TextWord&& other) noexcept
        : m_bits(std::exchange(other.m_bits, 0))
    {
    }
    TextWord& operator=(TextWord other) noexcept
    {
        std::swap(m_bits, other.m_bits);
        return *this;
    }
    ~TextWord() { release(); }

    bool isNull() const { return m_bits == 0; }
    // Empty for null. Like a std::string's, it lasts while the word is neither changed nor moved.
    std::string_view view() const
    {
        if (m_bits & inlineTag)
            return {reinterpret_cast<const char*>(&m_bits) + 1, std::size_t((m_bits >> 1) & 7)};
        if (m_bits == 0)
            return {};
        const char* block = std::bit_cast<const char*>(m_bits);
        std::uint32_t length;
        std::memcpy(&length, block, sizeof length);
        return {block + sizeof length, length};
    }

    friend void swap(TextWord& a, TextWord& b) noexcept { std::swap(a.m_bits, b.m_bits); }

private:
    // Heap blocks are aligned, so a word with its lowest bit set holds its text itself: the length
    // in the next three bits, the bytes in the word's other seven bytes.
    static constexpr std::uint64_t inlineTag = 1;
    static_assert(std::endian::native == std::endian::little, "an inline text follows its first byte");

    std::uint64_t m_bits = 0;

    void release();
};

// A text, empty when there is none: a task's name, resources and predecessor list. It reads as a
// std::string_view; an empty one takes no heap.
class CompactText {
public:
    CompactText() = default;
    CompactText(std::string_view text)
        : m_word(text.empty() ? TextWord() : TextWord(text))
    {
    }
    CompactText(const std::string& text)
        : CompactText(std::string_view(text))
    {
    }
    CompactText(const char* text)
        : CompactText(std::string_view(text))
    {
    }

    std::string_view view() const { return m_word.view(); }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return m_word.isNull(); }
    std::size_t size() const { return view().size(); }

    friend bool operator==(const CompactText& a, const CompactText& b) { return a.view() == b.view(); }
    friend bool operator==(const CompactText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const CompactText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const CompactText& a, const char* b) { return a.view() == b; }
    friend void swap(CompactText& a, CompactText& b) noexcept { swap(a.m_word, b.m_word); }
    friend std::ostream& operator<<(std::ostream& out, const CompactText& text);

private:
    TextWord m_word;
};

} // namespace tarnel
