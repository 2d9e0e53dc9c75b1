/*
 * Checks how table cells are parsed: value lists with references, entries with their parameter
 * text, and the common array that is filled from left to right. Show turns values into short
 * strings, so expected results can be written as plain lists, and a runtime parameter registered
 * as "EchoParam" records what it is given. The fixture's log tells which inputs were reported.
 */
#include "framework/guide/engine/GuideCells.h"

#include <gtest/gtest.h>

#include "framework/guide/engine/GuideFactories.h"
#include "framework/guide/testing/GuideTestSupport.h"

namespace Ostra {
namespace {

using Strings = std::vector<std::string>;

// Each value as text: a text as it is, a runtime parameter as "<obj>", an
// empty value as "-".
Strings Show(const std::optional<ParamArray>& values) {
    Strings out;
    // Keeps a missing array apart from one that holds a single empty text, which shows as "".
    if (!values) return {"(none)"};
    for (const Hostrun::Boxed& v : *values) {
        if (const std::string* text = v.TryGet<std::string>())
            out.push_back(*text);
        else if (v.IsNull())
            out.push_back("-");
        else
            out.push_back("<obj>");
    }
    return out;
}

// Keeps what it was given, so a test can see its references.
class EchoParam : public IRuntimeParam {
public:
    // Turned into strings at once, because the array belongs to LoadCommonParams and is gone when
    // the test looks at the result.
    void SetParam(const ParamArray* pv) override { got = pv ? Show(*pv) : Strings{"(none)"}; }
    Strings got;
};

class GuideCellsTest : public Testing::GuideFixture {
protected:
    GuideCellsTest() {
        // The static runs the registration once per process although the constructor runs for each
        // test; a second try would be refused and put a warning into the log.
        static const bool registered = RuntimeParamFactory::S().RegisterCreator(
            "EchoParam", [] { return std::shared_ptr<IRuntimeParam>(std::make_shared<EchoParam>()); });
        (void)registered;
    }
};

TEST_F(GuideCellsTest, ProcessParamSplitsValuesAndResolvesReferences) {
    // Entry 1 is an object, so "#1" must hand over the runtime parameter itself and not a text.
    const ParamArray common{Hostrun::Boxed("zero"), BoxParam(std::make_shared<EchoParam>()), Hostrun::Boxed("two")};
    struct Case {
        const char* what;
        const char* text;
        bool withCommon;
        Strings values;
        bool warns;
    };
    // With three common entries "#3" is the first index past the end. The last row covers a
    // letter, a missing index and a sign, each of which must give its own empty value.
    const Case cases[] = {
        {"empty text: no array", "", true, {"(none)"}, false},
        {"plain values", "a,b,,c", true, {"a", "b", "", "c"}, false},
        {"references", "#2,x,#0,#1", true, {"two", "x", "zero", "<obj>"}, false},
        {"without common entries a reference stays text", "#1,y", false, {"#1", "y"}, false},
        {"reference past the end", "a,#3", true, {"a", "-"}, true},
        {"reference that is no number", "#x,#,#-1", true, {"-", "-", "-"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        EXPECT_EQ(Show(GuideConfigParamProcess::ProcessParam(c.text, c.withCommon ? &common : nullptr)), c.values);
        const Strings expected = c.warns ? Strings{"Invalid Param For Process:" + std::string(c.text)} : Strings{};
        // One warning per bad value, each with the whole text.
        const Strings warnings = log.Warnings();
        EXPECT_EQ(warnings.empty(), expected.empty());
        for (const std::string& w : warnings) EXPECT_EQ(w, expected.at(0));
    }
}

TEST_F(GuideCellsTest, EntriesTakeTheTextUpToASecondColon) {
    struct Case {
        const char* entry;
        const char* name;
        std::optional<std::string_view> param;
    };
    // A bare ':' must give an empty parameter text and not a missing one, since the loaders call
    // SetParam only when there is one.
    const Case cases[] = {
        {"DelayCommand", "DelayCommand", std::nullopt},
        {"DelayCommand:", "DelayCommand", ""},
        {"NoteCommand:1,2:ignored:more", "NoteCommand", "1,2"},
    };
    for (const Case& c : cases) {
        const GuideCells::Entry e = GuideCells::SplitEntry(c.entry);
        EXPECT_EQ(e.name, c.name) << c.entry;
        EXPECT_EQ(e.param, c.param) << c.entry;
    }
}

TEST_F(GuideCellsTest, CommonParamsSeeOnlyTheEntriesBeforeThem) {
    // Entry 1 refers back to a text and forward to entry 2, entry 3 names a class without a
    // creator, entry 4 is empty and entry 5 has an empty parameter text. All six keep their
    // positions, whatever becomes of them.
    const ParamArray common = GuideCells::LoadCommonParams("t0;EchoParam:#0,#2;t2;Missing:x;;EchoParam:", "Failed:");
    EXPECT_EQ(Show(common), (Strings{"t0", "<obj>", "t2", "-", "", "<obj>"}));
    const auto echo = std::dynamic_pointer_cast<EchoParam>(ParamObject(&common, 1));
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->got, (Strings{"t0", "-"})) << "entry 2 is built later";
    EXPECT_EQ(log.Errors(), Strings{"Failed:Missing"});
    // An empty parameter text gives no array.
    EXPECT_EQ(std::dynamic_pointer_cast<EchoParam>(ParamObject(&common, 5))->got, Strings{"(none)"});
    // An empty cell is one empty text.
    EXPECT_EQ(Show(GuideCells::LoadCommonParams("", "Failed:")), Strings{""});
}

}  // namespace
}  // namespace Ostra
