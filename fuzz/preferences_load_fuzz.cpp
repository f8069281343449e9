// Loads arbitrary bytes as the preferences file. A damaged file must leave the store empty; a
// file that loads is normalised by one save, and loading and saving that again gives the same
// bytes.
#include "fuzz/fuzz_entry.h"

#include "engine/app/preferences.h"
#include "engine/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Farmyard::Fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of its own for the files, in memory where the system has one: each input is
// written, saved and flushed.
class PreferencesScratch {
public:
    PreferencesScratch() {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        _folder = base / ("farmyard-preferences-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(_folder, error);
        _path = (_folder / "preferences.dat").string();
    }
    ~PreferencesScratch() {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    const std::string& Path() const { return _path; }

private:
    fs::path _folder;
    std::string _path;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SavedContents(Engine::PreferenceStore& store, const std::string& path) {
    if (!store.Save()) std::abort();
    return Contents(path);
}

} // namespace

int PreferencesLoad(const std::uint8_t* data, std::size_t size) {
    static const PreferencesScratch scratch;
    const std::string& path = scratch.Path();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Engine::LogCapture log;
    Engine::PreferenceStore store(path);
    store.SetInt("before load", 1);
    store.Load();
    const bool damaged = log.CountLevel(Engine::LogLevel::Warning) > 0;
    const std::string normalised = SavedContents(store, path);
    if (damaged && normalised != "FarmyardPrefs 1\nend\n") std::abort();

    Engine::PreferenceStore reloaded(path);
    reloaded.Load();
    if (log.CountLevel(Engine::LogLevel::Warning) > (damaged ? 1 : 0)) std::abort();
    if (SavedContents(reloaded, path) != normalised) std::abort();
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::PreferencesLoad)
