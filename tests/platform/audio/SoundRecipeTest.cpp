#include <gtest/gtest.h>

#include <string>

#include "platform/assets/AssetValidation.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/files/Paths.h"

namespace {

// A recipe file's text with `fields` as its fields.
std::string RecipeText(const std::string& fields) {
    return R"({"kind": "data", "type": "SoundRecipe", "fields": {)" + fields + "}}";
}

fw::AssetProblems RecipeProblems(const std::string& fields) {
    return fw::ValidateAssetText(RecipeText(fields), "sounds/test.json", fw::Paths::AssetsDir());
}

fw::SoundLayer Tone(float frequency, float decay) {
    fw::SoundLayer layer;
    layer.wave = fw::SoundWave::Square;
    layer.frequency = frequency;
    layer.attack = 0.0f;
    layer.decay = decay;
    layer.volume = 1.0f;
    return layer;
}

}  // namespace

TEST(SoundRecipe, EachMistakeIsReportedAtItsField) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    const Case cases[] = {
        {R"("layers": [])", "sounds/test.json:/fields/layers: a sound needs at least one layer"},
        {R"("layers": [{"frequency": 5}])",
         "sounds/test.json:/fields/layers/0/frequency: expected a frequency from 10 to 20000 Hz, got 5"},
        {R"("layers": [{"pattern": "0 4 x"}])",
         "sounds/test.json:/fields/layers/0/pattern: 'x' is neither a step in semitones from -48 to 48 nor '.' for a rest"},
        {R"("layers": [{"sustain": 2}])", "sounds/test.json:/fields/layers/0/sustain: expected a number from 0 to 1, got 2"},
        {R"("layers": [{"attack": 0, "decay": 0}])",
         "sounds/test.json:/fields/layers/0/decay: a note of no length is never heard"},
        {R"("loop": true, "layers": [{}])",
         "sounds/test.json:/fields/length: a looping sound needs a length from more than 0 to 30 seconds, got 0"},
        {R"("length": 2, "layers": [{}])", "sounds/test.json:/fields/length: only a looping sound has a length"},
        {R"("maxVoices": 0, "layers": [{}])", "sounds/test.json:/fields/maxVoices: expected from 1 to 32 plays at once"},
        {R"("layers": [{"wave": "Organ"}])", "sounds/test.json:/fields/layers/0/wave: "},
        {R"("loop": true, "length": 30, "layers": [{"hold": 30, "pattern": "0 0 0 0 0 0 0 0 0 0"}])",
         "sounds/test.json:/fields/layers: the notes add up to 300 seconds of sound; at most 240"},
    };
    for (const Case& c : cases) {
        const fw::AssetProblems problems = RecipeProblems(c.fields);
        ASSERT_EQ(problems.size(), 1u) << c.fields << "\n" << fw::JoinProblems(problems);
        EXPECT_EQ(problems[0].ToString().rfind(c.problem, 0), 0u) << problems[0].ToString();
    }
    EXPECT_TRUE(RecipeProblems(R"("layers": [{"pattern": "0 . -12 +7"}])").empty());
}

TEST(SoundRecipe, RendersTheSameSamplesEveryTimeForAsLongAsItsLayersLast) {
    fw::SoundRecipe recipe;
    recipe.layers = {Tone(440.0f, 0.1f), Tone(220.0f, 0.2f)};
    recipe.layers[1].start = 0.05f;
    recipe.layers.push_back(Tone(0.0f, 0.05f));
    recipe.layers.back().wave = fw::SoundWave::Noise;
    const fw::SoundBuffer first = fw::RenderSound(recipe);
    EXPECT_EQ(first.samples.size(), size_t(0.25 * fw::AudioSampleRate));
    EXPECT_EQ(first.samples, fw::RenderSound(recipe).samples);
    EXPECT_NE(first.samples[100], 0.0f);
    EXPECT_NEAR(first.samples.back(), 0.0f, 1e-3f);  // every envelope has ended
}

TEST(SoundRecipe, APatternPlaysOneNotePerStepAndALoopCarriesItsTailToItsStart) {
    fw::SoundRecipe recipe;
    recipe.loop = true;
    recipe.length = 1.0f;
    recipe.layers = {Tone(440.0f, 0.3f)};
    recipe.layers[0].pattern = ". . . 12";
    const fw::SoundBuffer loop = fw::RenderSound(recipe);
    ASSERT_EQ(loop.samples.size(), size_t(fw::AudioSampleRate));
    // The one note starts at 0.75 s and lasts 0.3 s: its last 0.05 s sound at the loop's start.
    EXPECT_NE(loop.samples[size_t(0.01 * fw::AudioSampleRate)], 0.0f);
    EXPECT_EQ(loop.samples[size_t(0.5 * fw::AudioSampleRate)], 0.0f);
    EXPECT_NE(loop.samples[size_t(0.8 * fw::AudioSampleRate)], 0.0f);
}
