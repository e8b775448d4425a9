// Where tasks live: packed in large blocks of their own rather than scattered through the heap.
// A recalculation walks every task several times; packed, a large project's tasks cost far fewer
// cache and address-translation misses, and the system may back the blocks with large pages.
#include "engine/Row.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Debug builds and the address checker take every task from the heap: a freed slot would be
// handed to the next task at once, and whoever still held the old one would read the new task
// without a word.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define TARNEL_PLAIN_ROW_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNEL_PLAIN_ROW_ALLOCATION 1
#endif
#endif

namespace tarnel {

namespace {

// Hands out task-sized slots from blocks that are never given back: a freed slot waits in a list
// for the next task.
class RowStorage {
public:
    void* allocate()
    {
        std::lock_guard lock(m_mutex);
        if (m_free) {
            Slot* slot = m_free;
            m_free = slot->next;
            return slot;
        }
        if (m_next == m_end)
            addBlock();
        return m_next++;
    }

    void release(void* task)
    {
        std::lock_guard lock(m_mutex);
        auto* slot = static_cast<Slot*>(task);
#if defined(TARNEL_POISON_FREED_TASKS)
        std::memset(slot, poison, sizeof(Slot));
        m_quarantine.push_back(slot);
        if (m_quarantine.size() <= quarantineSlots)
            return;
        slot = m_quarantine.front();
        m_quarantine.pop_front();
        expectPoisoned(*slot);
#endif
        slot->next = m_free;
        m_free = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(Row) std::byte task[sizeof(Row)];
    };
    static constexpr std::size_t blockBytes = std::size_t(2) << 20;   // one large page

#if defined(TARNEL_POISON_FREED_TASKS)
    // A freed slot is filled with a byte no task field holds and waits for this many later frees
    // before it is handed out again: a task read through a pointer kept past its removal reads
    // no plausible number, and no address that can be followed; one written to stops the program.
    static constexpr std::size_t quarantineSlots = 16384;
    static constexpr unsigned char poison = 0xDB;
    std::deque<Slot*> m_quarantine;

    static void expectPoisoned(const Slot& slot)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&slot);
        for (std::size_t at = 0; at < sizeof(Slot); ++at) {
            if (bytes[at] != poison) {
                std::fprintf(stderr, "tarnel: a task was written after it was freed\n");
                std::abort();
            }
        }
    }
#endif

    std::mutex m_mutex;
    Slot* m_free = nullptr;
    Slot* m_next = nullptr;
    Slot* m_end = nullptr;

    void addBlock()
    {
        void* block = std::aligned_alloc(blockBytes, blockBytes);
        if (!block)
            throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(block, blockBytes, MADV_HUGEPAGE);   // a hint; without it the block still serves
#endif
        m_next = static_cast<Slot*>(block);
        m_end = m_next + blockBytes / sizeof(Slot);
    }
};

// Never destroyed: tasks held by other static objects may be freed after it would be.
[[maybe_unused]] RowStorage& storage()
{
    static auto* const rows = new RowStorage;
    return *rows;
}

} // namespace

void* Row::operator new(std::size_t size)
{
#if defined(TARNEL_PLAIN_ROW_ALLOCATION)
    return ::operator new(size, std::align_val_t(alignof(Row)));
#else
    (void)size;
    return storage().allocate();
#endif
}

void Row::operator delete(void* task) noexcept
{
#if defined(TARNEL_PLAIN_ROW_ALLOCATION)
    ::operator delete(task, std::align_val_t(alignof(Row)));
#else
    if (task)
        storage().release(task);
#endif
}

} // namespace tarnel
