/*
 * Checks that the asset code refuses bad input with an exact message and leaves no trace behind.
 * The table of cases runs through one parameterised test, which loads a text into a scene of its
 * own and expects a single problem. The Refusals tests cover what does not fit a table row:
 * template loops, size and depth limits, links, pipes, and a failed load while another scene is
 * active. Expected texts are compared literally, so rewording a message, or changing the fields of
 * the example types, means changing the expectations here too. Tests that need files on disk build
 * a temporary folder and remove it as their last step.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <utility>

#include "AssetFixture.h"
#include "ExampleTypes.h"
#include "platform/assets/AssetValidation.h"
#include "platform/assets/SceneFile.h"
#include "platform/log/Log.h"

namespace {

struct BrokenCase {
    // Doubles as the test's name once punctuation and spaces become underscores, so it must stay
    // distinct from the other rows after that replacement.
    const char* what;
    std::string text;      // a scene file, scenes/case.json
    std::string expected;  // the one problem, as printed
};

// One object "a" with one component, as a scene file.
std::string WithComponent(const std::string& type, const std::string& fields) {
    // The type is put between quotes, but the fields go in as they are and must already be JSON.
    // Type Nope with fields {} gives {"objects": [{"id": "a", "components": [{"type": "Nope",
    // "fields": {}}]}]}.
    return R"({"objects": [{"id": "a", "components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]}]}";
}
// ExampleProbe itself has no required field, so a text that sets one field wrongly yields that one
// problem and no complaint about the fields left out.
std::string Probe(const std::string& fields) { return WithComponent("ExampleProbe", fields); }

// The start of the expected text for a field problem: the file, a colon, then a JSON pointer. Both
// zeros hold because WithComponent writes one object with one component; a second one would have
// index 1.
const std::string F = "scenes/case.json:/objects/0/components/0/fields";

// A row may hold one mistake only, since the test demands exactly one problem. Several rows also
// lean on the example folder: data/level1.json has to remain an ExampleLevelData, and
// templates/ore.json has to keep an ExampleItem and have no object "barrel".
std::vector<BrokenCase> Cases() {
    // Positions count from 1. In the first row the second line is two spaces and then {"id": "a",}
    // so the brace opens at column 3, the comma is column 13 and the stray closing brace is column
    // 14. The integer row uses 3000000000 because it lies above 2147483647, the largest 32-bit
    // signed value, while still being a whole number.
    return {
        {"malformed JSON", "{\"objects\": [\n  {\"id\": \"a\",}\n]}",
         "scenes/case.json: malformed JSON at line 2, column 14: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"not an object at the top", "[]", "scenes/case.json: expected a JSON object at the top level, got an array"},
        {"another kind of file", R"({"kind": "template"})", "scenes/case.json:/kind: this is a \"template\" file, where a scene file was expected"},
        {"unknown top-level key", R"({"objcts": []})", "scenes/case.json:/objcts: unknown key"},
        {"unknown object key", R"({"objects": [{"nmae": "x"}]})", "scenes/case.json:/objects/0/nmae: unknown key"},
        {"unknown layer", R"({"objects": [{"layer": "Nope"}]})", "scenes/case.json:/objects/0/layer: no layer named 'Nope'"},
        {"duplicate ids", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
         "scenes/case.json:/objects/1/id: duplicate object id 'a' (first given at /objects/0/id)"},
        {"unknown component type", WithComponent("Nope", "{}"), "scenes/case.json:/objects/0/components/0/type: unknown component type 'Nope'"},
        {"the transform as a component", WithComponent("Transform", "{}"),
         "scenes/case.json:/objects/0/components/0/type: the transform is given by the object's \"transform\" key"},
        {"unknown field", Probe(R"({"cuont": 1})"),
         F + "/cuont: ExampleProbe has no such field (fields: count, rate, metal, direction, target, item, data, icon, numbers, requirements)"},
        {"a string for an integer", Probe(R"({"count": "three"})"), F + "/count: expected an integer, got a string"},
        {"a fraction for an integer", Probe(R"({"count": 2.5})"), F + "/count: expected an integer, got 2.5"},
        {"an integer too large", Probe(R"({"count": 3000000000})"), F + "/count: 3000000000 does not fit a 32-bit integer"},
        {"a vector of the wrong length", Probe(R"({"direction": [1, 2]})"), F + "/direction: expected an array of 3 numbers, got 2 entries"},
        {"a vector entry of the wrong type", Probe(R"({"direction": [1, true, 2]})"), F + "/direction/1: expected a number, got true"},
        {"an unknown enum name", Probe(R"({"metal": "Gold"})"), F + "/metal: 'Gold' is not a Metal (one of: Bronze, Silver, Platinum)"},
        {"an enum value not declared", Probe(R"({"metal": 7})"), F + "/metal: 7 is not a value of Metal (one of: Bronze, Silver, Platinum)"},
        {"a reference in the wrong form", Probe(R"({"target": "a"})"),
         F + "/target: expected a reference ({\"object\": id}, {\"template\": path} or {\"asset\": path}) or null, got a string"},
        {"a reference to no object", Probe(R"({"target": {"object": "nowhere"}})"), F + "/target/object: no object with id 'nowhere' in this file"},
        {"a reference to a missing component", Probe(R"({"item": {"object": "a"}})"), F + "/item: object 'a' has no ExampleItem"},
        {"a reference to a component of another type", Probe(R"({"item": {"object": "a", "component": "ExampleProbe"}})"),
         F + "/item/component: a ExampleProbe is not a ExampleItem"},
        {"a data asset of another type", Probe(R"({"data": {"asset": "data/level1.json"}})"),
         F + "/data/asset: 'data/level1.json' is a ExampleLevelData, not a ExampleOreData"},
        {"a data asset that does not exist", Probe(R"({"data": {"asset": "data/none.json"}})"), F + "/data/asset: 'data/none.json': no such file"},
        {"a template where a data asset goes", Probe(R"({"data": {"template": "templates/ore.json"}})"),
         F + "/data/template: a ExampleOreData field takes {\"asset\": path}, not a template"},
        {"a path out of the folder", Probe(R"({"data": {"asset": "../../CMakeLists.txt"}})"),
         F + "/data/asset: '../../CMakeLists.txt': the path leaves the asset folder"},
        {"an absolute path", Probe(R"({"icon": "/etc/passwd"})"),
         F + "/icon: '/etc/passwd': absolute paths are not allowed; give a path inside the asset folder"},
        {"a sprite that does not exist", Probe(R"({"icon": "sprites/none.png"})"), F + "/icon: 'sprites/none.png': no such file"},
        {"a required reference left empty", WithComponent("ExampleSpawner", "{}"), F + "/prefab: required, but not set"},
        {"a required reference inside a record of a list", Probe(R"({"requirements": [{"amount": 2}]})"),
         F + "/requirements/0/sprite: required, but not set"},
        {"a list that is not a list", Probe(R"({"numbers": 5})"), F + "/numbers: expected a list, got an integer"},
        {"a placed template that does not exist", R"({"objects": [{"template": "templates/none.json"}]})",
         "scenes/case.json:/objects/0/template: 'templates/none.json': no such file"},
        {"a data file placed as a template", R"({"objects": [{"template": "data/bronze.json"}]})",
         "data/bronze.json:/kind: this is a \"data\" file, where a template file was expected"},
        {"an override of an object the template lacks", R"({"objects": [{"template": "templates/ore.json",
            "overrides": [{"object": "barrel", "component": "MeshRenderer", "fields": {}}]}]})",
         "scenes/case.json:/objects/0/overrides/0/object: the template has no object with id \"barrel\""},
        {"an override of an unknown field", R"({"objects": [{"template": "templates/ore.json",
            "overrides": [{"component": "ExampleItem", "fields": {"dta": null}}]}]})",
         "scenes/case.json:/objects/0/overrides/0/fields/dta: ExampleItem has no such field (fields: data, model)"},
        {"an override that empties a required reference", R"({"objects": [{"template": "templates/turret.json",
            "overrides": [{"component": "ExampleSpawner", "fields": {"prefab": null}}]}]})",
         "scenes/case.json:/objects/0/overrides/0/fields/prefab: required, but not set"},
        {"overrides without a template", R"({"objects": [{"overrides": []}]})",
         "scenes/case.json:/objects/0/overrides: \"overrides\" apply to a placed template only"},
        {"a bound call to a handler its target lacks",
         WithComponent("Button", R"({"onClick": {"calls": [{"target": {"object": "a", "component": "Button"}, "method": "Press"}]}})"),
         F + "/onClick/calls/0/method: Button has no handler 'Press' (it has none)"},
    };
}

// WithParamInterface is added by itself because AssetFixture already brings the test base class;
// TestWithParam would bring a second one.
class BrokenFile : public AssetFixture, public ::testing::WithParamInterface<BrokenCase> {};

}  // namespace

// The load goes into a separate local scene, so the check for leftover roots is not disturbed by
// the scene the fixture has loaded.
TEST_P(BrokenFile, GivesItsOneProblemWithFilePointerAndReason) {
    fw::Scene scene("case");
    const fw::AssetProblems problems = fw::LoadSceneText(GetParam().text, "scenes/case.json", scene);
    // This has to be an ASSERT: with an empty list the next line would read past the end. On
    // failure it prints the whole list, which shows which extra problem a row caused.
    ASSERT_EQ(problems.size(), 1u) << fw::JoinProblems(problems);
    EXPECT_EQ(problems[0].ToString(), GetParam().expected);
    EXPECT_TRUE(scene.roots().empty()) << "nothing of a broken file reaches the scene";
    EXPECT_EQ(fw::AssetDatabase::CachedCount(), 0u) << "nor the asset database";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and rejects
// duplicates. "malformed JSON" becomes malformed_JSON.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenFile, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    // The cast matters because isalnum is undefined for a negative char, which a byte above 127
    // can be.
    for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

namespace {

using Refusals = AssetFixture;

// The process id keeps test programs that run side by side out of each other's folders, and the
// name separates two folders within one test. Removing first clears leftovers from an earlier
// process with the same id; it does nothing when the folder is absent.
std::filesystem::path TempDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("fw_assets_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Creates the parent folders, then replaces the file's content. The stream is a temporary that
// closes at the end of its statement, so a caller can resize or read the file straight afterwards.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST_F(Refusals, ATemplateThatIncludesItselfThroughAnother) {
    std::string error;
    // The scene is given by bare name; the folder and the .json ending are added by the load.
    EXPECT_FALSE(fw::SceneManager::LoadSceneNow("broken_loop", &error));
    // The problem is placed in loop_b.json, the file whose reference closes the circle, not in the
    // scene that started it. The chain begins and ends with the repeated template.
    EXPECT_EQ(error, "templates/loop_b.json:/root/children/0/template: the template includes itself: "
                     "templates/loop_a.json -> templates/loop_b.json -> templates/loop_a.json");

    // Directly: the file's text here stands in for loop_a.json.
    const fw::AssetProblems direct = fw::ValidateAssetText(R"({"kind": "template", "root": {"template": "templates/loop_a.json"}})",
                                                           "templates/loop_a.json", ExamplesDir());
    ASSERT_EQ(direct.size(), 1u);
    // The name passed with the text counts as the first link of the chain, so a reference to that
    // same name closes the loop after a single step.
    EXPECT_EQ(direct[0].ToString(), "templates/loop_a.json:/root/template: the template includes itself: "
                                    "templates/loop_a.json -> templates/loop_a.json");
}

TEST_F(Refusals, NestingDeeperThanSixtyFourLevelsBeforeParsing) {
    // Deep enough to overflow a recursive parser's stack if it ever reached one.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const fw::AssetProblems problems = fw::ValidateAssetText(deep, "scenes/deep.json", ExamplesDir());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "scenes/deep.json: nested deeper than 64 levels at line 1, column 65");

    // The boundary from the other side: 63 arrays and the object inside them make exactly 64
    // levels.
    const std::string sixtyFour = std::string(63, '[') + "{}" + std::string(63, ']');
    ASSERT_EQ(fw::ValidateAssetText(sixtyFour, "scenes/ok.json", ExamplesDir()).size(), 1u);
    // The outermost value is an array, so the refusal must be the one about the top level. Finding
    // that text shows the depth check let the file through to the next step.
    EXPECT_NE(fw::ValidateAssetText(sixtyFour, "scenes/ok.json", ExamplesDir())[0].message.find("top level"), std::string::npos)
        << "64 levels parse; the file is refused for its content only";
}

TEST_F(Refusals, AFileLargerThanSixteenMebibytes) {
    const auto root = TempDir("large");
    const auto file = root / "scenes" / "huge.json";
    Write(file, "{}");
    // Growing the file avoids writing 16 MiB by hand: 16 * 1024 * 1024 is 16777216, the largest
    // size allowed, and one more byte crosses it. The padding is zero bytes and not JSON, so a
    // size check made after parsing would give a different message.
    std::filesystem::resize_file(file, 16 * 1024 * 1024 + 1);
    const fw::AssetProblems problems = fw::ValidateAssetFile(file);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), "scenes/huge.json: the file is 16777217 bytes, more than the 16777216 allowed");
    std::filesystem::remove_all(root);
}

TEST_F(Refusals, AListOfMoreThanAHundredThousandEntries) {
    // The first entry is written without a comma so that the loop can put one before each of its
    // own. One entry plus 100000 makes 100001, the smallest count that is refused.
    std::string numbers = "[0";
    for (int i = 0; i < 100000; ++i) numbers += ",1";
    numbers += "]";
    fw::Scene scene("case");
    const fw::AssetProblems problems = fw::LoadSceneText(Probe(R"({"numbers": )" + numbers + "}"), "scenes/case.json", scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(), F + "/numbers: a list of 100001 entries is more than the 100000 allowed");
}

TEST_F(Refusals, ASymbolicLinkThatLeadsOutOfTheFolder) {
    const auto root = TempDir("link");
    const auto outside = TempDir("outside");
    Write(outside / "secret.json", R"({"kind": "data", "type": "ExampleOreData"})");
    // Creating a link does not create its parent folder, so data has to exist first.
    std::filesystem::create_directories(root / "data");
    // Two ways out are set up: a link that is itself the file, and a linked folder with an
    // ordinary file beneath it. Checking only the last part of a path would miss the second.
    // Neither path contains "..", so the text alone does not give it away.
    std::filesystem::create_symlink(outside / "secret.json", root / "data" / "link.json");
    std::filesystem::create_directory_symlink(outside, root / "data" / "dir");
    // An empty file is enough, since the check at the end of this test expects no problem from it.
    Write(root / "sprites" / "a.png", "");

    for (const char* path : {"data/link.json", "data/dir/secret.json"}) {
        const fw::AssetProblems problems = fw::ValidateAssetText(Probe(R"({"data": {"asset": ")" + std::string(path) + "\"}}"),
                                                                 "scenes/case.json", root);
        ASSERT_EQ(problems.size(), 1u) << path;
        EXPECT_EQ(problems[0].ToString(), F + "/data/asset: '" + path + "': the path leaves the asset folder");
    }
    // Guards against a check that refuses whatever lies under this root, which would also satisfy
    // the loop above.
    EXPECT_TRUE(fw::ValidateAssetText(Probe(R"({"icon": "sprites/a.png"})"), "scenes/case.json", root).empty())
        << "a path that stays inside is fine";
    // remove_all deletes a symbolic link without following it, so the outside folder needs its own
    // removal.
    std::filesystem::remove_all(root);
    std::filesystem::remove_all(outside);
}

TEST_F(Refusals, AFailedSceneLoadLeavesThePlayingSceneAndLogsEachProblemOnce) {
    // A marker object: the name alone could not tell the old scene from a new one with the same
    // name.
    scene().CreateObject("survivor");
    // Must exist before the load, or the messages would be written before capturing starts.
    fw::LogCapture log;
    std::string error;
    EXPECT_FALSE(fw::SceneManager::LoadSceneNow("broken_refs", &error));

    ASSERT_NE(fw::SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(fw::SceneManager::ActiveScene()->name(), "test");
    EXPECT_NE(fw::SceneManager::ActiveScene()->Find("survivor"), nullptr);
    EXPECT_EQ(fw::AssetDatabase::CachedCount(), 0u) << "the assets that did load went with the failed scene";

    // Three problems from two objects, so loading has to go on after the first one. The search
    // below accepts them in whatever order they come.
    const std::vector<std::string> expected = {
        "scenes/broken_refs.json:/objects/0/components/0/fields/prefab/template: 'templates/missing.json': no such file",
        "scenes/broken_refs.json:/objects/0/components/0/fields/socket/object: no object with id 'nowhere' in this file",
        "scenes/broken_refs.json:/objects/1/id: duplicate object id 'spawner' (first given at /objects/0/id)",
    };
    // The problems share one log entry, which is why the loop looks for each line within the first
    // entry's text.
    ASSERT_EQ(log.lines().size(), 1u);
    for (const std::string& line : expected) {
        EXPECT_NE(error.find(line), std::string::npos) << line << "\nin:\n" << error;
        const std::string& logged = log.lines()[0].text;
        // The first and last positions differ if a line occurs twice.
        EXPECT_EQ(logged.find(line), logged.rfind(line)) << "logged once: " << line;
    }
    // Two line breaks separate three lines, so there is no fourth problem and no break after the
    // last.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
}

TEST_F(Refusals, ValidatingAFileReportsLineAndColumnOrNothing) {
    const fw::AssetProblems broken = fw::ValidateAssetFile(ExamplesDir() / "scenes" / "broken_json.json");
    ASSERT_EQ(broken.size(), 1u) << fw::JoinProblems(broken);
    // rfind with position 0 can match only at the start, so this is a prefix test. The parser's
    // own wording after the position is left open.
    EXPECT_EQ(broken[0].ToString().rfind("scenes/broken_json.json: malformed JSON at line 4, column 18:", 0), 0u) << broken[0].ToString();

    // JoinProblems gives an empty string for an empty list; comparing strings makes a failure
    // print the problems themselves.
    for (const char* file : {"scenes/sandbox.json", "templates/turret.json", "data/level1.json"})
        EXPECT_EQ(fw::JoinProblems(fw::ValidateAssetFile(ExamplesDir() / file)), "") << file;
    EXPECT_EQ(fw::AssetDatabase::CachedCount(), 0u) << "validation keeps nothing";
}

// A folder, a pipe or a device where a file was expected is named for what it is; a pipe is not opened
// (which would wait for a writer).
TEST_F(Refusals, WhatStandsWhereAFileShouldBeIsNamed) {
    // Both entries have the .json name a scene would have, so only the kind of file can give them
    // away.
    const auto root = TempDir("not_files");
    std::filesystem::create_directories(root / "scenes" / "folder.json");
    ASSERT_EQ(mkfifo((root / "scenes" / "pipe.json").c_str(), 0600), 0);
    for (const auto& [name, what] : {std::pair{"folder", "a folder, not a file"}, std::pair{"pipe", "a pipe, not a file"}}) {
        const std::string file = std::string("scenes/") + name + ".json";
        EXPECT_EQ(fw::JoinProblems(fw::ValidateAssetFile(root / file)), file + ": " + what);
        // Loading by name looks under the current root, so it is moved here for the scene load;
        // validation above is given the full path instead.
        fw::AssetDatabase::SetRoot(root);
        std::string error;
        EXPECT_FALSE(fw::SceneManager::LoadSceneNow(name, &error));
        EXPECT_EQ(error, file + ": " + what);
    }
    // Outside an asset folder the report uses the bare file name, here null. The device exists
    // already, so the test need not create one.
    EXPECT_EQ(fw::JoinProblems(fw::ValidateAssetFile("/dev/null")), "null: a device, not a file");
    EXPECT_EQ(fw::JoinProblems(fw::ValidateAssetFile(root / "scenes" / "none.json")), "scenes/none.json: no such file");
    // Put back before the temporary folder goes, so that the root does not point at a deleted
    // folder.
    fw::AssetDatabase::SetRoot(ExamplesDir());
    std::filesystem::remove_all(root);
}

// What a parse error quotes of the file reaches the terminal escaped: no escape sequence of the file's
// own, no byte that is not UTF-8. Printable text, accented letters included, is kept.
TEST_F(Refusals, AParseErrorQuotesTheFilesBytesEscaped) {
    // The digits 3 and 1 after \x9b are written as hex escapes because a hex escape takes in every
    // hex digit that follows; \x9b31 would be read as one number. Columns count bytes: the
    // two-byte accented letter fills 16 and 17, which puts the \x9b at 26.
    const std::string text = "{\"name\": \"Mine \xc3\xa9\", \"x\": \x9b\x33\x31m \x1b[2J\x7f}";
    const fw::AssetProblems problems = fw::ValidateAssetText(text, "scenes/bytes.json", ExamplesDir());
    ASSERT_EQ(problems.size(), 1u);
    const std::string printed = problems[0].ToString();
    EXPECT_EQ(printed.rfind("scenes/bytes.json: malformed JSON at line 1, column 26:", 0), 0u) << printed;
    EXPECT_NE(printed.find("\\x9b"), std::string::npos) << printed;
    // Goes through the whole message, since the parser may quote more than the byte it stopped at.
    // A raw line break or tab fails as well, being below 0x20.
    for (const char c : printed) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7f && byte != 0x9b && byte != 0x1b) << "raw byte " << int(byte) << " in " << printed;
    }
    // Builds a problem by hand to show that ToString escapes the pointer too, not just parser
    // messages. The escape byte comes out as the four characters \x1b, while the accented letter
    // in the file name stays.
    const fw::AssetProblem inPointer{"scenes/Min\xc3\xa9.json", "/k\x1b", "unknown key"};
    EXPECT_EQ(inPointer.ToString(), "scenes/Min\xc3\xa9.json:/k\\x1b: unknown key");
}
