/*
 * Reads a skeleton from line-based text and writes one back in the same form. Parse runs a Reader
 * over the lines: Tokenize splits a line into words, Statement sorts them into keyword, names and
 * options, and Apply passes it on by keyword to fill the SkeletonData. A skin or animation stays
 * open for the lines below it until the next of its kind or the end. Bones, slots and constraints
 * must be defined before a line refers to them, while mixes and the default skin are settled at
 * the end. Bad input throws ParseError, which Parse returns as text.
 */
#include "engine/skeleton/skeleton_text.h"

#include "engine/core/format.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace {

// 16 * 1024 * 1024 = 16777216 bytes; a text of exactly that size is still read.
constexpr std::size_t kMaxTextBytes = 16u << 20;

// One word of a line, with its quotes and escapes already resolved. If equals is npos the word is
// a name, otherwise an option; a quoted '=' stays plain text, so "a=b" in quotes is a name while
// a=b is an option.
struct Token {
    std::string text;
    std::size_t equals = std::string::npos; // where an unquoted '=' splits key from value
};

// Thrown inside the parser only; Parse turns it into the error text.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits one line at spaces, tabs and carriage returns, so lines that end in CR LF read like plain
// ones. A quote may open anywhere in a word and joins its content to it: picture="a b" gives the
// single word picture=a b, with equals at 7.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A # begins a comment only where a word would begin, which is why color=#ff0000 needs no
        // quotes.
        if (c == '#') break;
        Token token;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            const char d = line[i];
            // Taken before the '=' is appended, so it is both the length of the key and the index
            // of the '='. Only the first one counts: a=b=c splits into a and b=c.
            if (d == '=' && token.equals == std::string::npos) token.equals = token.text.size();
            if (d != '"') {
                token.text += d;
                ++i;
                continue;
            }
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\') {
                    // A backslash at the very end of the line leaves closed false, so it is
                    // reported as an unclosed quote.
                    if (i >= line.size()) break;
                    q = line[i++];
                    if (q != '"' && q != '\\') throw ParseError(format("unknown escape '\\{}'", q));
                }
                token.text += q;
            }
            if (!closed) throw ParseError("a quote is not closed");
        }
        // A pair of empty quotes still gives a word, with empty text. Name and Names refuse it as
        // a name, but an option may carry an empty value.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Accepts the text only when all of it is one finite number. from_chars skips no spaces, takes no
// leading plus sign and ignores the locale, so 1,5 stops at the comma and is refused on every
// machine.
float ParseFloat(std::string_view key, std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars reads inf and nan as numbers, hence the isfinite test. Comparing at with end
    // refuses leftovers such as the x in 2x, and an empty text already fails with an error code.
    if (error != std::errc() || at != end || !std::isfinite(value))
        throw ParseError(format("{}={} is not a number", key, text));
    return value;
}

// Even 1.0 is refused, because reading stops at the point, and a value outside the range of int
// gives an error rather than wrapping.
int ParseInt(std::string_view key, std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) throw ParseError(format("{}={} is not a whole number", key, text));
    return value;
}

Color ParseColor(std::string_view key, std::string_view text) {
    Color color = Color::White();
    if (!Color::TryParseHtmlString(text, color)) throw ParseError(format("{}={} is not a colour", key, text));
    return color;
}

// One statement: its keyword, names and options, each option read at most once.
class Statement {
public:
    // Needs at least one word, since Keyword reads the first one untested; Read skips lines that
    // yield none. The line bone arm parent=root x=5 becomes the keyword bone, the name arm and the
    // options parent and x.
    explicit Statement(std::vector<Token> tokens) : _tokens(std::move(tokens)) {
        // Views into _tokens, which stays as it is: a line may hold any number of options.
        std::set<std::string_view> keys;
        for (std::size_t i = 1; i < _tokens.size(); ++i) {
            const Token& token = _tokens[i];
            if (token.equals == std::string::npos) {
                // This also catches an option value with an unquoted space: in picture=left arm
                // the word arm arrives as a name after an option.
                if (!_options.empty()) throw ParseError(format("'{}' comes after the options; names go first", token.text));
                _names.push_back(token.text);
                continue;
            }
            const std::string_view key = std::string_view(token.text).substr(0, token.equals);
            if (key.empty()) throw ParseError(format("'{}' has no option name", token.text));
            if (!keys.insert(key).second) throw ParseError(format("option '{}' is given twice", key));
            // The + 1 steps over the '='. When nothing follows it, substr starts at the very end
            // of the text, which is allowed, and the value is empty.
            _options.push_back({std::string(key), token.text.substr(token.equals + 1), false});
        }
    }

