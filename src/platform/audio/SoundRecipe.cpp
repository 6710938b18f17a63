#include "platform/audio/SoundRecipe.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

FW_REGISTER_ASSET(fw::SoundRecipe)

namespace fw {
namespace {

// Reports `value` outside [low, high] at field `name` of the reader's current place.
void CheckRange(FieldReader& reader, std::string_view name, float value, float low, float high) {
    if (value >= low && value <= high) return;
    FieldReader::Scope at(reader, name);
    reader.Report(fmt::format("expected a number from {} to {}, got {}", low, high, value));
}

void CheckFrequency(FieldReader& reader, std::string_view name, float value, bool zeroAllowed) {
    if (zeroAllowed && value == 0.0f) return;
    if (value >= SoundRecipe::MinFrequency && value <= SoundRecipe::MaxFrequency) return;
    FieldReader::Scope at(reader, name);
    reader.Report(fmt::format("expected a frequency from {} to {} Hz{}, got {}", SoundRecipe::MinFrequency,
                              SoundRecipe::MaxFrequency, zeroAllowed ? " (or 0 for none)" : "", value));
}

// The first word of a pattern that is neither a whole number of semitones (-48 to 48) nor ".".
std::string BadPatternWord(const std::string& pattern, size_t& words) {
    std::istringstream in(pattern);
    std::string word;
    words = 0;
    while (in >> word) {
        ++words;
        if (word == ".") continue;
        int32_t semitones = 0;
        const char* end = word.data() + word.size();
        const char* first = word.data() + (word[0] == '+' ? 1 : 0);
        auto [at, error] = std::from_chars(first, end, semitones);
        if (error != std::errc() || at != end || semitones < -48 || semitones > 48) return word;
    }
    return "";
}

}  // namespace

std::vector<PatternNote> SoundRecipe::Notes(const SoundLayer& layer) {
    if (layer.pattern.find_first_not_of(" \t\n") == std::string::npos) return {PatternNote{}};
    size_t words = 0;
    if (!BadPatternWord(layer.pattern, words).empty() || words > MaxPatternNotes) return {};
    std::vector<PatternNote> notes;
    std::istringstream in(layer.pattern);
    std::string word;
    while (in >> word) {
        PatternNote note;
        if (word == ".") note.rest = true;
        else std::from_chars(word.data() + (word[0] == '+' ? 1 : 0), word.data() + word.size(), note.semitones);
        notes.push_back(note);
    }
    return notes;
}

float SoundRecipe::Duration() const {
    if (loop) return length;
    float end = 0.0f;
    for (const SoundLayer& layer : layers) {
        const size_t notes = std::max<size_t>(Notes(layer).size(), 1);
        const float last = layer.start + float(notes - 1) * layer.step + layer.NoteLength();
        end = std::max(end, last);
    }
    return std::min(end, MaxLength);
}

float SoundRecipe::NoteSeconds() const {
    const float duration = Duration();
    float total = 0.0f;
    for (const SoundLayer& layer : layers) {
        size_t sounding = 0;
        for (const PatternNote& note : Notes(layer)) sounding += note.rest ? 0 : 1;
        total += float(sounding) * std::min(layer.NoteLength(), duration);
    }
    return total;
}

void SoundRecipe::Check(const SoundRecipe& recipe, FieldReader& reader) {
    CheckRange(reader, "volume", recipe.volume, 0.0f, 1.0f);
    if (recipe.maxVoices < 1 || recipe.maxVoices > 32) {
        FieldReader::Scope at(reader, "maxVoices");
        reader.Report(fmt::format("expected from 1 to 32 plays at once, got {}", recipe.maxVoices));
    }
    CheckRange(reader, "minInterval", recipe.minInterval, 0.0f, 10.0f);
    {
        FieldReader::Scope at(reader, "succession");
        CheckRange(reader, "window", recipe.succession.window, 0.0f, 10.0f);
        CheckRange(reader, "semitones", recipe.succession.semitones, -12.0f, 12.0f);
        if (recipe.succession.steps < 0 || recipe.succession.steps > 48) {
            FieldReader::Scope step(reader, "steps");
            reader.Report(fmt::format("expected from 0 to 48 steps, got {}", recipe.succession.steps));
        }
    }
    if (recipe.loop) {
        if (!(recipe.length > 0.0f && recipe.length <= MaxLength)) {
            FieldReader::Scope at(reader, "length");
            reader.Report(fmt::format("a looping sound needs a length from more than 0 to {} seconds, got {}",
                                      MaxLength, recipe.length));
        }
    } else if (recipe.length != 0.0f) {
        FieldReader::Scope at(reader, "length");
        reader.Report("only a looping sound has a length; a one-shot lasts as long as its layers");
    }
    FieldReader::Scope layersAt(reader, "layers");
    if (recipe.layers.empty()) reader.Report("a sound needs at least one layer");
    if (recipe.layers.size() > MaxLayers)
        reader.Report(fmt::format("at most {} layers, got {}", MaxLayers, recipe.layers.size()));
    if (const float seconds = recipe.NoteSeconds(); seconds > MaxNoteSeconds)
        reader.Report(fmt::format("the notes add up to {:.0f} seconds of sound; at most {:.0f}", seconds, MaxNoteSeconds));
    for (size_t i = 0; i < recipe.layers.size() && i < MaxLayers; ++i) {
        const SoundLayer& layer = recipe.layers[i];
        FieldReader::Scope at(reader, i);
        CheckFrequency(reader, "frequency", layer.frequency, layer.wave == SoundWave::Noise);
        CheckFrequency(reader, "endFrequency", layer.endFrequency, true);
        CheckRange(reader, "start", layer.start, 0.0f, MaxLength);
        CheckRange(reader, "attack", layer.attack, 0.0f, MaxLength);
        CheckRange(reader, "decay", layer.decay, 0.0f, MaxLength);
        CheckRange(reader, "sustain", layer.sustain, 0.0f, 1.0f);
        CheckRange(reader, "hold", layer.hold, 0.0f, MaxLength);
        CheckRange(reader, "release", layer.release, 0.0f, MaxLength);
        CheckRange(reader, "volume", layer.volume, 0.0f, 1.0f);
        CheckFrequency(reader, "lowpass", layer.lowpass, true);
        CheckFrequency(reader, "highpass", layer.highpass, true);
        CheckRange(reader, "step", layer.step, 0.01f, MaxLength);
        if (layer.NoteLength() <= 0.0f) {
            FieldReader::Scope decay(reader, "decay");
            reader.Report("a note of no length is never heard: give it an attack, decay, hold or release");
        }
        size_t words = 0;
        if (const std::string bad = BadPatternWord(layer.pattern, words); !bad.empty()) {
            FieldReader::Scope pattern(reader, "pattern");
            reader.Report(fmt::format("'{}' is neither a step in semitones from -48 to 48 nor '.' for a rest", bad));
        } else if (words > MaxPatternNotes) {
            FieldReader::Scope pattern(reader, "pattern");
            reader.Report(fmt::format("at most {} steps, got {}", MaxPatternNotes, words));
        }
    }
}

}  // namespace fw
