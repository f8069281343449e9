/*
 * Reads C++ source as plain text, without parsing it, and finds for each co_await the first lambda
 * or braced temporary in its expression. FindAwaitTraps first has CodeOnly make a copy with
 * comments and literal insides turned to spaces. That copy keeps the source's length and newlines,
 * so an index means the same place in both and line numbers hold. The later steps read only the
 * copy: IsAwaitAt drops matches that await nothing, and TrapIn walks on from the word to a trap or
 * the end of the expression.
 */
#include "scripts/check_coroutines/await_scan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace Farmyard::CoroutineCheck {
namespace {

constexpr std::string_view Await = "co_await";

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier or number that ends just before `end`.
std::string_view WordBefore(std::string_view text, size_t end) {
    size_t begin = end;
    while (begin > 0 && IsWordChar(text[begin - 1])) --begin;
    // Empty when the character before `end` belongs to no word; callers rely on that rather than
    // on a special index.
    return text.substr(begin, end - begin);
}

// The whole word has to match: in FOUR"x" the word is FOUR, so its final R does not make the
// literal raw.
bool IsRawStringPrefix(std::string_view word) {
    constexpr std::array<std::string_view, 5> prefixes = {"R", "LR", "uR", "UR", "u8R"};
    return std::find(prefixes.begin(), prefixes.end(), word) != prefixes.end();
}

// After these words an opening square bracket starts a lambda rather than a subscript.
bool StartsOperand(std::string_view word) {
    // Without this list the `[` in `return [x]` would look like a subscript, since any other word
    // counts as an operand.
    constexpr std::array<std::string_view, 8> words = {"co_await", "co_yield", "co_return", "return",
                                                       "throw",    "and",      "or",        "not"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Spaces over [from, to); newlines stay so that lines still count.
void Blank(std::string& code, size_t from, size_t to) {
    to = std::min(to, code.size());
    for (size_t i = from; i < to; ++i) {
        if (code[i] != '\n') code[i] = ' ';
    }
}

// Blanks a quoted literal's inside; returns the index after its closing quote. An unterminated
// literal ends at the line's end, as the compiler would refuse it anyway.
size_t SkipQuoted(std::string_view source, std::string& code, size_t open) {
    const char quote = source[open];
    // A backslash moves two characters on, so in "a\"b" the escaped quote does not end the
    // literal.
    size_t i = open + 1;
    while (i < source.size() && source[i] != quote && source[i] != '\n') i += source[i] == '\\' ? 2 : 1;
    // A backslash as the very last character takes i one past the end; the clamp keeps the slices
    // and the read below in range.
    i = std::min(i, source.size());
    Blank(code, open + 1, i);
    // When a newline stopped the walk, its own index is returned, so the caller goes on from the
    // newline and nothing of the next line is lost.
    return i < source.size() && source[i] == quote ? i + 1 : i;
}

// A raw string ends only at `)`, its delimiter and a quote; backslashes and plain quotes inside
// mean nothing. For R"x(a)x" open is 1, paren is 3 and the closing text `)x"` is found at 5, so
// the last quote is at 7 and scanning resumes at 8.
size_t SkipRawString(std::string_view source, std::string& code, size_t open) {
    const size_t paren = source.find('(', open + 1);
    if (paren == std::string_view::npos) {
        Blank(code, open + 1, source.size());
        return source.size();
    }
    const std::string close = ")" + std::string(source.substr(open + 1, paren - open - 1)) + "\"";
    const size_t end = source.find(close, paren + 1);
    const size_t quote = end == std::string_view::npos ? source.size() : end + close.size() - 1;
    // The delimiter and its round brackets are blanked too, or TrapIn would count them in its
    // depth.
    Blank(code, open + 1, quote);
    // Without a closing text this is one past the source's size, which simply ends the caller's
    // loop.
    return quote + 1;
}

// The source with comments gone and literals emptied; their quotes stay, as operands.
std::string CodeOnly(std::string_view source) {
    std::string code(source);
    size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        if (c == '/' && next == '/') {
            // find gives npos on a last line without a newline, and min turns that into the
            // source's size.
            const size_t end = std::min(source.find('\n', i), source.size());
            Blank(code, i, end);
            i = end;
        } else if (c == '/' && next == '*') {
            const size_t close = source.find("*/", i + 2);
            const size_t end = close == std::string_view::npos ? source.size() : close + 2;
            Blank(code, i, end);
            i = end;
        } else if (c == '"') {
            i = IsRawStringPrefix(WordBefore(source, i)) ? SkipRawString(source, code, i)
                                                         : SkipQuoted(source, code, i);
        } else if (c == '\'') {
            // A quote inside a number (1'000) separates digits.
            const std::string_view before = WordBefore(source, i);
            // In 1'000 the word before the quote is 1, which starts with a digit. In u8'a' it is
            // u8, which starts with a letter, so a character literal follows.
            const bool separator = !before.empty() && std::isdigit(static_cast<unsigned char>(before.front()));
            i = separator ? i + 1 : SkipQuoted(source, code, i);
        } else {
            ++i;
        }
    }
    return code;
}

// Both neighbours must be outside the word, so my_co_await and co_await_all do not match.
bool IsAwaitAt(std::string_view code, size_t at) {
    const size_t end = at + Await.size();
    if (at > 0 && IsWordChar(code[at - 1])) return false;
    if (end < code.size() && IsWordChar(code[end])) return false;
    // `operator co_await` declares or names the operator; it awaits nothing.
    size_t before = at;
    while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
    return WordBefore(code, before) != "operator";
}

struct Found {
    // An index into the blanked copy; FindAwaitTraps turns it into a line.
    size_t at;
    TrapKind kind;
};

// Walks one co_await expression to the end of its full expression.
std::optional<Found> TrapIn(std::string_view code, size_t from) {
    // Counts the brackets opened since the co_await. In `if (co_await Ready(x)) { Go(); }` the
    // call takes it to 1 and back to 0, so the next `)` belongs to the `if` and ends the walk
    // before the block's brace.
    int depth = 0;
    // Decides what a `[` means: after an operand, as in items[0], it is a subscript; otherwise, as
    // in Run(x, [&] ...), it starts a lambda. It begins false because a lambda may follow co_await
    // directly.
    bool afterOperand = false;
    size_t i = from;
    while (i < code.size()) {
        const char c = code[i];
        if (IsWordChar(c)) {
            const size_t begin = i;
            while (i < code.size() && IsWordChar(code[i])) ++i;
            afterOperand = !StartsOperand(code.substr(begin, i - begin));
            continue;
        }
        const size_t at = i++;
        switch (c) {
        // White space leaves afterOperand as it was, so `items [0]` is still a subscript.
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\f':
        case '\v': break;
        case '"':
        case '\'': afterOperand = true; break;
        case '(':
            ++depth;
            afterOperand = false;
            break;
        case '[':
            if (!afterOperand) return Found{at, TrapKind::Lambda};
            ++depth;
            afterOperand = false;
            break;
        // A lambda's body does not get here, because the walk has already returned at the lambda's
        // `[`.
        case '{': return Found{at, TrapKind::BracedTemporary};
        case ')':
        case ']':
        case '}':
            if (depth == 0) return std::nullopt;
            --depth;
            // A closed bracket is itself an operand, so the second bracket pair in Items()[0] is a
            // subscript.
            afterOperand = true;
            break;
        case ';': return std::nullopt;
        default: afterOperand = false; break;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<AwaitTrap> FindAwaitTraps(std::string_view source) {
    const std::string code = CodeOnly(source);
    std::vector<size_t> lineStarts = {0};
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\n') lineStarts.push_back(i + 1);
    }
    auto lineOf = [&](size_t at) {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
    };

    std::vector<AwaitTrap> traps;
    // The search resumes just after the match, not after its expression, so nested awaits get
    // their own walk. In `co_await A(co_await B(T{}))` both report the same brace.
    for (size_t at = code.find(Await); at != std::string::npos; at = code.find(Await, at + 1)) {
        if (!IsAwaitAt(code, at)) continue;
        if (const auto found = TrapIn(code, at + Await.size())) {
            traps.push_back({lineOf(at), lineOf(found->at), found->kind});
        }
    }
    return traps;
}

std::string DescribeTrap(std::string_view path, const AwaitTrap& trap) {
    const std::string file(path);
    const char* what = trap.kind == TrapKind::Lambda ? "a lambda" : "a braced temporary";
    // The path is written before each line number, so both places can be looked up when the
    // expression spans several lines.
    return file + ":" + std::to_string(trap.awaitLine) + ": co_await holds " + what + " at " + file + ":" +
           std::to_string(trap.trapLine) + "; name the wait first: auto wait = ...; co_await wait;";
}

} // namespace Farmyard::CoroutineCheck
