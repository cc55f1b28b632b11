// Saves that meet a virus scanner, an indexer or a sync tool: each step that
// another program can hold for a moment (making the temporary file, replacing
// the target, the move after a replace that put the target aside, and Save
// Direct's open) is refused with each code such a program causes. A short
// refusal costs a few pauses and the save goes through; a lasting one is
// reported, and the disk then holds the target's old bytes and no temporary
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>

#include "app/executor.h"
#include "app/transient_errors.h"
#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::EditorFixture;
using testing::TempDir;

// 1176 and 1177 are not in this list: a replace that fails with them is followed by a move at
// once, without a pause.
constexpr ErrorCode transient_codes[] = {5, 32, 33, 1175};
// Expected below the message for code 5 and for none of the other codes.
constexpr char protected_folder_line[] =
    "Windows may be protecting this folder; allow Lumaret in Windows Security or save elsewhere.";

// Each value stands for one queue of faults in the fake files; save_with fills that queue and
// picks the save that comes past it.
enum class Step { create_temporary, replace, move_after_lost_target, open_in_place };

const char* step_name(Step step) {
    switch (step) {
        case Step::create_temporary: return "create temporary";
        case Step::replace: return "replace";
        case Step::move_after_lost_target: return "move after the replace put the target aside";
        case Step::open_in_place: return "open in place";
    }
    // The switch returns for each named step; this line covers a value outside the enum, which
    // would otherwise run off the end of the function.
    return "";
}

constexpr Step all_steps[] = {Step::create_temporary, Step::replace, Step::move_after_lost_target, Step::open_in_place};

// One document is opened and changed once per test and then saved many times over. The loops
// therefore have to put back the target's old bytes and the star themselves before each round.
class SaveRetries : public ::testing::Test {
protected:
    // The members declared further down are ready when this body runs. The log is emptied last, so
    // that it starts with the steps of the save and not with those of opening.
    SaveRetries() {
        testing::write_file(dir.path("a.txt"), old_bytes);
        run(ActionCode::open_path, testing::path_payload(dir.wide_path("a.txt")));
        run(ActionCode::type_text, "new ");
        files().log.clear();
    }

    std::int32_t run(ActionCode code, const std::string& payload = "") {
        return execute_action(fixture.editor, code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                              static_cast<std::int32_t>(payload.size()));
    }
    // A reference, so that assigning to files() replaces the whole state of the fake.
    testing::PosixFiles& files() { return fixture.fake.files; }
    std::vector<std::uint32_t>& pauses() { return fixture.fake.clock.pauses; }

    // The step answers `faults` in turn, then goes through.
    std::int32_t save_with(Step step, const std::deque<ErrorCode>& faults) {
        switch (step) {
            case Step::create_temporary: files().create_faults = faults; break;
            case Step::replace: files().replace_faults = faults; break;
            case Step::move_after_lost_target:
                // The move is reached through a failed replace: 1177 leaves the target under its
                // other name, and `faults` then meets the move that should bring the new file into
                // place.
                files().replace_faults = {1177};
                files().move_faults = faults;
                break;
            case Step::open_in_place: files().open_faults = faults; break;
        }
        // Save Direct opens the target itself, so the open faults need it; the other three steps
        // belong to a plain save.
        return run(step == Step::open_in_place ? ActionCode::save_direct : ActionCode::save);
    }

    bool temporary_exists() const { return std::filesystem::exists(dir.path("a.txt.tmp")); }

    const std::string old_bytes = "old\r\nbytes\n";
    const std::string new_bytes = "new old\r\nbytes\n";
    // Declared before the fixture and so destroyed after it: the folder outlives the editor that
    // has a file in it open.
    TempDir dir;
    EditorFixture fixture;
};

TEST_F(SaveRetries, ARefusalForAMomentIsWaitedOut) {
    for (const Step step : all_steps) {
        for (const ErrorCode code : transient_codes) {
            SCOPED_TRACE(std::string(step_name(step)) + ", code " + std::to_string(code));
            // The round before left the new bytes here. Without the old ones put back, the check
            // of the contents would pass even if nothing was written.
            testing::write_file(dir.path("a.txt"), old_bytes);
            fixture.editor.document.set_modified(true);
            fixture.fake.messages.shown.clear();
            pauses().clear();

            // Three refusals and then success: the tries fall at 0, 50, 100 and 150 ms, which
            // makes the three pauses of 50 expected below.
            EXPECT_EQ(save_with(step, {code, code, code}), 1);
            EXPECT_TRUE(fixture.fake.messages.shown.empty());
            EXPECT_EQ(pauses(), (std::vector<std::uint32_t>{50, 50, 50}));
            EXPECT_EQ(testing::read_file(dir.path("a.txt")), new_bytes);
            EXPECT_FALSE(temporary_exists());
            EXPECT_FALSE(fixture.editor.document.modified());
        }
    }
}

