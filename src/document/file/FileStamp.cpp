// File stamps and content hashes.
#include "document/file/FileStamp.h"

#include "document/file/FileReading.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace tarnel {

namespace {

// Mixes one 8-byte word into the hash. For a given word each step maps states one to one, and for
// a given state words, so bytes that differ within a single word always give another value; the
// shift lets the high bits, which the multiplication leaves alone, reach the low ones.
std::uint64_t mixWord(std::uint64_t state, std::uint64_t word)
{
    state ^= word;
    state *= 0x9e3779b97f4a7c15;   // odd
    return state ^ (state >> 32);
}

std::uint64_t wordAt(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

} // namespace

void ContentHash::add(std::string_view bytes)
{
    if (bytes.empty())
        return;
    m_length += bytes.size();
    if (m_tailSize > 0) {
        const std::size_t taken = std::min(bytes.size(), sizeof m_tail - m_tailSize);
        std::memcpy(m_tail + m_tailSize, bytes.data(), taken);
        m_tailSize += taken;
        bytes.remove_prefix(taken);
        if (m_tailSize < sizeof m_tail)
            return;
        m_state = mixWord(m_state, wordAt(m_tail));
        m_tailSize = 0;
    }
    std::uint64_t state = m_state;
    for (; bytes.size() >= sizeof m_tail; bytes.remove_prefix(sizeof m_tail))
        state = mixWord(state, wordAt(bytes.data()));
    m_state = state;
    std::memcpy(m_tail, bytes.data(), bytes.size());
    m_tailSize = bytes.size();
}

std::uint64_t ContentHash::value() const
{
    std::uint64_t state = m_state;
    if (m_tailSize > 0) {
        char last[sizeof m_tail] = {};
        std::memcpy(last, m_tail, m_tailSize);
        state = mixWord(state, wordAt(last));
    }
    // The length tells the bytes from the same bytes with zeros after them.
    return mixWord(state, m_length);
}

std::optional<std::uint64_t> contentHashOf(const std::filesystem::path& path)
{
    auto file = FileReader::open(path);
    if (!file)
        return std::nullopt;
    ContentHash hash;
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const auto count = file->read(buffer);
        if (!count)
            return std::nullopt;
        if (*count == 0)
            return hash.value();
        hash.add({buffer.data(), *count});
    }
}

namespace {

FileStamp stampOf(const struct stat& status)
{
    return FileStamp{std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
                     std::int64_t(status.st_size),
                     std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileStamp> fileStampOf(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

std::optional<FileStamp> fileStampOf(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return stampOf(status);
}

} // namespace tarnel
