/*
 * Checks that names lose their namespaces, enclosing classes and enclosing functions, while
 * template arguments stay and are shortened in turn.
 */
#include "platform/scene/TypeName.h"

#include <gtest/gtest.h>

#include <vector>

namespace Ostra {
struct Timer {};
template <class T>
struct TMonoSingleton {};
template <class T>
struct Machine {
    struct Idle {};
};
struct Panel {
    struct Cell {};
};
template <class T>
std::string_view LocalTypeName(T, int) {
    // The demangled name of this class contains the function's parameter list, so the qualifiers
    // inside those parentheses have to be skipped.
    struct Local {};
    return Hostrun::TypeNameOf<Local>();
}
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

TEST(TypeNameTest, NestedAndLocalClassesKeepTheirOwnName) {
    EXPECT_EQ(Hostrun::TypeNameOf<Ostra::Panel::Cell>(), "Cell");
    EXPECT_EQ(Hostrun::TypeNameOf<Ostra::Machine<Ostra::Timer>::Idle>(), "Idle");
    EXPECT_EQ(Ostra::LocalTypeName(Ostra::Timer{}, 1), "Local");
    // The argument is itself nested in a template, so "Machine<int>" is dropped from it as a
    // qualifier.
    EXPECT_EQ(Hostrun::TypeNameOf<Ostra::TMonoSingleton<Ostra::Machine<int>::Idle>>(), "TMonoSingleton<Idle>");
    // The space in "> >" is the demangler's own, which the shortening keeps.
    EXPECT_EQ(Hostrun::TypeNameOf<std::vector<Ostra::TMonoSingleton<Ostra::Timer>>>(),
              "vector<TMonoSingleton<Timer>, allocator<TMonoSingleton<Timer> > >");
}