TEST_F(SaveRetries, ALastingRefusalIsReportedWithinASecondAndLosesNothing) {
    for (const Step step : all_steps) {
        for (const ErrorCode code : transient_codes) {
            SCOPED_TRACE(std::string(step_name(step)) + ", code " + std::to_string(code));
            testing::write_file(dir.path("a.txt"), old_bytes);
            // Clears the way for the check that no temporary file is left; removing a name that
            // does not exist is no error.
            std::filesystem::remove(dir.path("a.txt.tmp"));
            fixture.editor.document.set_modified(true);
            fixture.fake.messages.shown.clear();
            pauses().clear();

            // A replace refused with 5 for good goes on with renames, unless
            // the target cannot be written either.
            if (step == Step::replace) files().open_faults = {5};
            // Twenty refusals outlast the eleven tries a step gets, so the queue cannot run dry
            // and let the save through.
            EXPECT_EQ(save_with(step, std::deque<ErrorCode>(20, code)), 0);
            // Faults that were not used up would refuse steps in the next round, where they do not
            // belong.
            files().create_faults.clear();
            files().replace_faults.clear();
            files().move_faults.clear();
            files().open_faults.clear();
            // Ten pauses lie between eleven tries. At 50 ms each they come to 500 ms, below the
            // limit of a second.
            EXPECT_EQ(pauses().size(), 10u);
            EXPECT_LT(std::accumulate(pauses().begin(), pauses().end(), 0u), 1000u);
            EXPECT_TRUE(fixture.editor.document.modified());

            ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
            std::string message = "Failed to save file: a.txt (" + std::to_string(code) + ")";
            if (code == 5) message += "\n" + std::string(protected_folder_line);
            EXPECT_EQ(testing::read_file(dir.path("a.txt")), old_bytes);
            EXPECT_FALSE(temporary_exists());
            // For the move step the target had gone to this name, so the failed save must have
            // brought it back; the old bytes read from a.txt above show the same.
            EXPECT_FALSE(std::filesystem::exists(dir.path("a.txt.1.tmp"))) << "the old file is back in its place";
            EXPECT_EQ(fixture.fake.messages.shown[0].text, message);
        }
    }
}

// After 1176 the target is still there; after 1177 it has gone to the name
// given for the old file, which goes once the new file is in place.
TEST_F(SaveRetries, AMoveAfterAReplaceThatFailedKeepsTheAttributes) {
    for (const ErrorCode code : {1176u, 1177u}) {
        SCOPED_TRACE(code);
        testing::write_file(dir.path("a.txt"), old_bytes);
        fixture.editor.document.set_modified(true);
        files().log.clear();
        constexpr std::uint32_t hidden = 2;
        // Set on the target before the save and looked up under the same path afterwards. The new
        // bytes come from another file, so the attribute has to be carried over to it.
        files().attributes[dir.path("a.txt")] = hidden;
        files().replace_faults = {code};
        EXPECT_EQ(run(ActionCode::save), 1);
        EXPECT_TRUE(fixture.fake.messages.shown.empty());
        EXPECT_EQ(testing::read_file(dir.path("a.txt")), new_bytes);
        EXPECT_FALSE(temporary_exists());
        EXPECT_EQ(files().attributes[dir.path("a.txt")], hidden);
        EXPECT_FALSE(std::filesystem::exists(dir.path("a.txt.1.tmp")));
        // The replace names a place for the old file, and the move that follows brings the same
        // temporary file to the target.
        std::vector<std::string> steps = {
            "replace " + dir.path("a.txt.tmp") + " " + dir.path("a.txt") + " keeping " + dir.path("a.txt.1.tmp"),
            "move " + dir.path("a.txt.tmp") + " " + dir.path("a.txt")};
        // After 1176 the old file never went aside, so there is nothing to remove and two steps
        // are expected instead of three.
        if (code == 1177) steps.push_back("remove " + dir.path("a.txt.1.tmp"));
        // Compares the end of the log, as many entries as there are expected steps; what the save
        // did before the replace is left open.
        EXPECT_EQ(
            std::vector<std::string>(files().log.end() - static_cast<std::ptrdiff_t>(steps.size()), files().log.end()),
            steps);
        EXPECT_TRUE(pauses().empty());
    }
}