    const std::string& Keyword() const { return _tokens[0].text; }

    // Checks that there are exactly count names, none of them empty, and returns the first. The
    // count must be at least 1. Statements with two names call it for the check and then fetch
    // them through NameAt.
    const std::string& Name(std::size_t count) const {
        if (_names.size() != count)
            throw ParseError(format("'{}' takes {} name{}, not {}", Keyword(), count, count == 1 ? "" : "s", _names.size()));
        for (const auto& name : _names)
            if (name.empty()) throw ParseError(format("'{}' has an empty name", Keyword()));
        return _names[0];
    }
    // The index is not tested, so Name or Names has to be called first.
    const std::string& NameAt(std::size_t index) const { return _names[index]; }
    // Between `least` and `most` names; returns how many.
    std::size_t Names(std::size_t least, std::size_t most) const {
        if (_names.size() < least || _names.size() > most)
            throw ParseError(format("'{}' takes {} to {} names, not {}", Keyword(), least, most, _names.size()));
        for (const auto& name : _names)
            if (name.empty()) throw ParseError(format("'{}' has an empty name", Keyword()));
        return _names.size();
    }

    // Returns a copy of the value, or nothing when the option is absent, and marks the option as
    // used. A statement knows an option only by taking it, so a branch that skips a Take makes
    // that option an error in Finish.
    std::optional<std::string> Take(std::string_view key) {
        for (auto& option : _options)
            if (option.key == key) {
                option.used = true;
                return option.value;
            }
        return std::nullopt;
    }
    // An option with an empty value counts as present here; whether that value will do is left to
    // the caller.
    std::string Require(std::string_view key) {
        auto value = Take(key);
        if (!value) throw ParseError(format("'{}' needs {}=", Keyword(), key));
        return *value;
    }
    // The fallback stands in only for an absent option; x= with nothing after it goes to
    // ParseFloat and is refused.
    float Float(std::string_view key, float fallback) {
        auto value = Take(key);
        return value ? ParseFloat(key, *value) : fallback;
    }
    int Int(std::string_view key, int fallback) {
        auto value = Take(key);
        return value ? ParseInt(key, *value) : fallback;
    }
    bool Bool(std::string_view key, bool fallback) {
        auto value = Take(key);
        if (!value) return fallback;
        if (*value == "true") return true;
        if (*value == "false") return false;
        throw ParseError(format("{}={} is neither true nor false", key, *value));
    }

    // Every option must have been read.
    void Finish() const {
        // Catches misspelt options, which would otherwise leave the default in place silently:
        // rotaton=90 on a bone is not taken by ReadBone and is reported by name.
        for (const auto& option : _options)
            if (!option.used) throw ParseError(format("'{}' has no option '{}'", Keyword(), option.key));
    }

private:
    struct Option {
        std::string key;
        std::string value;
        bool used;
    };
    std::vector<Token> _tokens;
    std::vector<std::string> _names;
    std::vector<Option> _options;
};

