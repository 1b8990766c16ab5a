/*
 * Checks order, node reuse, growth and the out-of-memory path of the containers. The budget makes
 * allocation visible: at 0, an operation passes only if it needs no new memory. Because the budget
 * is shared by the whole program, tests that set it hold a BudgetGuard, which lifts the limit
 * again on leaving the scope, even after a failed assertion.
 */
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

namespace qrv::classlib {
namespace {

struct Item : CObject {
    explicit Item(int v) : value(v) {}
    int value;
};

struct BudgetGuard {
    ~BudgetGuard() { set_growth_budget(-1); }
};

std::vector<int> values(const CObList& l) {
    std::vector<int> out;
    // The loop has no step expression because GetNext moves p itself.
    for (POSITION p = l.GetHeadPosition(); p != nullptr;) {
        out.push_back(static_cast<Item*>(l.GetNext(p))->value);
    }
    return out;
}

TEST(CObList, KeepsOrderAcrossBlocksAndReusesNodes) {
    std::vector<Item> items;
    for (int i = 0; i < 25; ++i) {
        items.emplace_back(i);
    }
    CObList l(10);
    for (int i = 1; i < 25; ++i) {
        // Addresses are taken only after the vector has stopped growing, since a reallocation
        // would leave the list with dangling pointers.
        l.AddTail(&items[static_cast<std::size_t>(i)]);
    }
    l.AddHead(&items[0]);
    ASSERT_EQ(l.GetCount(), 25);
    std::vector<int> want(25);
    for (int i = 0; i < 25; ++i) {
        want[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(values(l), want);
    EXPECT_EQ(static_cast<Item*>(l.RemoveHead())->value, 0);
    EXPECT_EQ(static_cast<Item*>(l.RemoveTail())->value, 24);
    l.RemoveAt(l.Find(&items[5]));
    EXPECT_EQ(l.Find(&items[5]), nullptr);
    EXPECT_EQ(l.GetCount(), 22);
    POSITION back = l.GetTailPosition();
    EXPECT_EQ(static_cast<Item*>(l.GetPrev(back))->value, 23);
    EXPECT_EQ(static_cast<Item*>(l.GetPrev(back))->value, 22);
    // Freed nodes come back before a new block is taken.
    BudgetGuard guard;
    // Twenty-five elements took three blocks, or 30 nodes. With 22 in use, 8 are free, so three
    // appends must succeed without an allocation.
    set_growth_budget(0);
    l.AddTail(&items[5]);
    l.AddTail(&items[0]);
    l.AddTail(&items[24]);
    EXPECT_EQ(l.GetCount(), 25);
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHead(), nullptr);
}

TEST(CObList, RaisesTheMemoryExceptionWhenABlockCannotBeHad) {
    BudgetGuard guard;
    Item a(1);
    CObList l(10);
    // The budget covers one block of ten nodes, so the eleventh element needs a second block and
    // fails.
    set_growth_budget(1);
    for (int i = 0; i < 10; ++i) {
        l.AddTail(&a);
    }
    EXPECT_THROW(l.AddTail(&a), CMemoryException);
    EXPECT_EQ(l.GetCount(), 10) << "the failed append changes nothing";
    // It is a CException and a CObject, as callers catch it.
    try {
        l.AddHead(&a);
        FAIL();
    } catch (const CException&) {
    }
}

TEST(CPtrArray, GrowsAndShrinks) {
    BudgetGuard guard;
    CPtrArray a;
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(a.Add(&x), 0);
    EXPECT_EQ(a.Add(&y), 1);
    a.InsertAt(1, &z);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1], &z);
    EXPECT_EQ(a[2], &y);
    a.SetAtGrow(5, &x);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a.GetAt(4), nullptr);
    // The array is x, z, y, null, null, x before this call and y, null, null, x after it. Removing
    // two entries from index 3 would then reach past the size of 4.
    a.RemoveAt(0, 2);
    EXPECT_EQ(a.GetAt(0), &y);
    EXPECT_THROW(a.RemoveAt(3, 2), std::out_of_range);
    a.SetSize(1);
    EXPECT_EQ(a.GetUpperBound(), 0);
    set_growth_budget(0);
    // Shrinking to one entry kept the old capacity, so the size asked for must lie well beyond it
    // to need an allocation.
    EXPECT_THROW(a.SetSize(100000), CMemoryException);
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CMapPtrToWord, LooksUpWhatWasSet) {
    BudgetGuard guard;
    CMapPtrToWord m;
    int a = 0, b = 0;
    m.SetAt(&a, 7);
    m.SetAt(&a, 9);
    m.SetAt(&b, 65535);
    std::uint16_t v = 0;
    ASSERT_TRUE(m.Lookup(&a, v));
    EXPECT_EQ(v, 9);
    ASSERT_TRUE(m.Lookup(&b, v));
    EXPECT_EQ(v, 65535);
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_TRUE(m.RemoveKey(&a));
    EXPECT_FALSE(m.Lookup(&a, v));
    set_growth_budget(0);
    m.SetAt(&b, 1); // replacing takes no memory
    // The key was removed above, so it counts as new again and needs budget.
    EXPECT_THROW(m.SetAt(&a, 1), CMemoryException);
}

} // namespace
} // namespace qrv::classlib
