/*
 * Checks a list of lines that is filled at the end and read from the top, including removal from
 * an empty list and an index past the end.
 */
#include "model/MIXLineList.h"
#include <gtest/gtest.h>

TEST(StringList, AppendRemoveAssign)
{
    TMIXStringList list;
    list.Append("ONE");
    list.Append("TWO");
    ASSERT_EQ(list.Count(), 2);
    list.RemoveFirst();
    EXPECT_EQ(list.Line(0), "TWO");
    list.Assign({"A", "B", "C"});
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    // Removing from an empty list does nothing.
    list.RemoveFirst();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, ReadingFromTheTopKeepsTheRestInOrder)
{
    TMIXStringList list;
    for (int i = 0; i < 1000; ++i)
        list.Append(std::to_string(i));
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(list.Line(0), std::to_string(i));
        list.RemoveFirst();
        // This line arrives while reading goes on and must queue behind 999: 1000 + 1 - 700 leaves
        // 301 lines, with END at index 300.
        if (i == 300)
            list.Append("END");
    }
    ASSERT_EQ(list.Count(), 301);
    EXPECT_EQ(list.Line(0), "700");
    EXPECT_EQ(list.Line(299), "999");
    EXPECT_EQ(list.Lines().back(), "END");
    EXPECT_THROW(list.Line(301), std::out_of_range);
}
