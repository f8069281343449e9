#include "engine/skeleton/skeleton_text.h"

#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace {

constexpr std::size_t kMaxTextBytes = 16u << 20;

struct Token {
    std::string text;
    std::size_t equals = std::string::npos; // where an unquoted '=' splits key from value
};

// Thrown inside the parser only; Parse turns it into the error text.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token token;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            const char d = line[i];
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
                    if (i >= line.size()) break;
                    q = line[i++];
                    if (q != '"' && q != '\\') throw ParseError(format("unknown escape '\\{}'", q));
                }
                token.text += q;
            }
            if (!closed) throw ParseError("a quote is not closed");
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

float ParseFloat(std::string_view key, std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value))
        throw ParseError(format("{}={} is not a number", key, text));
    return value;
}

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
    explicit Statement(std::vector<Token> tokens) : _tokens(std::move(tokens)) {
        // Views into _tokens, which stays as it is: a line may hold any number of options.
        std::set<std::string_view> keys;
        for (std::size_t i = 1; i < _tokens.size(); ++i) {
            const Token& token = _tokens[i];
            if (token.equals == std::string::npos) {
                if (!_options.empty()) throw ParseError(format("'{}' comes after the options; names go first", token.text));
                _names.push_back(token.text);
                continue;
            }
            const std::string_view key = std::string_view(token.text).substr(0, token.equals);
            if (key.empty()) throw ParseError(format("'{}' has no option name", token.text));
            if (!keys.insert(key).second) throw ParseError(format("option '{}' is given twice", key));
            _options.push_back({std::string(key), token.text.substr(token.equals + 1), false});
        }
    }

    const std::string& Keyword() const { return _tokens[0].text; }

    const std::string& Name(std::size_t count) const {
        if (_names.size() != count)
            throw ParseError(format("'{}' takes {} name{}, not {}", Keyword(), count, count == 1 ? "" : "s", _names.size()));
        for (const auto& name : _names)
            if (name.empty()) throw ParseError(format("'{}' has an empty name", Keyword()));
        return _names[0];
    }
    const std::string& NameAt(std::size_t index) const { return _names[index]; }

    std::optional<std::string> Take(std::string_view key) {
        for (auto& option : _options)
            if (option.key == key) {
                option.used = true;
                return option.value;
            }
        return std::nullopt;
    }
    std::string Require(std::string_view key) {
        auto value = Take(key);
        if (!value) throw ParseError(format("'{}' needs {}=", Keyword(), key));
        return *value;
    }
    float Float(std::string_view key, float fallback) {
        auto value = Take(key);
        return value ? ParseFloat(key, *value) : fallback;
    }

    // Every option must have been read.
    void Finish() const {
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

class Reader {
public:
    std::shared_ptr<SkeletonData> Read(std::string_view text) {
        std::size_t start = 0;
        int lineNumber = 0;
        try {
            while (start <= text.size()) {
                ++lineNumber;
                const std::size_t end = std::min(text.find('\n', start), text.size());
                std::vector<Token> tokens = Tokenize(text.substr(start, end - start));
                if (!tokens.empty()) Apply(Statement(std::move(tokens)));
                start = end + 1;
            }
            lineNumber = 0;
            Finish();
        } catch (const ParseError& e) {
            throw ParseError(lineNumber > 0 ? format("line {}: {}", lineNumber, e.what()) : std::string(e.what()));
        }
        return std::move(_data);
    }

private:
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
            CloseSkin();
            const std::string& name = statement.Name(1);
            if (_data->FindSkin(name)) throw ParseError(format("skin '{}' is defined twice", name));
            _skin.emplace(name);
        } else if (keyword == "attachment") {
            ReadAttachment(statement);
        } else if (keyword == "animation") {
            CloseAnimation();
            const std::string& name = statement.Name(1);
            if (_data->FindAnimation(name)) throw ParseError(format("animation '{}' is defined twice", name));
            const float duration = ParseFloat("duration", statement.Require("duration"));
            if (duration < 0) throw ParseError("an animation's duration must be 0 or more");
            _animation.emplace(Animation{name, duration, {}});
        } else if (keyword == "event") {
            ReadEvent(statement);
        } else if (keyword == "default-skin") {
            if (_defaultSkinLine) throw ParseError("the default skin is named twice");
            _defaultSkin = statement.Name(1);
            _defaultSkinLine = true;
        } else {
            throw ParseError(format("unknown statement '{}'", keyword));
        }
        statement.Finish();
    }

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
        if (_data->AddBone(std::move(bone)) < 0) throw ParseError("the bone was refused");
    }

    void ReadSlot(Statement& statement) {
        SlotData slot;
        slot.name = statement.Name(1);
        if (_data->FindSlotIndex(slot.name) >= 0) throw ParseError(format("slot '{}' is defined twice", slot.name));
        const std::string bone = statement.Require("bone");
        slot.bone = _data->FindBoneIndex(bone);
        if (slot.bone < 0) throw ParseError(format("slot '{}' names bone '{}', which is not defined", slot.name, bone));
        if (auto attachment = statement.Take("attachment")) slot.attachmentName = *attachment;
        if (auto color = statement.Take("color")) slot.color = ParseColor("color", *color);
        if (_data->AddSlot(std::move(slot)) < 0) throw ParseError("the slot was refused");
    }

    void ReadAttachment(Statement& statement) {
        if (!_skin) throw ParseError("an attachment belongs under a 'skin' line");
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
        if (_skin->GetAttachment(slot, attachment.name))
            throw ParseError(format("skin '{}' has attachment '{}' for slot '{}' twice", _skin->Name(), attachment.name, slotName));
        _skin->SetAttachment(slot, std::move(attachment));
    }

    void ReadEvent(Statement& statement) {
        if (!_animation) throw ParseError("an event belongs under an 'animation' line");
        EventData event;
        event.name = statement.Name(1);
        event.time = ParseFloat("time", statement.Require("time"));
        if (event.time < 0 || event.time > _animation->duration)
            throw ParseError(format("event '{}' at {} s lies outside the animation's {} s", event.name, event.time, _animation->duration));
        if (auto value = statement.Take("int")) event.intValue = ParseInt("int", *value);
        event.floatValue = statement.Float("float", 0);
        if (auto value = statement.Take("string")) event.stringValue = *value;
        _animation->events.push_back(std::move(event));
    }

    void CloseSkin() {
        if (!_skin) return;
        if (!_data->AddSkin(std::move(*_skin))) throw ParseError("the skin was refused");
        _skin.reset();
    }

    void CloseAnimation() {
        if (!_animation) return;
        if (!_data->AddAnimation(std::move(*_animation))) throw ParseError("the animation was refused");
        _animation.reset();
    }

    void Finish() {
        if (!_data) throw ParseError("the text has no 'skeleton <name>' line");
        CloseSkin();
        CloseAnimation();
        if (_defaultSkinLine) {
            if (!_data->FindSkin(_defaultSkin)) throw ParseError(format("the default skin '{}' is not defined", _defaultSkin));
            _data->SetDefaultSkin(_defaultSkin);
        } else if (_data->FindSkin("default")) {
            _data->SetDefaultSkin("default");
        }
    }

    std::shared_ptr<SkeletonData> _data;
    std::optional<Skin> _skin;
    std::optional<Animation> _animation;
    std::string _defaultSkin;
    bool _defaultSkinLine = false;
};

} // namespace

std::shared_ptr<SkeletonData> SkeletonText::Parse(std::string_view text, std::string& error) {
    error.clear();
    if (text.size() > kMaxTextBytes) {
        error = format("the text is {} bytes; at most {} are read", text.size(), kMaxTextBytes);
        return nullptr;
    }
    try {
        return Reader().Read(text);
    } catch (const ParseError& e) {
        error = e.what();
    }
    return nullptr;
}

} // namespace Engine
