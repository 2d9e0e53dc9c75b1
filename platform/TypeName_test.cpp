/*
 * Checks that TypeNameOf gives a type's bare name, without its named, unnamed or function scope,
 * also for a type inside template arguments, and that int keeps its spelling.
 */
#include "TypeName.h"

#include <gtest/gtest.h>

namespace Ostra {
struct Timer {};
template <class T>
struct TMonoSingleton {};
}  // namespace Ostra
namespace {
struct Hidden {};
}  // namespace

TEST(TypeNameTest, PlainNamesWithoutNamespaces) {
    struct Local {};
    EXPECT_EQ(Hostrun::TypeNameOf<Ostra::Timer>(), "Timer");
    EXPECT_EQ(Hostrun::TypeNameOf<Ostra::TMonoSingleton<Ostra::Timer>>(), "TMonoSingleton<Timer>");
    EXPECT_EQ(Hostrun::TypeNameOf<Hidden>(), "Hidden");
    EXPECT_EQ(Hostrun::TypeNameOf<Local>(), "Local");
    EXPECT_EQ(Hostrun::TypeNameOf<int>(), "int");
}
