/*
 * Checks the text format for recorded input from parsing to playback. Parse turns lines into
 * events or reports the first bad line and why, Load does the same for a file and puts the path in
 * front of the error, and InputSessionPlayer injects the events as the runtime steps. Each event
 * carries its frame and its source line, and the parser also tracks which fingers and keys are
 * down, so a session that parses never releases what was not pressed. The player must exist before
 * the first step for the frame numbers to line up.
 */
#include "engine/input/input_session.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_session_player.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace Engine;

TEST(InputSessionTest, ReadsTouchesAndKeysWithCommentsAndBlankLines) {
    // The text mixes both kinds of line ending, leading spaces, a tab, a trailing comment and a
    // last line with no newline, all of which must parse.
    const char* text = "# a drag, then a key\r\n"
                       "\n"
                       "3 touch 2 began 100 200.5\r\n"
                       "  4\ttouch 2 moved -10 0   # off the left edge\n"
                       "4 touch 2 stationary -10 0\n"
                       "9 touch 2 ended -10 0\n"
                       "9 key Space down\n"
                       "12 key Space up";
    InputSession session;
    int line = -1;
    std::string error;
    ASSERT_TRUE(InputSession::Parse(text, session, line, error)) << line << ": " << error;
    const auto& events = session.Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[0].fingerId, 2);
    EXPECT_EQ(events[0].phase, TouchPhase::Began);
    EXPECT_EQ(events[0].position, Vector2(100, 200.5f));
    EXPECT_EQ(events[1].position, Vector2(-10, 0));
    EXPECT_EQ(events[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(events[4].kind, InputSessionEvent::Kind::Key);
    EXPECT_EQ(events[4].key, KeyCode::Space);
    EXPECT_TRUE(events[4].down);
    EXPECT_EQ(events[5].frame, 12);
    EXPECT_FALSE(events[5].down);
}

TEST(InputSessionTest, ABadLineIsNamedWithWhatWasWrong) {
    struct Case {
        const char* text;
        int line;
        const char* error;
    };
    // Some cases need an earlier line to be valid first, such as a second press of a key already
    // down. "nan" and "1e99" both look like numbers to common parsers, but one is not a number and
    // the other is far above the largest float, about 3.4e38, so neither can be a position.
    const Case cases[] = {
        {"1 touch 0 began 1", 1, "expected 'FRAME touch FINGER PHASE X Y' or 'FRAME key NAME down|up'"},
        {"1 tap 0 began 1 1", 1, "expected 'FRAME touch FINGER PHASE X Y'"},
        {"# ok\nzero touch 0 began 1 1", 2, "the frame must be a whole number from 1 up, got 'zero'"},
        {"0 touch 0 began 1 1", 1, "the frame must be a whole number from 1 up, got '0'"},
        {"5 key A down\n3 key A up", 2, "frame 3 comes after frame 5 (line 1): frames never go back"},
        {"1 touch 10 began 1 1", 1, "the finger must be a whole number from 0 to 9, got '10'"},
        {"1 touch -1 began 1 1", 1, "the finger must be a whole number from 0 to 9, got '-1'"},
        {"1 touch 0 pressed 1 1", 1, "the phase must be began, moved, stationary, ended or canceled, got 'pressed'"},
        {"1 touch 0 began left 1", 1, "X must be a number of pixels, got 'left'"},
        {"1 touch 0 began 1 nan", 1, "Y must be a number of pixels, got 'nan'"},
        {"1 touch 0 began 1 1e99", 1, "Y must be a number of pixels, got '1e99'"},
        {"1 touch 0 began 1 1\n2 touch 0 began 1 1", 2, "finger 0 is already down (since line 1)"},
        {"1 touch 0 moved 1 1", 1, "finger 0 is not down: its touch begins with 'began'"},
        {"1 key Spacebar down", 1, "'Spacebar' is not a key name (keys are named as A, Space, LeftShift, ...)"},
        {"1 key Mouse0 down", 1, "'Mouse0' is a mouse button, not a key"},
        {"1 key Mouse6 down", 1, "'Mouse6' is a mouse button, not a key"},
        {"1 key A pressed", 1, "a key goes down or up, got 'pressed'"},
        {"1 key A up", 1, "key A is not down"},
        {"1 key A down\n2 key A down", 2, "key A is already down (since line 1)"},
    };
    for (const Case& c : cases) {
        InputSession session;
        int line = 0;
        std::string error;
        // line starts at 0, which no case expects, so a failure that forgot to set it would be
        // caught.
        EXPECT_FALSE(InputSession::Parse(c.text, session, line, error)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test and a case
        // may give just the beginning of a long message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(InputSessionTest, LoadNamesTheFileAndRefusesWhatIsNotAFile) {
    Farmyard::Testing::TempFolder folder("input_session");
    const std::string good = folder.PathOf("good.txt");
    std::ofstream(good) << "2 touch 0 began 5 5\n";
    InputSession session;
    std::string error;
    EXPECT_TRUE(InputSession::Load(good, session, error)) << error;
    EXPECT_EQ(session.Events().size(), 1u);

    const std::string bad = folder.PathOf("bad.txt");
    std::ofstream(bad) << "# fine\n2 touch 0 began 5 5\n3 touch 0 moved 5\n";
    EXPECT_FALSE(InputSession::Load(bad, session, error));
    EXPECT_EQ(error, bad + " line 3: expected 'FRAME touch FINGER PHASE X Y' or 'FRAME key NAME down|up'");
    EXPECT_EQ(session.Events().size(), 1u); // left as it was

    const std::string fifo = folder.PathOf("fifo");
    // Opening a FIFO for reading normally waits until someone opens it for writing. With no writer
    // here, a Load that opened it that way before checking its type would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(InputSession::Load(fifo, session, error)); // refused without blocking
    EXPECT_EQ(error, fifo + ": not a regular file");
    EXPECT_FALSE(InputSession::Load(folder.PathOf("missing.txt"), session, error));
    EXPECT_EQ(error, folder.PathOf("missing.txt") + ": there is no such file");

    // A folder one may not search hides whether the file is there.
    const std::string locked = folder.PathOf("locked");
    std::filesystem::create_directory(locked);
    std::ofstream(locked + "/session.txt") << "2 key A down\n";
    // Read and write without the execute bit: on a folder that bit is the right to reach the files
    // inside, so the lookup itself is denied.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        // Root passes such permission checks, so the load has to run without that power. The scope
        // ends before the permissions are put back.
        Farmyard::Testing::Unprivileged nobody;
        EXPECT_FALSE(InputSession::Load(locked + "/session.txt", session, error));
    }
    // Access is restored before the result is checked, so the folder can be emptied again even if
    // the check fails.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // The message must not claim the file is missing, since from here that cannot be known.
    EXPECT_EQ(error, locked + "/session.txt: cannot be read: Permission denied");

    const std::string huge = folder.PathOf("huge.txt");
    std::ofstream(huge).close();
    // One byte over the limit is the smallest size that has to be refused.
    std::filesystem::resize_file(huge, InputSession::kMaxFileBytes + 1); // sparse: nothing written
    EXPECT_FALSE(InputSession::Load(huge, session, error));
    EXPECT_NE(error.find("is more than a session file may hold"), std::string::npos) << error;
}

TEST(InputSessionTest, ThePlayerFeedsEachEventToItsFrame) {
    Runtime runtime;
    InputSession session;
    int line = 0;
    std::string error;
    ASSERT_TRUE(InputSession::Parse("3 touch 0 began 10 20\n5 touch 0 moved 30 20\n6 touch 0 ended 30 20\n"
                                    "6 key A down\n7 key A up\n",
                                    session, line, error));
    InputSessionPlayer player(std::move(session));
    struct Frame {
        int touches;
        TouchPhase phase;
        bool keyA;
    };
    // One row for each step, starting at frame 1. Frame 4 has no event, so the finger stays down
    // and reads as Stationary. The ended touch still counts in frame 6 and is gone in frame 7.
    // Rows with no touches carry a phase only to fill the field.
    const Frame frames[] = {{0, TouchPhase::Began, false}, {0, TouchPhase::Began, false},
                            {1, TouchPhase::Began, false}, {1, TouchPhase::Stationary, false},
                            {1, TouchPhase::Moved, false}, {1, TouchPhase::Ended, true},
                            {0, TouchPhase::Began, false}};
    for (const Frame& frame : frames) {
        runtime.Step();
        const std::int64_t n = Time::FrameCount();
        // A wrong count stops the test here, so GetTouch(0) below is not asked for a touch that
        // does not exist.
        ASSERT_EQ(Input::TouchCount(), frame.touches) << "frame " << n;
        if (frame.touches) {
            EXPECT_EQ(Input::GetTouch(0).phase, frame.phase) << "frame " << n;
        }
        EXPECT_EQ(Input::GetKey(KeyCode::A), frame.keyA) << "frame " << n;
    }
    // The last event belongs to frame 7, which is also the last step taken.
    EXPECT_TRUE(player.Finished());
}

} // namespace
