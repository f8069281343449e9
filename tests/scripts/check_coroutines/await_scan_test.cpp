/*
 * Runs a scanner that looks through source text for co_await expressions with a lambda or a braced
 * temporary inside them. The bulk of the checking is a table: each snippet is scanned as text, and
 * the traps found must equal the listed ones in order and number. A last test checks the wording
 * of the message for one trap.
 */
#include "scripts/check_coroutines/await_scan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Farmyard::CoroutineCheck {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// AwaitTrap; a failed comparison then prints the lines and the kind rather than raw bytes.
void PrintTo(const AwaitTrap& trap, std::ostream* out) {
    *out << "{co_await line " << trap.awaitLine << ", " << (trap.kind == TrapKind::Lambda ? "lambda" : "braced")
         << " line " << trap.trapLine << "}";
}
} // namespace Farmyard::CoroutineCheck

using namespace Farmyard::CoroutineCheck;

namespace {

struct Snippet {
    const char* name;
    const char* source;
    // Empty when the snippet must give none. An entry is the line of the co_await, the line of the
    // trap and its kind, with lines counted from 1.
    std::vector<AwaitTrap> traps;
};

constexpr auto Lambda = TrapKind::Lambda;
constexpr auto Braced = TrapKind::BracedTemporary;

const Snippet Snippets[] = {
    {"lambda on one line", "co_await WaitUntil([this] { return ready; });", {{1, 1, Lambda}}},
    {"lambda split across lines", "\nco_await WaitUntil(\n    [this] { return ready; });", {{2, 3, Lambda}}},
    {"braced temporary split across lines", "co_await Engine::WaitWhile(\n    std::function<bool()>{cond});",
     {{1, 2, Braced}}},
    {"braced awaitable holding a lambda", "co_await Wait{[t] { return t->done; }};", {{1, 1, Braced}}},
    {"braced argument", "co_await WaitSeconds(Seconds{0.5});", {{1, 1, Braced}}},
    {"lambda deep in nested calls", "co_await promise.Then(Wrap(a[i], (b),\n  [&] { return ok; }));", {{1, 2, Lambda}}},
    {"lambda as the operand", "co_await [this]() -> Routine { co_return; }();", {{1, 1, Lambda}}},
    {"a comment holding ; does not end it", "co_await WaitUntil( // waits; then\n  [this] { return ready; });",
     {{1, 2, Lambda}}},
    {"a string holding ; does not end it", "co_await Log(\"a; b\", ')', [x] {});", {{1, 1, Lambda}}},
    {"a digit separator is no character literal", "co_await WaitFrames(1'000, [x] { return x; });",
     {{1, 1, Lambda}}},
    {"each co_await reported at its own line", "co_await NextFrame();\nco_await WaitUntil([] { return true; });\n"
                                               "co_await Wait{};",
     {{2, 2, Lambda}, {3, 3, Braced}}},

    {"named wait", "auto wait = WaitUntil([this] { return ready; });\nco_await wait;", {}},
    {"plain call with ordinary arguments", "co_await StartRoutine(owner, Inner(events, frames[0]), *other);", {}},
    {"lambda after the expression ended", "co_await wait; auto f = [this] { return ready; };", {}},
    {"braces after a closing parenthesis", "if (co_await ready) { Use([x] { return x; }); }", {}},
    {"braces after a closing brace", "Result result{co_await promise}; auto f = [] {};", {}},
    {"subscript of a call's result", "co_await waits[Index()](); Run([] {});", {}},
    {"in a line comment", "// co_await WaitUntil([] { return true; });", {}},
    {"in a block comment", "/* co_await\n Wait{} */ int x = 0;", {}},
    {"in a string", "Log(\"co_await WaitUntil([] { return true; })\");", {}},
    {"in a raw string holding quotes and parentheses", "auto s = R\"x(\")co_await Wait{} )\" )x\"; F([] {});", {}},
    {"in a character literal", "char c = '\\''; co_await Expect('{', \"{\");", {}},
    {"operator co_await declared and called",
     "auto operator co_await() const { return Task().operator co_await(); }", {}},
    {"a longer name holding co_await", "my_co_await([] {});", {}},
};

TEST(AwaitScanTest, FindsEachLambdaOrBracedTemporaryInsideCoAwait) {
    for (const Snippet& snippet : Snippets) {
        EXPECT_EQ(FindAwaitTraps(snippet.source), snippet.traps) << snippet.name;
    }
}

TEST(AwaitScanTest, DescriptionNamesBothPlacesAndTheFix) {
    // 12 is the line of the co_await and 14 that of the lambda; the message must not swap the two.
    const std::string line = DescribeTrap("flow/a.cpp", {12, 14, Lambda});
    EXPECT_NE(line.find("flow/a.cpp:12:"), std::string::npos) << line;
    EXPECT_NE(line.find("a lambda at flow/a.cpp:14"), std::string::npos) << line;
    EXPECT_NE(line.find("auto wait = ...; co_await wait;"), std::string::npos) << line;
}

} // namespace