// Applies the statements in order to one SkeletonData. It serves for a single text, since Read
// moves the result out. _data exists from the skeleton line on, while _skin and _animation hold
// the blocks being filled and enter _data only when they are closed.
class Reader {
public:
    std::shared_ptr<SkeletonData> Read(std::string_view text) {
        std::size_t start = 0;
        // An alias of the member, because ReadMix needs the current line number too.
        int& lineNumber = _line;
        try {
            while (start <= text.size()) {
                ++lineNumber;
                // On the last line find gives npos, which min turns into the text's size; start
                // then becomes size + 1 and ends the loop. A text of 5 bytes whose newline is at 4
                // reads [0, 4) and then an empty line at 5, which yields no words.
                const std::size_t end = std::min(text.find('\n', start), text.size());
                std::vector<Token> tokens = Tokenize(text.substr(start, end - start));
                if (!tokens.empty()) Apply(Statement(std::move(tokens)));
                start = end + 1;
            }
            // Errors from Finish belong to no current line, and 0 keeps the catch below from
            // naming the last one read. A mix error puts its own line number in its text.
            lineNumber = 0;
            Finish();
        } catch (const ParseError& e) {
            throw ParseError(lineNumber > 0 ? format("line {}: {}", lineNumber, e.what()) : std::string(e.what()));
        }
        return std::move(_data);
    }

private:
    // Dispatches on the keyword. The first statement must be skeleton, so the Read functions can
    // use _data without testing it. Each accepted statement ends in its Finish, so an option that
    // nobody took fails the line even when the rest was in order.
    void Apply(Statement statement) {
        const std::string& keyword = statement.Keyword();
        if (!_data) {
            if (keyword != "skeleton") throw ParseError("the text must begin with 'skeleton <name>'");
            _data = std::make_shared<SkeletonData>();
            _data->SetName(statement.Name(1));
        } else if (keyword == "skeleton") {
            throw ParseError("only one 'skeleton' line is allowed");
        } else if (keyword == "bone") {
            ReadBone(statement);
        } else if (keyword == "slot") {
            ReadSlot(statement);
        } else if (keyword == "skin") {
            // Closed first, so that the search for duplicates below also sees the skin that was
            // open until now.
            CloseSkin();
            const std::string& name = statement.Name(1);
            if (_data->FindSkin(name)) throw ParseError(format("skin '{}' is defined twice", name));
            // An open animation is left alone: skin and animation lines each close only their own
            // kind.
            _skin.emplace(name);
        } else if (keyword == "attachment") {
            ReadAttachment(statement);
        } else if (keyword == "animation") {
            // As with skins, the open animation has to be in _data before the new name is looked
            // up.
            CloseAnimation();
            const std::string& name = statement.Name(1);
            if (_data->FindAnimation(name)) throw ParseError(format("animation '{}' is defined twice", name));
            const float duration = ParseFloat("duration", statement.Require("duration"));
            // A duration of 0 is allowed and leaves room only for keys and events at time 0.
            if (duration < 0) throw ParseError("an animation's duration must be 0 or more");
            _animation.emplace();
            _animation->name = name;
            _animation->duration = duration;
        } else if (keyword == "event") {
            ReadEvent(statement);
        } else if (keyword == "skin-bone" || keyword == "skin-constraint") {
            ReadSkinPart(statement);
        } else if (keyword == "ik" || keyword == "transform") {
            ReadConstraint(statement);
        } else if (keyword == "rotate" || keyword == "translate" || keyword == "scale") {
            ReadBoneKey(statement);
        } else if (keyword == "slot-attachment") {
            ReadAttachmentKey(statement);
        } else if (keyword == "slot-color") {
            ReadColorKey(statement);
        } else if (keyword == "mix") {
            ReadMix(statement);
        } else if (keyword == "default-skin") {
            if (_defaultSkinLine) throw ParseError("the default skin is named twice");
            // Only remembered here, so this line may stand above the skin it names; Finish looks
            // the name up.
            _defaultSkin = statement.Name(1);
            _defaultSkinLine = true;
        } else {
            throw ParseError(format("unknown statement '{}'", keyword));
        }
        statement.Finish();
    }

    // The parent has to be defined on an earlier line, which rules out cycles. The bone itself is
    // not in _data yet, so naming it as its own parent fails as well.
    void ReadBone(Statement& statement) {
        BoneData bone;
        bone.name = statement.Name(1);
        if (_data->FindBoneIndex(bone.name) >= 0) throw ParseError(format("bone '{}' is defined twice", bone.name));
        if (auto parent = statement.Take("parent")) {
            bone.parent = _data->FindBoneIndex(*parent);
            if (bone.parent < 0) throw ParseError(format("bone '{}' names parent '{}', which is not defined before it", bone.name, *parent));
        }
        bone.x = statement.Float("x", 0);
        bone.y = statement.Float("y", 0);
        bone.rotation = statement.Float("rotation", 0);
        bone.scaleX = statement.Float("scale-x", 1);
        bone.scaleY = statement.Float("scale-y", 1);
        bone.length = statement.Float("length", 0);
        if (bone.length < 0) throw ParseError("a bone's length must be 0 or more");
        bone.skinRequired = statement.Bool("skin", false);
        // The tests above give precise messages; this one turns any other refusal by AddBone into
        // an error instead of losing the bone.
        if (_data->AddBone(std::move(bone)) < 0) throw ParseError("the bone was refused");
    }

    void ReadSlot(Statement& statement) {
        SlotData slot;
        slot.name = statement.Name(1);
        if (_data->FindSlotIndex(slot.name) >= 0) throw ParseError(format("slot '{}' is defined twice", slot.name));
        const std::string bone = statement.Require("bone");
        slot.bone = _data->FindBoneIndex(bone);
        if (slot.bone < 0) throw ParseError(format("slot '{}' names bone '{}', which is not defined", slot.name, bone));
        // Kept as a bare name without a lookup, since the skins that hold the attachments may come
        // further down.
        if (auto attachment = statement.Take("attachment")) slot.attachmentName = *attachment;
        if (auto color = statement.Take("color")) slot.color = ParseColor("color", *color);
        if (_data->AddSlot(std::move(slot)) < 0) throw ParseError("the slot was refused");
    }

