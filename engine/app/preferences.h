#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// Small persistent values (int, float, text) under string keys, kept in one file.
// A key holds one kind at a time; reading it as another kind gives the default.
class PreferenceStore {
public:
    // Far above any real preferences: a larger file is refused unread, and never written.
    static constexpr std::size_t MaxFileSize = std::size_t{16} << 20;

    explicit PreferenceStore(std::string path);

    // Replaces the contents with the file's. A missing file is an empty store; a damaged one
    // is logged and also leaves the store empty. A file that is there but cannot be opened or
    // read is logged too, and held: this store never writes over it.
    void Load();
    // Writes the whole store atomically: either the new file is complete on disk or the old one stays.
    bool Save();
    // Whether a value was set, changed or deleted since the last load or save.
    bool Changed() const { return _changed; }
    // Saves when changed; a failed save is logged and not retried until the next change.
    bool SaveIfChanged();

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T>
    const T* Find(std::string_view key) const;

    template <typename T>
    void Set(std::string_view key, T value);

    std::string _path;
    bool _changed = false;
    bool _held = false;
    // Sorted so that the same contents always give the same file.
    std::map<std::string, Value, std::less<>> _values;
};

// Game-facing access to the store the runtime binds for the data folder.
// With nothing bound, reads give defaults and writes are dropped with a warning.
class Preferences {
public:
    // The store must outlive the binding; bind nullptr before destroying it.
    static void Bind(PreferenceStore* store);

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

private:
    static PreferenceStore* Writable(std::string_view operation);

    static inline PreferenceStore* _store = nullptr;
};

} // namespace Engine
