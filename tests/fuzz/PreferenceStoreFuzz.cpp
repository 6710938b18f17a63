// Preference files: arbitrary bytes as the store's file on disk, then what the game does with a store
// (read, write, delete). A damaged file must be set aside and play go on; nothing may crash.

#include "FuzzSupport.h"
#include "platform/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::fuzz::SilenceLog();
    fw::fuzz::EmptyScratchDir();
    const std::filesystem::path file = fw::fuzz::ScratchDir() / "prefs.sqlite";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) return 0;
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    fw::PreferenceStore store(file);
    // Keys of every type, and a key read as the wrong type.
    for (const char* key : {"money", "level", "volume", "name", ""}) {
        (void)store.HasKey(key);
        (void)store.GetInt(key, -1);
        (void)store.GetFloat(key, -1.0f);
        (void)store.GetString(key, "none");
    }
    store.SetInt("level", 3);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", fw::fuzz::Text(data, size < 64 ? size : 64));
    store.DeleteKey("money");
    (void)store.GetInt("level");
    return 0;
}
