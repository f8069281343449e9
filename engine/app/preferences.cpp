/*
 * Keeps int, float and string settings in a sorted map and moves them to and from one file. Load
 * replaces the map, the Set and Delete calls alter it and note that it changed, and Save or
 * SaveIfChanged writes all of it out; until then changes exist only in memory. Preferences
 * forwards to whichever store was bound, so Bind has to come before its writes have an effect.
 */
#include "engine/app/preferences.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

// File layout, all lengths in bytes so that keys and text may hold any byte:
//   FarmyardPrefs 1\n
//   <kind i|f|s> <key length> <value length>\n<key><value>\n     (one per key, sorted)
//   end\n
// Numbers are written in the C locale's shortest exact form; the end line catches a cut-off file.
namespace {

constexpr std::string_view kHeader = "FarmyardPrefs 1\n";
// The header without its version number, so Load can tell another version from a file of some
// other sort.
constexpr std::string_view kHeaderName = "FarmyardPrefs ";
constexpr std::string_view kEnd = "end\n";

template <typename T>
std::string NumberText(T value) {
    // An int needs at most 11 characters and a shortest-form float not many more, so 64 leaves
    // ample room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// The whole text must be the number: "12x", an empty text and a value too large for T all fail.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Steps through the text without copying, so the views it hands out last only as long as the data.
// A failed step leaves the position where it was, and the position never passes the end.
class Reader {
public:
    explicit Reader(std::string_view data) : _data(data) {}

    bool AtEnd() const { return _position == _data.size(); }
    std::size_t Position() const { return _position; }
    bool Skip(std::string_view expected) {
        if (_data.substr(_position, expected.size()) != expected) return false;
        _position += expected.size();
        return true;
    }
    // Text up to (not including) the delimiter, which is consumed.
    bool Until(char delimiter, std::size_t maxLength, std::string_view& text) {
        const std::size_t end = _data.find(delimiter, _position);
        if (end == std::string_view::npos || end - _position > maxLength) return false;
        text = _data.substr(_position, end - _position);
        _position = end + 1;
        return true;
    }
    bool Bytes(std::size_t count, std::string_view& bytes) {
        // Compared with what is left rather than by adding to the position, so a huge length read
        // from the file cannot wrap around.
        if (count > _data.size() - _position) return false;
        bytes = _data.substr(_position, count);
        _position += count;
        return true;
    }

private:
    std::string_view _data;
    std::size_t _position = 0;
};

} // namespace

PreferenceStore::PreferenceStore(std::string path) : _path(std::move(path)) {}

// Null both for a missing key and for one holding another type, so GetInt on a stored string gives
// the default.
template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : std::get_if<T>(&it->second);
}

void PreferenceStore::Load() {
    // Cleared before reading, so every early return below leaves an empty store with no change
    // pending.
    _values.clear();
    _changed = false;
    _held = false;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    switch (WholeFile::Read(_path, MaxFileSize, bytes, reason)) {
    case WholeFile::Status::Read:
        break;
    case WholeFile::Status::Missing:
        return;
    case WholeFile::Status::CannotOpen:
    case WholeFile::Status::ReadFailed:
        // The file may still hold good settings, so Save refuses to replace it until a later Load
        // gets past this point.
        _held = true;
        Debug::LogWarning(format("[PreferenceStore] could not read {}: {}; left it as it is and will not write over it",
                                 _path, reason));
        return;
    // Other failures do not set the hold, and neither does a damaged file below, so a later Save
    // may replace what is there.
    default:
        Debug::LogWarning(format("[PreferenceStore] could not read {}: {}", _path, reason));
        return;
    }
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    // Parsed aside and swapped in only when the whole file is sound.
    std::map<std::string, Value, std::less<>> values;
    Reader reader(contents);
    auto damaged = [&](std::string_view what) {
        Debug::LogWarning(
            format("[PreferenceStore] could not read {}: {} at byte {}", _path, what, reader.Position()));
    };
    if (!reader.Skip(kHeader)) {
        // substr gives a shorter piece when the file is shorter than the name, which then simply
        // fails to match.
        std::string_view start = contents.substr(0, kHeaderName.size());
        Debug::LogWarning(format("[PreferenceStore] could not read {}: {}", _path,
                                 start == kHeaderName ? "unsupported version" : "not a preferences file"));
        return;
    }
    // The largest 64-bit length, 18446744073709551615, has 20 digits.
    constexpr std::size_t kMaxLengthDigits = 20;
    // Looked for only where an entry would begin, so a value containing "end\n" is not taken for
    // the end. If the data runs out first, the entry header fails to parse.
    while (!reader.Skip(kEnd)) {
        std::string_view kind, keyLengthText, valueLengthText, key, value;
        std::size_t keyLength = 0, valueLength = 0;
        // For "i 6 2\nvolume80\n" this reads kind "i" and lengths 6 and 2; the next step then
        // takes "volume" as the key and "80" as the value.
        if (!reader.Until(' ', 1, kind) || kind.size() != 1 || !reader.Until(' ', kMaxLengthDigits, keyLengthText) ||
            !reader.Until('\n', kMaxLengthDigits, valueLengthText) || !ParseNumber(keyLengthText, keyLength) ||
            !ParseNumber(valueLengthText, valueLength)) {
            damaged("bad entry header");
            return;
        }
        // The newline after the value also checks the lengths: if they don't match the text, it is
        // usually not found here.
        if (!reader.Bytes(keyLength, key) || !reader.Bytes(valueLength, value) || !reader.Skip("\n")) {
            damaged("entry cut short");
            return;
        }
        Value parsed;
        if (kind == "i") {
            int number = 0;
            if (!ParseNumber(value, number)) {
                damaged("bad int");
                return;
            }
            parsed = number;
        } else if (kind == "f") {
            float number = 0.0f;
            if (!ParseNumber(value, number)) {
                damaged("bad float");
                return;
            }
            parsed = number;
        } else if (kind == "s") {
            parsed = std::string(value);
        } else {
            damaged("unknown kind");
            return;
        }
        // emplace keeps the first entry and reports the second, and the whole file is refused
        // rather than choosing between them.
        if (!values.emplace(std::string(key), std::move(parsed)).second) {
            damaged("repeated key");
            return;
        }
    }
    if (!reader.AtEnd()) {
        damaged("data after the end");
        return;
    }
    _values = std::move(values);
}