    void ReadAttachment(Statement& statement) {
        if (!_skin) throw ParseError("an attachment belongs under a 'skin' line");
        // Called for its check alone: the slot's name comes first and the attachment's second.
        statement.Name(2);
        const std::string& slotName = statement.NameAt(0);
        const int slot = _data->FindSlotIndex(slotName);
        if (slot < 0) throw ParseError(format("attachment '{}' names slot '{}', which is not defined", statement.NameAt(1), slotName));
        Attachment attachment;
        attachment.name = statement.NameAt(1);
        if (auto picture = statement.Take("picture")) attachment.spriteName = *picture;
        attachment.size = {statement.Float("width", 0), statement.Float("height", 0)};
        if (attachment.size.x < 0 || attachment.size.y < 0) throw ParseError("an attachment's size must be 0 or more");
        attachment.offset = {statement.Float("x", 0), statement.Float("y", 0)};
        if (auto color = statement.Take("color")) attachment.color = ParseColor("color", *color);
        // Looks only in the open skin, so several skins may each hold an attachment of the same
        // name for the same slot. A repeat within one skin fails the text rather than replacing
        // the earlier one.
        if (_skin->GetAttachment(slot, attachment.name))
            throw ParseError(format("skin '{}' has attachment '{}' for slot '{}' twice", _skin->Name(), attachment.name, slotName));
        _skin->SetAttachment(slot, std::move(attachment));
    }

    void ReadEvent(Statement& statement) {
        if (!_animation) throw ParseError("an event belongs under an 'animation' line");
        EventData event;
        event.name = statement.Name(1);
        event.time = ParseFloat("time", statement.Require("time"));
        // Both ends are allowed: with a duration of 2, events at 0 and 2 pass and one at 2.5
        // fails. Unlike keys, events may stand in any order of time.
        if (event.time < 0 || event.time > _animation->duration)
            throw ParseError(format("event '{}' at {} s lies outside the animation's {} s", event.name, event.time, _animation->duration));
        if (auto value = statement.Take("int")) event.intValue = ParseInt("int", *value);
        event.floatValue = statement.Float("float", 0);
        if (auto value = statement.Take("string")) event.stringValue = *value;
        _animation->events.push_back(std::move(event));
    }

    // Turns a name into an index or throws, so callers can store the result without testing it.
    int BoneIndex(std::string_view name) const {
        const int bone = _data->FindBoneIndex(name);
        if (bone < 0) throw ParseError(format("bone '{}' is not defined", name));
        return bone;
    }

    int SlotOf(std::string_view name) const {
        const int slot = _data->FindSlotIndex(name);
        if (slot < 0) throw ParseError(format("slot '{}' is not defined", name));
        return slot;
    }

    // Both keywords store an index in the open skin, so the bone or constraint must be defined
    // above this line. The keyword decides which of the two lists is searched.
    void ReadSkinPart(Statement& statement) {
        if (!_skin) throw ParseError(format("'{}' belongs under a 'skin' line", statement.Keyword()));
        const std::string& name = statement.Name(1);
        if (statement.Keyword() == "skin-bone") {
            _skin->AddBone(BoneIndex(name));
            return;
        }
        const int constraint = _data->FindConstraintIndex(name);
        if (constraint < 0) throw ParseError(format("constraint '{}' is not defined", name));
        _skin->AddConstraint(constraint);
    }

    void ReadConstraint(Statement& statement) {
        const bool ik = statement.Keyword() == "ik";
        const std::size_t count = statement.Names(2, ik ? 3 : 64);
        ConstraintData constraint;
        constraint.name = statement.NameAt(0);
        if (_data->FindConstraintIndex(constraint.name) >= 0)
            throw ParseError(format("constraint '{}' is defined twice", constraint.name));
        constraint.kind = ik ? ConstraintKind::Ik : ConstraintKind::Transform;
        for (std::size_t i = 1; i < count; ++i) constraint.bones.push_back(BoneIndex(statement.NameAt(i)));
        constraint.target = BoneIndex(statement.Require("target"));
        constraint.order = statement.Int("order", 0);
        constraint.skinRequired = statement.Bool("skin", false);
        // Options are taken by kind, so one that belongs to the other kind, such as bend= on a
        // transform, stays unused and makes Finish throw.
        if (ik) {
            constraint.mix = statement.Float("mix", 1);
            if (auto bend = statement.Take("bend")) {
                if (*bend != "positive" && *bend != "negative") throw ParseError(format("bend={} is neither positive nor negative", *bend));
                constraint.bendPositive = *bend == "positive";
            }
        } else {
            constraint.rotateMix = statement.Float("rotate", 1);
            constraint.translateMix = statement.Float("translate", 1);
            constraint.scaleMix = statement.Float("scale", 1);
            constraint.offsetRotation = statement.Float("rotation", 0);
            constraint.offsetX = statement.Float("x", 0);
            constraint.offsetY = statement.Float("y", 0);
        }
        if (_data->AddConstraint(std::move(constraint)) < 0) throw ParseError("the constraint was refused");
    }

