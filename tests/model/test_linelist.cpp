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
    list.RemoveFirst();
    EXPECT_EQ(list.Count(), 0);
}
