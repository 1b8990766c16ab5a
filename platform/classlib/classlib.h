// The small class library of the slide presentation: a common base class, an ordered list of
// object pointers that grows in blocks, a growable pointer array, a pointer-to-word map, and the
// out-of-memory exception they raise while they grow.
//
// Growth can be limited for tests (set_growth_budget): once the budget of allocations is used
// up, the next growth raises CMemoryException, as a full heap would.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qrv::classlib {

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

class CException : public CObject {};
class CMemoryException : public CException {};

// Allocations the containers may still make; -1 (the default) means no limit.
void set_growth_budget(long allocations);
long growth_budget();

// An opaque position in a CObList.
struct ListNode;
using POSITION = ListNode*;

class CObList : public CObject {
public:
    explicit CObList(int block_size = 10);
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    // Append or prepend; raise CMemoryException when a new block of nodes cannot be had.
    POSITION AddTail(CObject* p);
    POSITION AddHead(CObject* p);
    CObject* RemoveHead();
    CObject* RemoveTail();
    void RemoveAll();
    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // Returns the element at pos and moves pos to the next one (null after the last).
    CObject* GetNext(POSITION& pos) const;
    CObject* GetPrev(POSITION& pos) const;
    CObject* GetHead() const;
    CObject* GetTail() const;
    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // The position of the first element equal to p, or null.
    POSITION Find(const CObject* p) const;
    void RemoveAt(POSITION pos);

private:
    ListNode* new_node();
    void free_node(ListNode* n);
    int block_size_;
    int count_ = 0;
    ListNode* head_ = nullptr;
    ListNode* tail_ = nullptr;
    ListNode* free_ = nullptr;
    std::vector<std::unique_ptr<ListNode[]>> blocks_;
};

class CPtrArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(items_.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    // Grows or shrinks; new entries are null.
    void SetSize(int n);
    void* GetAt(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    void SetAt(int i, void* p) { items_.at(static_cast<std::size_t>(i)) = p; }
    // Sets entry i, growing the array when i is beyond its end.
    void SetAtGrow(int i, void* p);
    int Add(void* p);
    void InsertAt(int i, void* p);
    void RemoveAt(int i, int count = 1);
    void RemoveAll() { items_.clear(); }
    void* operator[](int i) const { return GetAt(i); }

private:
    void grow_to(std::size_t n);
    std::vector<void*> items_;
};

class CMapPtrToWord : public CObject {
public:
    void SetAt(void* key, std::uint16_t value);
    bool Lookup(void* key, std::uint16_t& value) const;
    bool RemoveKey(void* key) { return map_.erase(key) != 0; }
    void RemoveAll() { map_.clear(); }
    int GetCount() const { return static_cast<int>(map_.size()); }
    bool IsEmpty() const { return map_.empty(); }

private:
    std::unordered_map<void*, std::uint16_t> map_;
};

} // namespace qrv::classlib