    // The key's time, inside the open animation and not before the timeline's last key.
    template <typename Key> float KeyTime(Statement& statement, const std::vector<Key>& keys) {
        if (!_animation) throw ParseError(format("'{}' belongs under an 'animation' line", statement.Keyword()));
        const float time = ParseFloat("time", statement.Require("time"));
        if (time < 0 || time > _animation->duration)
            throw ParseError(format("a key at {} s lies outside the animation's {} s", time, _animation->duration));
        // Equal times pass, so two keys may share a moment. After keys at 0 and 1.5, another at
        // 1.5 is accepted and one at 1 is refused. This keeps each timeline in order of time
        // without sorting.
        if (!keys.empty() && time < keys.back().time)
            throw ParseError(format("a key at {} s comes after one at {} s", time, keys.back().time));
        return time;
    }

    // A key without curve= gets the same Curve as one with curve=linear. The four control values
    // are required for bezier and not taken otherwise, so c1x= on a stepped key makes Finish
    // throw.
    Curve ReadCurve(Statement& statement) {
        Curve curve;
        const auto type = statement.Take("curve");
        if (!type || *type == "linear") return curve;
        if (*type == "stepped") {
            curve.type = CurveType::Stepped;
            return curve;
        }
        if (*type != "bezier") throw ParseError(format("curve={} is not linear, stepped or bezier", *type));
        curve.type = CurveType::Bezier;
        curve.cx1 = ParseFloat("c1x", statement.Require("c1x"));
        curve.cy1 = ParseFloat("c1y", statement.Require("c1y"));
        curve.cx2 = ParseFloat("c2x", statement.Require("c2x"));
        curve.cy2 = ParseFloat("c2y", statement.Require("c2y"));
        return curve;
    }

    // Finds or starts the timeline for this bone and kind, then appends one key. The keys of a
    // timeline need not stand together: rotate lines for arm, leg and arm again give two
    // timelines, the one for arm with two keys.
    void ReadBoneKey(Statement& statement) {
        const std::string& keyword = statement.Keyword();
        const int bone = BoneIndex(statement.Name(1));
        const BoneTimelineKind kind = keyword == "rotate" ? BoneTimelineKind::Rotate
                                      : keyword == "translate" ? BoneTimelineKind::Translate
                                                               : BoneTimelineKind::Scale;
        // KeyTime makes the same test, but the search below uses _animation before KeyTime is
        // called.
        if (!_animation) throw ParseError(format("'{}' belongs under an 'animation' line", keyword));
        BoneTimeline* timeline = nullptr;
        for (BoneTimeline& each : _animation->boneTimelines)
            if (each.bone == bone && each.kind == kind) timeline = &each;
        if (!timeline) {
            _animation->boneTimelines.push_back({bone, kind, {}});
            // Taken after push_back, which may move the timelines in memory; nothing is added to
            // that vector while the pointer is in use.
            timeline = &_animation->boneTimelines.back();
        }
        BoneKey key;
        key.time = KeyTime(statement, timeline->keys);
        if (kind == BoneTimelineKind::Rotate) {
            // The angle is kept in x, and WriteAnimation reads it back from there.
            key.x = ParseFloat("angle", statement.Require("angle"));
        } else {
            // An axis left out has no effect, which means 1 for a scale and 0 for a translation:
            // scale arm time=0 x=2 gives x 2 and y 1.
            const float fallback = kind == BoneTimelineKind::Scale ? 1.0f : 0.0f;
            key.x = statement.Float("x", fallback);
            key.y = statement.Float("y", fallback);
        }
        key.curve = ReadCurve(statement);
        timeline->keys.push_back(key);
    }