// Builds the whole file in memory and writes it in one call, whether or not anything changed. A
// failure leaves the change mark set.
bool PreferenceStore::Save() {
    if (_held) {
        Debug::LogWarning(format("[PreferenceStore] did not save {}: the file there could not be read and is left as it was",
                                 _path));
        return false;
    }
    std::string data(kHeader);
    for (const auto& [key, value] : _values) {
        std::string text;
        char kind = 's';
        if (const int* number = std::get_if<int>(&value)) {
            kind = 'i';
            text = NumberText(*number);
        } else if (const float* real = std::get_if<float>(&value)) {
            kind = 'f';
            text = NumberText(*real);
        } else {
            text = std::get<std::string>(value);
        }
        // Sizes come from the finished text, since Load relies on them alone to separate key from
        // value.
        data += format("{} {} {}\n", kind, key.size(), text.size());
        data += key;
        data += text;
        data += '\n';
    }
    data += kEnd;
    // Load reads with the same limit, so a larger file would be written but never accepted again.
    if (data.size() > MaxFileSize) {
        Debug::LogWarning(format("[PreferenceStore] did not save {}: {} bytes could not be read back (at most {})",
                                 _path, data.size(), MaxFileSize));
        return false;
    }

    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    if (!AtomicFile::Write(_path, std::span<const std::uint8_t>(bytes, data.size()), error)) {
        Debug::LogWarning(format("[PreferenceStore] could not save {}: {}", _path, error));
        return false;
    }
    _changed = false;
    return true;
}

bool PreferenceStore::SaveIfChanged() {
    if (!_changed) return true;
    const bool saved = Save();
    // Cleared even when the save failed, so repeated calls don't retry until something changes
    // again; a direct Save still tries.
    _changed = false;
    return saved;
}

template <typename T>
void PreferenceStore::Set(std::string_view key, T value) {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else {
        // Only the same type with an equal value counts as unchanged. Storing int 1 over float 1
        // replaces the entry and marks a change.
        if (const T* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    }
    _changed = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    // Removing a key that isn't there is no change, so it causes no write in SaveIfChanged.
    if (it == _values.end()) return;
    _values.erase(it);
    _changed = true;
}

void PreferenceStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _changed = true;
}

// Only the pointer is kept, so the store must stay alive while bound; null unbinds it.
void Preferences::Bind(PreferenceStore* store) { _store = store; }

// Writes, deletes and Save come through here so that a missing store is logged by operation name.
// Reads skip it and quietly give the default.
PreferenceStore* Preferences::Writable(std::string_view operation) {
    if (!_store) Debug::LogWarning(format("[Preferences] no store bound; {} ignored", operation));
    return _store;
}

void Preferences::SetInt(std::string_view key, int value) {
    if (PreferenceStore* store = Writable("SetInt")) store->SetInt(key, value);
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    return _store ? _store->GetInt(key, defaultValue) : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (PreferenceStore* store = Writable("SetFloat")) store->SetFloat(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return _store ? _store->GetFloat(key, defaultValue) : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (PreferenceStore* store = Writable("SetString")) store->SetString(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return _store ? _store->GetString(key, defaultValue) : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) { return _store && _store->HasKey(key); }

void Preferences::DeleteKey(std::string_view key) {
    if (PreferenceStore* store = Writable("DeleteKey")) store->DeleteKey(key);
}

void Preferences::DeleteAll() {
    if (PreferenceStore* store = Writable("DeleteAll")) store->DeleteAll();
}

bool Preferences::Save() {
    PreferenceStore* store = Writable("Save");
    // False both when no store is bound and when the store could not save.
    return store && store->Save();
}

} // namespace Engine
