// Texts in one word: short ones inside it, longer ones in a block of their own.
#include "engine/CompactText.h"

#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace tarnel {

namespace {

// Builds and frees the word behind each text: the constructor picks the form by length, and
// release tells the forms apart by the lowest bit.
constexpr std::size_t inlineCapacity = sizeof(std::uint64_t) - 1;

} // namespace

TextWord::TextWord(std::string_view text)
{
    if (text.size() <= inlineCapacity) {
        // The tag is set even for length 0, so an empty text stays distinct from null; three bytes
        // give a low byte of 1 | 3 << 1 = 7.
        m_bits = inlineTag | (std::uint64_t(text.size()) << 1);
        std::memcpy(reinterpret_cast<char*>(&m_bits) + 1, text.data(), text.size());
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("text longer than 4 GiB");
    const auto length = std::uint32_t(text.size());
    auto* block = static_cast<char*>(::operator new(sizeof length + text.size()));
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), text.size());
    m_bits = std::bit_cast<std::uint64_t>(block);
}

std::ostream& operator<<(std::ostream& out, const CompactText& text)
{
    return out << text.view();
}

void TextWord::release()
{
    if (m_bits != 0 && !(m_bits & inlineTag))
        ::operator delete(std::bit_cast<char*>(m_bits));
    // Zero marks the word as null, so a second release frees nothing.
    m_bits = 0;
}

} // namespace tarnel