    void ReadAttachmentKey(Statement& statement) {
        const int slot = SlotOf(statement.Name(1));
        if (!_animation) throw ParseError("'slot-attachment' belongs under an 'animation' line");
        AttachmentTimeline* timeline = nullptr;
        for (AttachmentTimeline& each : _animation->attachmentTimelines)
            if (each.slot == slot) timeline = &each;
        if (!timeline) {
            _animation->attachmentTimelines.push_back({slot, {}});
            timeline = &_animation->attachmentTimelines.back();
        }
        AttachmentKey key;
        key.time = KeyTime(statement, timeline->keys);
        // Without name= the key keeps an empty name, and the writer leaves the option out again
        // for such a key. A given name is not looked up in the skins.
        if (auto name = statement.Take("name")) key.name = *name;
        timeline->keys.push_back(std::move(key));
    }

    // Works like ReadBoneKey, with the slot alone deciding the timeline. The colour has no
    // fallback and must be given.
    void ReadColorKey(Statement& statement) {
        const int slot = SlotOf(statement.Name(1));
        if (!_animation) throw ParseError("'slot-color' belongs under an 'animation' line");
        ColorTimeline* timeline = nullptr;
        for (ColorTimeline& each : _animation->colorTimelines)
            if (each.slot == slot) timeline = &each;
        if (!timeline) {
            _animation->colorTimelines.push_back({slot, {}});
            timeline = &_animation->colorTimelines.back();
        }
        ColorKey key;
        key.time = KeyTime(statement, timeline->keys);
        key.color = ParseColor("color", statement.Require("color"));
        key.curve = ReadCurve(statement);
        timeline->keys.push_back(key);
    }

    // Only stores the mix, so the line may stand above the animations it names. Finish checks them
    // later, when the current line number is gone, so _line is stored along with it.
    void ReadMix(Statement& statement) {
        statement.Name(2);
        const float duration = ParseFloat("duration", statement.Require("duration"));
        if (duration < 0) throw ParseError("a mix lasts 0 s or more");
        _mixes.push_back({statement.NameAt(0), statement.NameAt(1), duration, _line});
    }

    // Hands the open skin to _data. With none open it does nothing, so it can be called before the
    // first skin and at the end of the text alike.
    void CloseSkin() {
        if (!_skin) return;
        if (!_data->AddSkin(std::move(*_skin))) throw ParseError("the skin was refused");
        // Moving the skin out does not empty the optional; only the reset does.
        _skin.reset();
    }

    void CloseAnimation() {
        if (!_animation) return;
        if (!_data->AddAnimation(std::move(*_animation))) throw ParseError("the animation was refused");
        _animation.reset();
    }

    // The last skin and animation have no following line to close them, so they are closed here,
    // and this must come first: the lookups for the default skin and the mixes search _data only.
    void Finish() {
        if (!_data) throw ParseError("the text has no 'skeleton <name>' line");
        CloseSkin();
        CloseAnimation();
        if (_defaultSkinLine) {
            if (!_data->FindSkin(_defaultSkin)) throw ParseError(format("the default skin '{}' is not defined", _defaultSkin));
            _data->SetDefaultSkin(_defaultSkin);
        } else if (_data->FindSkin("default")) {
            // With neither a default-skin line nor a skin of this name, SetDefaultSkin is not
            // called.
            _data->SetDefaultSkin("default");
        }
        for (const Mix& mix : _mixes) {
            if (!_data->FindAnimation(mix.from) || !_data->FindAnimation(mix.to))
                throw ParseError(format("line {}: the mix from '{}' to '{}' names an animation that is not defined", mix.line,
                                        mix.from, mix.to));
            _data->SetMix(mix.from, mix.to, mix.duration);
        }
    }

    struct Mix {
        std::string from, to;
        float duration;
        int line = 0;
    };
    std::vector<Mix> _mixes;
    int _line = 0;

    std::shared_ptr<SkeletonData> _data;
    std::optional<Skin> _skin;
    std::optional<Animation> _animation;
    std::string _defaultSkin;
    bool _defaultSkinLine = false;
};

} // namespace

namespace {

// Writes the sections in the order the Reader needs: bones before the slots and constraints that
// refer to them, and all three before the skins and animations. It keeps a reference to the data,
// which must outlive it, and serves for one Write, since that moves the text out.
class Writer {
public:
    explicit Writer(const SkeletonData& data) : _data(data) {}