TEST_F(SaveRetries, OtherFailuresAreReportedAtOnceAndLeaveNoTemporaryFile) {
    struct Case {
        const char* name;
        std::function<void(testing::PosixFiles&)> inject;
        // The code the box must give: that of the step that failed first, not one met while
        // cleaning up.
        ErrorCode code;
        // How many waits the whole save may cost, with those for removing the temporary file
        // counted in.
        std::size_t pauses;
        bool new_file;  // the target was not there before the save
    };
    const Case cases[] = {
        {"disk full while writing",
         [](testing::PosixFiles& files) {
             // Three of the fifteen new bytes go out before the refusal. They are in the temporary
             // file, which must be gone afterwards.
             files.write_budget = 3;
             files.fail_write = 112;
         },
         112, 0, false},
        {"write-protected disk", [](testing::PosixFiles& files) { files.replace_faults = {19}; }, 19, 0, false},
        {"temporary file held as it is removed",
         [](testing::PosixFiles& files) {
             // The replace fails with 19, which is not waited on. Removing the temporary file is
             // then refused twice and works on the third try: two pauses, and the box still says
             // 19 and not 32.
             files.replace_faults = {19};
             files.remove_faults = {32, 32};
         },
         19, 2, false},
        {"new file not moved into place", [](testing::PosixFiles& files) { files.replace_faults = {19}; }, 19, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::write_file(dir.path("a.txt"), old_bytes);
        // The document still has this path, so the save has to make the file anew; when that
        // fails, no a.txt may appear.
        if (c.new_file) std::filesystem::remove(dir.path("a.txt"));
        // Drops the faults, attributes and log of the case before in one go.
        files() = testing::PosixFiles{};
        fixture.fake.messages.shown.clear();
        pauses().clear();

        c.inject(files());
        EXPECT_EQ(run(ActionCode::save), 0);
        ASSERT_EQ(fixture.fake.messages.shown.size(), 1u);
        EXPECT_EQ(fixture.fake.messages.shown[0].text, "Failed to save file: a.txt (" + std::to_string(c.code) + ")");
        EXPECT_EQ(pauses().size(), c.pauses);
        EXPECT_FALSE(temporary_exists());
        if (c.new_file) {
            EXPECT_FALSE(std::filesystem::exists(dir.path("a.txt")));
        } else {
            EXPECT_EQ(testing::read_file(dir.path("a.txt")), old_bytes);
        }
    }
}

// Retrying itself: how often, how far apart and for how long.
TEST(TransientErrors, RetriesOnlyTransientCodesForUnderASecond) {
    struct Case {
        const char* name;
        std::vector<ErrorCode> answers;  // the last one repeats
        std::uint64_t step_ms;           // how long each try takes
        ErrorCode result;
        std::vector<std::uint64_t> starts;  // when each try began
    };
    // Two limits show here. Quick tries end by number, after the eleventh at 500 ms. Tries of 300
    // ms end by time: with the pause of 50 they begin at 0, 350 and 700, and a fourth would begin
    // at 1050, past the second.
    const Case cases[] = {
        {"held until it lets go", {32, 33, 0}, 0, 0, {0, 50, 100}},
        {"held for good", {5}, 0, 5, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
        {"slow tries", {1175}, 300, 1175, {0, 350, 700}},
        {"not a transient code", {112}, 0, 112, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScriptedClock clock;
        std::vector<std::uint64_t> starts;
        const ErrorCode result = retry_transient(clock, [&] {
            // The number of tries so far is the index, held at the last answer: {32, 33, 0} gives
            // 32, 33 and then 0, while {5} gives 5 for as long as it is asked.
            const ErrorCode answer = c.answers[std::min(starts.size(), c.answers.size() - 1)];
            // Noted before the clock moves on, so the list holds beginnings. The time of the try
            // is added next, and the pause comes on top from retry_transient.
            starts.push_back(clock.ms);
            clock.ms += c.step_ms;
            return answer;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(starts, c.starts);
    }
}

}  // namespace
}  // namespace lumaret
