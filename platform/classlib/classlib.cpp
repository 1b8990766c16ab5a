/*
 * Implements three growing containers that share one allocation budget. The list takes its nodes
 * from a free list and allocates a block only when that list is empty; removed nodes go back to it
 * for reuse. The array calls spend() before it outgrows its capacity, and the map before it adds a
 * key, so a used-up budget raises CMemoryException while the contents are still unchanged. The
 * containers hold bare pointers and never delete the objects behind them.
 */
#include "platform/classlib/classlib.h"

#include <new>
#include <stdexcept>

namespace qrv::classlib {

namespace {

long budget = -1;

// One allocation of a growing container: spends the budget or raises the exception.
void spend() {
    // A budget of -1 passes both tests, so unlimited growth is never counted down. A budget of 1
    // allows one growth, drops to 0 and makes the next one throw.
    if (budget == 0) {
        throw CMemoryException();
    }
    if (budget > 0) {
        --budget;
    }
}

} // namespace

void set_growth_budget(long allocations) {
    budget = allocations < 0 ? -1 : allocations;
}

long growth_budget() {
    return budget;
}

// The list's destructor is defined below this type because the header only declares it, and
// deleting the blocks needs the complete type.
struct ListNode {
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
    CObject* data = nullptr;
};

CObList::CObList(int block_size) : block_size_(block_size < 1 ? 10 : block_size) {}

CObList::~CObList() = default;

// Nodes never move once allocated, so a POSITION stays valid until its own element is removed.
ListNode* CObList::new_node() {
    if (free_ == nullptr) {
        spend();
        std::unique_ptr<ListNode[]> block;
        try {
            block.reset(new ListNode[static_cast<std::size_t>(block_size_)]);
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
        for (int i = 0; i < block_size_; ++i) {
            // Each node is pushed on the front of the free list, so a block of 10 is handed out
            // from index 9 down to 0.
            block[static_cast<std::size_t>(i)].next = free_;
            free_ = &block[static_cast<std::size_t>(i)];
        }
        blocks_.push_back(std::move(block));
    }
    ListNode* n = free_;
    free_ = n->next;
    *n = ListNode{};
    return n;
}

void CObList::free_node(ListNode* n) {
    n->next = free_;
    n->prev = nullptr;
    n->data = nullptr;
    free_ = n;
}

POSITION CObList::AddTail(CObject* p) {
    // The node is taken before any link changes, so an exception here leaves the list as it was.
    ListNode* n = new_node();
    n->data = p;
    n->prev = tail_;
    if (tail_ != nullptr) {
        tail_->next = n;
    } else {
        head_ = n;
    }
    tail_ = n;
    ++count_;
    return n;
}

POSITION CObList::AddHead(CObject* p) {
    ListNode* n = new_node();
    n->data = p;
    n->next = head_;
    if (head_ != nullptr) {
        head_->prev = n;
    } else {
        tail_ = n;
    }
    head_ = n;
    ++count_;
    return n;
}

// A missing neighbour means the node is at an end, so head_ or tail_ moves instead; for a single
// element both become null. The position must not be used afterwards, because its node may be
// given to a later element.
void CObList::RemoveAt(POSITION pos) {
    if (pos == nullptr) {
        return;
    }
    if (pos->prev != nullptr) {
        pos->prev->next = pos->next;
    } else {
        head_ = pos->next;
    }
    if (pos->next != nullptr) {
        pos->next->prev = pos->prev;
    } else {
        tail_ = pos->prev;
    }
    --count_;
    free_node(pos);
}

CObject* CObList::RemoveHead() {
    if (head_ == nullptr) {
        throw std::logic_error("RemoveHead on an empty list");
    }
    // The pointer is read first because RemoveAt clears the node's data.
    CObject* p = head_->data;
    RemoveAt(head_);
    return p;
}

CObject* CObList::RemoveTail() {
    if (tail_ == nullptr) {
        throw std::logic_error("RemoveTail on an empty list");
    }
    CObject* p = tail_->data;
    RemoveAt(tail_);
    return p;
}

void CObList::RemoveAll() {
    while (head_ != nullptr) {
        RemoveAt(head_);
    }
}

POSITION CObList::GetHeadPosition() const {
    return head_;
}

POSITION CObList::GetTailPosition() const {
    return tail_;
}

// Reads through pos without a check, so callers must stop once it becomes null.
CObject* CObList::GetNext(POSITION& pos) const {
    CObject* p = pos->data;
    pos = pos->next;
    return p;
}

CObject* CObList::GetPrev(POSITION& pos) const {
    CObject* p = pos->data;
    pos = pos->prev;
    return p;
}

CObject* CObList::GetHead() const {
    return head_ != nullptr ? head_->data : nullptr;
}

CObject* CObList::GetTail() const {
    return tail_ != nullptr ? tail_->data : nullptr;
}

POSITION CObList::Find(const CObject* p) const {
    for (ListNode* n = head_; n != nullptr; n = n->next) {
        if (n->data == p) {
            return n;
        }
    }
    return nullptr;
}

void CPtrArray::grow_to(std::size_t n) {
    if (n <= items_.size()) {
        return;
    }
    // Only growth past the capacity costs budget. Entries that fit in the room the vector already
    // has are free, also after a shrink, since the vector keeps its capacity.
    if (n > items_.capacity()) {
        spend();
    }
    try {
        items_.resize(n, nullptr);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    } catch (const std::length_error&) {
        throw CMemoryException();
    }
}

void CPtrArray::SetSize(int n) {
    const std::size_t want = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (want < items_.size()) {
        items_.resize(want);
    } else {
        grow_to(want);
    }
}

void CPtrArray::SetAtGrow(int i, void* p) {
    if (i < 0) {
        throw std::out_of_range("negative index");
    }
    // Setting index 5 in an array of 3 makes the size 6 and leaves entries 3 and 4 null; an index
    // already inside the array changes no size.
    grow_to(static_cast<std::size_t>(i) + 1);
    items_[static_cast<std::size_t>(i)] = p;
}

int CPtrArray::Add(void* p) {
    const int at = GetSize();
    SetAtGrow(at, p);
    return at;
}

void CPtrArray::InsertAt(int i, void* p) {
    if (i < 0 || i > GetSize()) {
        throw std::out_of_range("insert position");
    }
    // Growing by one and dropping the new entry leaves spare capacity, so the insert itself need
    // not allocate. With [x, y] and z at 1, the array becomes [x, y, null], then [x, y], then [x,
    // z, y].
    grow_to(items_.size() + 1);
    items_.pop_back();
    items_.insert(items_.begin() + i, p);
}

void CPtrArray::RemoveAt(int i, int count) {
    if (i < 0 || count < 0 || i + count > GetSize()) {
        throw std::out_of_range("remove range");
    }
    items_.erase(items_.begin() + i, items_.begin() + i + count);
}

void CMapPtrToWord::SetAt(void* key, std::uint16_t value) {
    // Replacing the value of a known key costs no budget; only a new key does.
    if (map_.find(key) == map_.end()) {
        spend();
    }
    try {
        map_[key] = value;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

bool CMapPtrToWord::Lookup(void* key, std::uint16_t& value) const {
    const auto it = map_.find(key);
    if (it == map_.end()) {
        return false;
    }
    value = it->second;
    return true;
}

} // namespace qrv::classlib