    std::string Write() {
        Line("skeleton", {_data.Name()});
        const auto& bones = _data.Bones();
        for (const BoneData& bone : bones) {
            Begin("bone", {bone.name});
            // Indices are turned back into names, since the text refers to bones by name. A
            // negative parent marks a bone without one.
            if (bone.parent >= 0) Option("parent", Name(bones[static_cast<std::size_t>(bone.parent)].name));
            // The last argument has to match the fallback ReadBone uses for the same option. If
            // only one side changed, a value left out here would read back as another.
            Number("x", bone.x, 0);
            Number("y", bone.y, 0);
            Number("rotation", bone.rotation, 0);
            Number("scale-x", bone.scaleX, 1);
            Number("scale-y", bone.scaleY, 1);
            Number("length", bone.length, 0);
            if (bone.skinRequired) Option("skin", "true");
            End();
        }
        for (const SlotData& slot : _data.Slots()) {
            Begin("slot", {slot.name});
            Option("bone", Name(bones[static_cast<std::size_t>(slot.bone)].name));
            if (!slot.attachmentName.empty()) Option("attachment", Name(slot.attachmentName));
            if (slot.color != Color::White()) Option("color", "#" + slot.color.ToHexRGBA());
            End();
        }
        for (const ConstraintData& constraint : _data.Constraints()) {
            const bool ik = constraint.kind == ConstraintKind::Ik;
            std::vector<std::string> names{constraint.name};
            for (int bone : constraint.bones) names.push_back(bones[static_cast<std::size_t>(bone)].name);
            // The constraint's own name goes first and the bones follow, which is how
            // ReadConstraint tells them apart.
            Begin(ik ? "ik" : "transform", names);
            Option("target", Name(bones[static_cast<std::size_t>(constraint.target)].name));
            if (constraint.order != 0) Option("order", std::to_string(constraint.order));
            if (constraint.skinRequired) Option("skin", "true");
            if (ik) {
                Number("mix", constraint.mix, 1);
                if (!constraint.bendPositive) Option("bend", "negative");
            } else {
                Number("rotate", constraint.rotateMix, 1);
                Number("translate", constraint.translateMix, 1);
                Number("scale", constraint.scaleMix, 1);
                Number("rotation", constraint.offsetRotation, 0);
                Number("x", constraint.offsetX, 0);
                Number("y", constraint.offsetY, 0);
            }
            End();
        }
        for (const Skin& skin : _data.Skins()) WriteSkin(skin);
        // No line is needed for a skin named default, because the Reader picks that one by itself.
        if (const Skin* fallback = _data.DefaultSkin(); fallback && fallback->Name() != "default")
            Line("default-skin", {fallback->Name()});
        for (const Animation& animation : _data.Animations()) WriteAnimation(animation);
        // The Reader would take these anywhere below the skeleton line, as it settles mixes at the
        // end.
        for (const auto& [pair, seconds] : _data.Mixes()) {
            Begin("mix", {pair.first, pair.second});
            Option("duration", Float(seconds));
            End();
        }
        return std::move(_out);
    }

private:
    // Bones, constraints and attachments go to whichever skin is open on reading, so all of them
    // must be written before the next skin line.
    void WriteSkin(const Skin& skin) {
        Line("skin", {skin.Name()});
        const auto& bones = _data.Bones();
        for (int bone : skin.Bones()) Line("skin-bone", {bones[static_cast<std::size_t>(bone)].name});
        for (int constraint : skin.Constraints())
            Line("skin-constraint", {_data.Constraints()[static_cast<std::size_t>(constraint)].name});
        for (const auto& [key, attachment] : skin.Attachments()) {
            // key.first is the index of the slot.
            Begin("attachment", {_data.Slots()[static_cast<std::size_t>(key.first)].name, attachment.name});
            if (!attachment.spriteName.empty()) Option("picture", Name(attachment.spriteName));
            Number("width", attachment.size.x, 0);
            Number("height", attachment.size.y, 0);
            Number("x", attachment.offset.x, 0);
            Number("y", attachment.offset.y, 0);
            if (attachment.color != Color::White()) Option("color", "#" + attachment.color.ToHexRGBA());
            End();
        }
    }

