// Leafwright's dialog procedure driven headless through the dialog layer: the template laid out
// in pixels, the opened dialog, the create button's rule, the choosers, the Bindwell command
// with the arguments a real started process receives, and the message that tells the user how
// a real process ran.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/bookCommand.h"
#include "launcher/leafwrightDialog.h"
#include "tests/launcher/argumentRecorder.h"

namespace {

// Drives the dialog without a display by sending it messages and clicks and reading back its
// controls, frame, result and message list. openedDialog lays the template out and sends
// InitDialog, which fills and centres the dialog, while the Leafwright object passed as its
// parameter carries paths, the started command and the outcome between the procedure and the test.
// Chooser answers are queued in scriptedChoices before the clicks that use them. The later tests
// let the create button run a real shell script, then compare the arguments it recorded, the
// messages and the terminal output with the expected ones.
constexpr BaseUnits helvUnits{6, 13};
// The default desktop. The 495 by 163 pixel dialog centres on it at (264, 302).
constexpr PixelRect screen{0, 0, 1024, 768};

// The dialog holds a pointer to leafwright, so the caller must keep that object alive as long as
// it uses the dialog.
Dialog openedDialog(Leafwright& leafwright, PixelRect desktop = screen) {
    // headlessDialog does the pixel layout but leaves the procedure's own setup undone; that
    // happens when InitDialog is sent on the next line.
    Dialog dialog = headlessDialog(leafwrightTemplate(), helvUnits, desktop, leafwrightProcedure, &leafwright);
    sendDialogMessage(dialog, DialogMessage::InitDialog);
    return dialog;
}

// The result of findControl is dereferenced directly, so the template must contain CreateButton.
bool createEnabled(const Dialog& dialog) { return findControl(dialog, CreateButton)->enabled; }

// The width passed in covers 52 letters, so 312 / 26 gives 12 per pair and half of that, rounded
// up, gives 6. The height passes through unchanged.
TEST(DialogUnits, BaseUnitsAndPixelsRoundAsDialogUnitsDo) {
    EXPECT_EQ(baseUnitsFromFont(312, 13).x, 6);  // 12 per letter pair
    EXPECT_EQ(baseUnitsFromFont(325, 13).x, 6);  // 12.5 truncated to 12 before halving
    EXPECT_EQ(baseUnitsFromFont(338, 16).x, 7);  // 13: the half rounds up
    EXPECT_EQ(baseUnitsFromFont(338, 16).y, 16);
    // A unit count is multiplied by the base and divided by 4 across or 8 down, with halves
    // rounded away from zero: 100 * 13 / 8 = 162.5 gives 163, 3 * 6 / 4 = 4.5 gives 5, and -3
    // gives -5.
    struct Case {
        int value, base, divisor, pixels;
    } cases[] = {{330, 6, 4, 495}, {100, 13, 8, 163}, {5, 13, 8, 8}, {15, 13, 8, 24}, {3, 6, 4, 5}, {-3, 6, 4, -5}, {0, 7, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dialogUnitsToPixels(c.value, c.base, c.divisor), c.pixels) << c.value << "*" << c.base << "/" << c.divisor;
}

// Tests the layout alone. InitDialog is not sent, so the frame still stands where the template
// puts it and not at the centre of the screen.
TEST(LeafwrightDialog, TemplateIsLaidOutInPixels) {
    Leafwright leafwright;
    Dialog dialog = headlessDialog(leafwrightTemplate(), helvUnits, screen, leafwrightProcedure, &leafwright);
    // 5 * 6 / 4 = 7.5, rounded up to 8.
    EXPECT_EQ(dialog.frame.x, 8);   // 5 units
    EXPECT_EQ(dialog.frame.y, 143);  // 88 units
    // 330 units across: 330 * 6 / 4 = 495. The height below is 100 units: 100 * 13 / 8 = 162.5,
    // rounded up to 163.
    EXPECT_EQ(dialog.frame.width, 495);
    EXPECT_EQ(dialog.frame.height, 163);
    // One row for each control, with its rectangle relative to the dialog. The combo box's 117
    // pixels reach from 81 to 198, past the buttons at 130 and the dialog's own height of 163,
    // because a combo box's template height includes its dropped list.
    struct Case {
        int id;
        ControlKind kind;
        PixelRect pixels;
    } cases[] = {
        {InputButton, ControlKind::Button, {8, 8, 150, 24}},  {OutputButton, ControlKind::Button, {8, 41, 150, 24}},
        {InputPath, ControlKind::Static, {173, 8, 315, 24}},  {OutputPath, ControlKind::Static, {173, 41, 315, 24}},
        {PlyLimitBox, ControlKind::ComboBox, {8, 81, 150, 117}}, {CreateButton, ControlKind::Button, {75, 130, 150, 24}},
        {CancelButton, ControlKind::Button, {270, 130, 150, 24}},
    };
    // Equal counts together with a lookup by id show that the template has no control beyond those
    // in the table.
    ASSERT_EQ(dialog.controls.size(), std::size(cases));
    for (const Case& c : cases) {
        const DialogControl* control = findControl(dialog, c.id);
        // Stops the test here, since the lines below dereference the pointer.
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_EQ(control->item.kind, c.kind) << c.id;
        EXPECT_EQ(control->pixels.x, c.pixels.x) << c.id;
        EXPECT_EQ(control->pixels.y, c.pixels.y) << c.id;
        EXPECT_EQ(control->pixels.width, c.pixels.width) << c.id;
        EXPECT_EQ(control->pixels.height, c.pixels.height) << c.id;
    }
}

TEST(LeafwrightDialog, OpensWithItsTextsAndNinetyNinePlyLimits) {
    Leafwright leafwright;
    // A path from an earlier use must not survive opening. If it did, the create button's rule
    // could count a file the user has not chosen in this dialog.
    leafwright.pgnPath = "left over";
    Dialog dialog = openedDialog(leafwright);
    EXPECT_EQ(dialog.title, "Quillon: Create Opening Book");
    EXPECT_EQ(findControl(dialog, InputButton)->text, "Select Input PGN File");
    EXPECT_EQ(findControl(dialog, OutputButton)->text, "Select Output Folder");
    EXPECT_EQ(findControl(dialog, CreateButton)->text, "Create Opening Book");
    EXPECT_EQ(findControl(dialog, CancelButton)->text, "Cancel");
    EXPECT_EQ(findControl(dialog, InputPath)->text, "");
    EXPECT_EQ(findControl(dialog, OutputPath)->text, "");
    // Both paths start empty, so there is nothing to create a book from yet.
    EXPECT_FALSE(createEnabled(dialog));
    EXPECT_TRUE(leafwright.pgnPath.empty());
    EXPECT_FALSE(dialog.ended);

    const DialogControl& box = *findControl(dialog, PlyLimitBox);
    // An assertion that returns on failure, because the indexes up to 98 below need all 99
    // entries.
    ASSERT_EQ(box.entries.size(), 99u);
    EXPECT_EQ(box.entries[0], "Maximum of 1 ply");
    EXPECT_EQ(box.entries[1], "Maximum of 2 plies");
    EXPECT_EQ(box.entries[98], "Maximum of 99 plies");
    // Entries count from 0 and plies from 1, so index 49 is the default of 50 plies.
    ASSERT_EQ(box.selected, 49);
    EXPECT_EQ(box.entries[box.selected], "Maximum of 50 plies");
}

// Each position is the desktop's origin plus half the space left over: 100 + (1025 - 495) / 2 =
// 365 and 40 + (769 - 163) / 2 = 343. With a desktop smaller than the dialog the space is
// negative, and (400 - 495) / 2 = -47.5 becomes -47, where rounding down would give -48.
TEST(LeafwrightDialog, CentresOnTheDesktopTruncatingHalves) {
    struct Case {
        PixelRect desktop;
        int x, y;
    } cases[] = {
        {{0, 0, 1024, 768}, 264, 302},     // 264.5 and 302.5 truncated
        {{100, 40, 1025, 769}, 365, 343},  // an offset work area
        {{0, 0, 400, 100}, -47, -31},      // smaller than the dialog: truncated toward zero
    };
    for (const Case& c : cases) {
        Leafwright leafwright;
        Dialog dialog = openedDialog(leafwright, c.desktop);
        EXPECT_EQ(dialog.frame.x, c.x);
        EXPECT_EQ(dialog.frame.y, c.y);
        // Centring moves the frame and must leave the size from the layout as it was.
        EXPECT_EQ(dialog.frame.width, 495);
        EXPECT_EQ(dialog.frame.height, 163);
    }
}

TEST(LeafwrightDialog, CreateIsEnabledOnlyWithBothPathsAndCancelledChoosersKeepTheEarlierChoice) {
    Leafwright leafwright;
    Dialog dialog = openedDialog(leafwright);
    clickButton(dialog, CreateButton);  // disabled: nothing starts
    EXPECT_FALSE(dialog.ended);
    // The argument list of started is empty until a command has been built, so this shows that the
    // click did not reach the start of Bindwell.
    EXPECT_TRUE(leafwright.started.arguments.empty());

    // Each chooser that opens takes the next answer in order, and nullopt stands for a cancelled
    // chooser. The first click on the input button gets the path and the second gets the cancel.
    dialog.scriptedChoices = {"/games/open.pgn", std::nullopt};
    clickButton(dialog, InputButton);
    EXPECT_EQ(findControl(dialog, InputPath)->text, "/games/open.pgn");
    // One path is not enough; the output folder is still missing.
    EXPECT_FALSE(createEnabled(dialog));
    clickButton(dialog, InputButton);  // cancelled
    EXPECT_EQ(leafwright.pgnPath, "/games/open.pgn");
    EXPECT_EQ(findControl(dialog, InputPath)->text, "/games/open.pgn");
    EXPECT_FALSE(createEnabled(dialog));

    // Here the cancel comes first, while no folder has been chosen, so it has to leave the create
    // button disabled.
    dialog.scriptedChoices = {std::nullopt, "/books"};
    clickButton(dialog, OutputButton);  // cancelled
    EXPECT_FALSE(createEnabled(dialog));
    clickButton(dialog, OutputButton);
    EXPECT_EQ(findControl(dialog, OutputPath)->text, "/books");
    EXPECT_TRUE(createEnabled(dialog));

    // With both paths set, cancelling each chooser once more must neither clear a path nor disable
    // the button.
    dialog.scriptedChoices = {std::nullopt, std::nullopt};
    clickButton(dialog, InputButton);
    clickButton(dialog, OutputButton);
    EXPECT_EQ(leafwright.pgnPath, "/games/open.pgn");
    EXPECT_EQ(leafwright.outputFolder, "/books");
    EXPECT_TRUE(createEnabled(dialog));
    EXPECT_FALSE(dialog.ended);
}

TEST(LeafwrightDialog, CancelCloseAndOtherCommands) {
    Leafwright leafwright;
    Dialog dialog = openedDialog(leafwright);
    // The procedure answers false for a command id it does not know, which tells the dialog layer
    // that the message was not handled.
    EXPECT_FALSE(sendDialogMessage(dialog, DialogMessage::Command, 4242));
    EXPECT_FALSE(dialog.ended);
    pickComboEntry(dialog, PlyLimitBox, 3);  // its notification is not handled
    // The choice is kept by the combo box itself, so it holds although the procedure ignores the
    // notification.
    EXPECT_EQ(comboSelection(dialog, PlyLimitBox), 3);
    EXPECT_FALSE(dialog.ended);
    clickButton(dialog, CancelButton);
    EXPECT_TRUE(dialog.ended);
    EXPECT_EQ(dialog.result, IdCancel);

    // A second dialog on the same Leafwright object, closed by its close box: the result must be
    // the same as from the Cancel button.
    Dialog closed = openedDialog(leafwright);
    closeDialog(closed);
    EXPECT_TRUE(closed.ended);
    EXPECT_EQ(closed.result, IdCancel);
    // Checked after both dialogs, so it covers the Cancel button and the close box together.
    EXPECT_TRUE(leafwright.started.arguments.empty());
}

// The text is the arguments joined by single spaces: the program, the ply limit as an option, -o
// with the folder and the book's file name, then the PGN path. The slash is added to whatever
// folder is given, so the root folder "/" yields "-o//Quillon.dat", which still names the same
// file on a POSIX system.
TEST(BookCommand, KeepsTheTextFormatWithSlashes) {
    struct Case {
        int plies;
        const char* folder;
        const char* pgn;
        const char* text;
    } cases[] = {
        {50, "/books", "/games/open.pgn", "Bindwell -50 -o/books/Quillon.dat /games/open.pgn"},
        {1, "/books", "/games/open.pgn", "Bindwell -1 -o/books/Quillon.dat /games/open.pgn"},
        {99, "/books", "/games/open.pgn", "Bindwell -99 -o/books/Quillon.dat /games/open.pgn"},
        {50, "/", "/games/open.pgn", "Bindwell -50 -o//Quillon.dat /games/open.pgn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bookCommandText(bookCommand("Bindwell", c.plies, c.folder, c.pgn)), c.text);
}

// The create button through the dialog: the ply limit from the combo box, the paths from the
// choosers, and a real process receiving them as whole arguments.
TEST(LeafwrightDialog, CreateStartsBindwellWithWholeArguments) {
    // The recorder writes its "arguments" file beside itself, so a directory of its own keeps
    // other test runs from mixing in.
    std::filesystem::path directory = argumentRecorder::freshDirectory("leafwrightDialogTest");
    std::string recorder = argumentRecorder::makeRecorder(directory);
    // The last case has spaces in both paths. Its joined text does not show where one argument
    // ends, so only the list the process received can prove that each path arrived whole. Entry 6
    // of the combo box means 7 plies.
    struct Case {
        int pick;  // combo entry picked, -1 for untouched
        const char* folder;
        const char* pgn;
        const char* text;
    } cases[] = {
        {-1, "/books", "/games/open.pgn", "Bindwell -50 -o/books/Quillon.dat /games/open.pgn"},
        {0, "/books", "/games/open.pgn", "Bindwell -1 -o/books/Quillon.dat /games/open.pgn"},
        {98, "/books", "/games/open.pgn", "Bindwell -99 -o/books/Quillon.dat /games/open.pgn"},
        {-1, "/", "/games/open.pgn", "Bindwell -50 -o//Quillon.dat /games/open.pgn"},
        {6, "/home/me/my books", "/home/me/chess games/open 2024.pgn",
         "Bindwell -7 -o/home/me/my books/Quillon.dat /home/me/chess games/open 2024.pgn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes the previous case's record; otherwise a process that failed to start could pass
        // on old arguments.
        std::filesystem::remove(directory / "arguments");
        Leafwright leafwright;
        leafwright.bindwellPath = recorder;
        Dialog dialog = openedDialog(leafwright);
        // The order of the answers must match the order of the two clicks below: PGN file first,
        // folder second.
        dialog.scriptedChoices = {c.pgn, c.folder};
        clickButton(dialog, InputButton);
        clickButton(dialog, OutputButton);
        // The pick has to come before the create click, which reads the combo box. Without a pick
        // the default of 50 plies applies.
        if (c.pick >= 0) pickComboEntry(dialog, PlyLimitBox, c.pick);
        clickButton(dialog, CreateButton);
        EXPECT_TRUE(dialog.ended);
        EXPECT_EQ(dialog.result, IdOk);

        // Guards the index 0 and the begin() + 1 below. The four are the program, the ply limit,
        // the output option and the PGN path.
        ASSERT_EQ(leafwright.started.arguments.size(), 4u);
        EXPECT_EQ(leafwright.started.arguments[0], recorder);
        // Works on a copy with the plain program name, because the real first argument is a
        // temporary path that differs on each run. The original list stays intact for the
        // comparison with what was received.
        BookCommand shown = leafwright.started;
        shown.arguments[0] = BindwellProgramName;
        EXPECT_EQ(bookCommandText(shown), c.text);
        EXPECT_EQ(leafwright.run.exitCode, 0);  // it has ended when the dialog closes
        // The -1 means there is no process to wait for: it ended before the click returned, so its
        // record is complete.
        std::vector<std::string> received = argumentRecorder::recordedArguments(directory, -1);
        // The script records "$@", which leaves out the program's own path, so the comparison
        // starts at the second argument.
        EXPECT_EQ(received, std::vector<std::string>(leafwright.started.arguments.begin() + 1,
                                                     leafwright.started.arguments.end()));
    }
    std::filesystem::remove_all(directory);
}

// A failed start still ends the dialog with IdOk, as a successful one does. A caller that wants to
// know whether there is a book must look at bookMade, not at the result.
TEST(LeafwrightDialog, AMissingBindwellStillClosesTheDialog) {
    Leafwright leafwright;
    leafwright.bindwellPath = "/nonexistent/Bindwell";
    Dialog dialog = openedDialog(leafwright);
    dialog.scriptedChoices = {"/games/open.pgn", "/books"};
    clickButton(dialog, InputButton);
    clickButton(dialog, OutputButton);
    clickButton(dialog, CreateButton);
    EXPECT_TRUE(dialog.ended);
    EXPECT_EQ(dialog.result, IdOk);
    EXPECT_FALSE(leafwright.run.started);
    EXPECT_FALSE(leafwright.bookMade);
}

// What a finished Bindwell leaves: the message window's kind and text, and the same words on
// the terminal, on standard output after a success and on standard error after a failure.
TEST(LeafwrightDialog, TellsHowBindwellEnded) {
    std::filesystem::path directory = argumentRecorder::freshDirectory("leafwrightReportTest");
    const std::string summary = "Bindwell: 3 games read, 3 used, 0 skipped; 41 positions, 42 records written to /b/Quillon.dat";
    // The file is created with default permissions, which include no execute bit. The start
    // therefore finds the file but is refused, unlike the missing program, whose path does not
    // exist.
    const std::string notExecutable = (directory / "not executable").string();
    { std::ofstream(notExecutable) << "#!/bin/sh\n"; }
    // After a success the window shows the summary alone and standard output gets everything
    // printed, errors included; after a failure the window shows all the output. Lines that
    // Leafwright words itself carry its name on the terminal but not in the window. The case with
    // 300000 bytes would hang if the output were read only after the process had ended, since a
    // full pipe blocks the writer.
    struct Case {
        const char* name;
        std::string then;     // the stand-in's last commands; empty program: use path
        std::string path;     // a program that is not the stand-in
        bool made;
        std::string text;     // the message window's text
        std::string out, err; // the terminal
    } cases[] = {
        {"summary", "echo 'Bindwell: skipped game 2: illegal move Nf9' >&2; echo '" + summary + "'", "", true, summary,
         "Bindwell: skipped game 2: illegal move Nf9\n" + summary + "\n", ""},
        {"summary without a line end", "printf '%s' '" + summary + "'", "", true, summary, summary, ""},
        {"more output than a pipe holds", "head -c 300000 /dev/zero | tr '\\0' x >&2; echo >&2; echo '" + summary + "'",
         "", true, summary, std::string(300000, 'x') + "\n" + summary + "\n", ""},
        {"silent success", "exit 0", "", true, "Bindwell ended without printing a summary",
         "Leafwright: Bindwell ended without printing a summary\n", ""},
        {"error", "echo 'Bindwell: cannot read /g/open.pgn: No such file or directory' >&2; exit 1", "", false,
         "Bindwell: cannot read /g/open.pgn: No such file or directory", "",
         "Bindwell: cannot read /g/open.pgn: No such file or directory\n"},
        {"two-line error", "echo 'Bindwell: unknown option -x' >&2; echo 'usage: Bindwell' >&2; exit 2", "", false,
         "Bindwell: unknown option -x\nusage: Bindwell", "", "Bindwell: unknown option -x\nusage: Bindwell\n"},
        {"silent failure", "exit 3", "", false, "Bindwell failed with exit code 3", "",
         "Leafwright: Bindwell failed with exit code 3\n"},
        {"killed", "echo 'Bindwell: 10% read' >&2; kill -KILL $$", "", false,
         "Bindwell: 10% read\nBindwell was ended by signal 9", "", "Bindwell: 10% read\nLeafwright: Bindwell was ended by signal 9\n"},
        {"missing", "", "/nonexistent/Bindwell", false,
         "Bindwell could not be started: /nonexistent/Bindwell: No such file or directory", "",
         "Leafwright: Bindwell could not be started: /nonexistent/Bindwell: No such file or directory\n"},
        {"not executable", "", notExecutable, false,
         "Bindwell could not be started: " + notExecutable + ": Permission denied", "",
         "Leafwright: Bindwell could not be started: " + notExecutable + ": Permission denied\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Leafwright leafwright;
        // A path that is set wins and the case's commands are then unused, as in the two cases
        // where the program cannot start.
        leafwright.bindwellPath = c.path.empty() ? argumentRecorder::makeRecorder(directory, c.then) : c.path;
        Dialog dialog = openedDialog(leafwright);
        dialog.scriptedChoices = {"/g/open.pgn", "/b"};
        clickButton(dialog, InputButton);
        clickButton(dialog, OutputButton);
        // Capturing starts just before the create click, so it holds nothing but the output of
        // this run.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        clickButton(dialog, CreateButton);
        // Both captures end before the checks below, so that a failed check prints its message to
        // the real terminal instead of into the captured text.
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(dialog.ended);
        EXPECT_EQ(leafwright.bookMade, c.made);
        // The progress note comes up even when the program then cannot be started, so each case
        // has two messages: the note and the outcome.
        ASSERT_EQ(dialog.messages.size(), 2u);
        EXPECT_EQ(dialog.messages[0].kind, MessageKind::Progress);
        EXPECT_EQ(dialog.messages[0].title, ProgressTitle);
        EXPECT_EQ(dialog.messages[0].text, "Bindwell is creating /b/Quillon.dat from /g/open.pgn ...");
        // The kind and the title both follow from whether the book was made, so an error must not
        // appear under the success title.
        EXPECT_EQ(dialog.messages[1].kind, c.made ? MessageKind::Information : MessageKind::Error);
        EXPECT_EQ(dialog.messages[1].title, c.made ? CreatedTitle : FailedTitle);
        EXPECT_EQ(dialog.messages[1].text, c.text);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.err);
    }
    std::filesystem::remove_all(directory);
}

}  // namespace