    // Flattens each timeline into one line per key and repeats the bone or slot on each, from
    // which the Reader groups them again. Keys keep their stored order, and KeyTime refuses a
    // timeline whose times go backwards.
    void WriteAnimation(const Animation& animation) {
        Begin("animation", {animation.name});
        Option("duration", Float(animation.duration));
        End();
        for (const EventData& event : animation.events) {
            Begin("event", {event.name});
            Option("time", Float(event.time));
            if (event.intValue != 0) Option("int", std::to_string(event.intValue));
            Number("float", event.floatValue, 0);
            if (!event.stringValue.empty()) Option("string", Name(event.stringValue));
            End();
        }
        const auto& bones = _data.Bones();
        for (const BoneTimeline& timeline : animation.boneTimelines) {
            const char* keyword = timeline.kind == BoneTimelineKind::Rotate      ? "rotate"
                                  : timeline.kind == BoneTimelineKind::Translate ? "translate"
                                                                                 : "scale";
            for (const BoneKey& key : timeline.keys) {
                Begin(keyword, {bones[static_cast<std::size_t>(timeline.bone)].name});
                Option("time", Float(key.time));
                if (timeline.kind == BoneTimelineKind::Rotate) {
                    Option("angle", Float(key.x));
                } else {
                    // Both axes are written even at their fallback, unlike the x and y of a bone,
                    // so the line reads the same for either kind.
                    Option("x", Float(key.x));
                    Option("y", Float(key.y));
                }
                WriteCurve(key.curve);
                End();
            }
        }
        for (const AttachmentTimeline& timeline : animation.attachmentTimelines)
            for (const AttachmentKey& key : timeline.keys) {
                Begin("slot-attachment", {_data.Slots()[static_cast<std::size_t>(timeline.slot)].name});
                Option("time", Float(key.time));
                if (!key.name.empty()) Option("name", Name(key.name));
                End();
            }
        for (const ColorTimeline& timeline : animation.colorTimelines)
            for (const ColorKey& key : timeline.keys) {
                Begin("slot-color", {_data.Slots()[static_cast<std::size_t>(timeline.slot)].name});
                Option("time", Float(key.time));
                Option("color", "#" + key.color.ToHexRGBA());
                WriteCurve(key.curve);
                End();
            }
    }

    // A linear curve writes nothing, since ReadCurve takes a missing curve= as linear.
    void WriteCurve(const Curve& curve) {
        if (curve.type == CurveType::Stepped) Option("curve", "stepped");
        if (curve.type != CurveType::Bezier) return;
        Option("curve", "bezier");
        Option("c1x", Float(curve.cx1));
        Option("c1y", Float(curve.cy1));
        Option("c2x", Float(curve.cx2));
        Option("c2y", Float(curve.cy2));
    }

    // The shortest text that reads back as the same float.
    static std::string Float(float value) {
        char buffer[32];
        // Without a precision to_chars picks the fewest digits that read back exactly, so 0.1f
        // gives 0.1. It adds no terminator, hence the string is made from buffer and end.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string("0");
    }

    // Quoted when it would not read back as one plain word.
    static std::string Name(std::string_view text) {
        // Empty text needs quotes, or there would be no word at all. A # matters only at the
        // front, where it could begin a comment, so a#b stays plain.
        bool plain = !text.empty() && text.front() != '#';
        for (char c : text) plain = plain && c != ' ' && c != '\t' && c != '\r' && c != '"' && c != '=' && c != '\\' && c != '\n';
        if (plain) return std::string(text);
        std::string quoted = "\"";
        for (char c : text) {
            // These are the two characters Tokenize accepts after a backslash; any other escape
            // would be refused on reading.
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + '"';
    }

    // For statements without options; the others call Begin, then Option or Number, then End.
    void Line(std::string_view keyword, std::initializer_list<std::string> names) {
        Begin(keyword, names);
        End();
    }
    // Quotes the names itself, so callers pass them raw. Option adds its value unchanged, so a
    // free text value has to go through Name first.
    void Begin(std::string_view keyword, const std::vector<std::string>& names) {
        _out += keyword;
        for (const std::string& name : names) _out += " " + Name(name);
    }
    void Begin(std::string_view keyword, std::initializer_list<std::string> names) { Begin(keyword, std::vector<std::string>(names)); }
    void Option(std::string_view key, const std::string& value) {
        _out += " ";
        _out += key;
        _out += "=";
        _out += value;
    }
    // The comparison is exact, so a value even slightly off the fallback is written: a scale of
    // 1.0001 is kept.
    void Number(std::string_view key, float value, float fallback) {
        if (value != fallback) Option(key, Float(value));
    }
    void End() { _out += "\n"; }

    const SkeletonData& _data;
    std::string _out;
};

} // namespace

std::string SkeletonText::Write(const SkeletonData& data) { return Writer(data).Write(); }

// On success the error is empty and the result is set; on bad input the result is null and the
// error says why, with the line where there is one. Only ParseError is caught, so a failed
// allocation, for one, passes through to the caller.
std::shared_ptr<SkeletonData> SkeletonText::Parse(std::string_view text, std::string& error) {
    error.clear();
    if (text.size() > kMaxTextBytes) {
        error = format("the text is {} bytes; at most {} are read", text.size(), kMaxTextBytes);
        return nullptr;
    }
    try {
        // Each call gets a fresh Reader, so a failed parse leaves nothing behind and its
        // half-filled data is dropped.
        return Reader().Read(text);
    } catch (const ParseError& e) {
        error = e.what();
    }
    return nullptr;
}

} // namespace Engine
