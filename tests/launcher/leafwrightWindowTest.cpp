// Leafwright's dialog on a real GTK display (run under xvfb-run): the widgets stand where the
// template puts them with the procedure's texts and states, a screenshot shows them drawn, GTK's
// own file and folder choosers feed the paths, and the create button starts a real process
// while a message window over the dialog says so, then shows what the process printed.
// Argument: where to save the screenshot.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "launcher/leafwrightDialog.h"
#include "platform/dialog/dialogWindow.h"
#include "tests/launcher/argumentRecorder.h"

namespace {

// Runs the dialog in GTK's main loop and lets a scenario act on it from a timer, as a user would.
// scenarioProcedure passes messages to the real procedure and schedules the scenario when the
// dialog opens. Because clicks that open a chooser or a message window return only when that
// window is done, the helpers that answer them are timers started before the click, and they leave
// what they saw in structs the test reads later. Each scenario must end its dialog, which makes
// runDialog return the result to check.
std::string screenshotPath = "leafwrightWindowTest.png";
// A global, since the timer callbacks are plain C functions that cannot capture it. It must be set
// before runDialog is called, as calling an empty std::function throws.
std::function<void(Dialog&)> scenario;

// Runs the scenario once the dialog is on screen; it ends the dialog itself.
bool scenarioProcedure(Dialog& dialog, DialogMessage message, int id) {
    // The real procedure goes first, so the texts and states are in place before a scenario looks
    // at them.
    bool handled = leafwrightProcedure(dialog, message, id);
    if (message == DialogMessage::InitDialog) {
        // The delay lets the main loop show the window first. The callback runs once, because it
        // returns G_SOURCE_REMOVE.
        g_timeout_add(300, [](gpointer data) -> gboolean {
            scenario(*static_cast<Dialog*>(data));
            return G_SOURCE_REMOVE;
        }, &dialog);
        // A limit of 60 seconds, so that a scenario that returned early on a failed assertion does
        // not leave runDialog waiting forever.
        g_timeout_add_seconds(60, [](gpointer data) -> gboolean {
            ADD_FAILURE() << "the scenario did not end the dialog";
            endDialog(*static_cast<Dialog*>(data), -2);
            return G_SOURCE_REMOVE;
        }, &dialog);
    }
    return handled;
}

// Lets GTK draw what changed.
void settle() {
    // Thirty rounds with a 10 ms pause take at least 300 ms. One pass over the pending events
    // would not do, as GTK draws on later ticks of its frame clock.
    for (int i = 0; i < 30; ++i) {
        while (gtk_events_pending()) gtk_main_iteration();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Waits until the display server has handled the requests sent so far; the loop after it takes
    // the events that this brought in.
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration();
}

// Finds the window by its title and answers null when there is none, for example before the dialog
// is shown.
GtkWidget* dialogWindow() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        const char* title = gtk_window_get_title(GTK_WINDOW(item->data));
        // A window without a title gives a null pointer, which must not reach std::string.
        if (title && std::string(title) == "Quillon: Create Opening Book") found = GTK_WIDGET(item->data);
    }
    // Frees the list alone; the windows in it still belong to GTK.
    g_list_free(windows);
    return found;
}

// The controls in the template's order, as the layer put them on the window.
std::vector<GtkWidget*> controlWidgets(GtkWidget* window) {
    // The window's one child is the container that holds the controls, and its children come back
    // in the order in which they were added.
    std::vector<GtkWidget*> widgets;
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_bin_get_child(GTK_BIN(window))));
    for (GList* item = children; item; item = item->next) widgets.push_back(GTK_WIDGET(item->data));
    g_list_free(children);
    return widgets;
}

// Pairs the two lists by position: the control with the id at index i belongs to widget i. This
// holds as long as the layer adds one widget per control in template order. An id that is not
// there gives null.
GtkWidget* widgetFor(Dialog& dialog, int id) {
    std::vector<GtkWidget*> widgets = controlWidgets(dialogWindow());
    for (size_t i = 0; i < dialog.controls.size() && i < widgets.size(); ++i)
        if (dialog.controls[i].item.id == id) return widgets[i];
    return nullptr;
}

// Settles first so that the picture shows the latest changes. The caller owns the result and must
// release it with g_object_unref.
GdkPixbuf* screenshot(GtkWidget* window) {
    settle();
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    return gdk_pixbuf_get_from_window(gdkWindow, 0, 0, gdk_window_get_width(gdkWindow),
                                      gdk_window_get_height(gdkWindow));
}

// Number of different colours inside a widget's area of the screenshot.
size_t coloursIn(GdkPixbuf* shot, GtkWidget* window, GtkWidget* widget) {
    int x = 0, y = 0;
    // Converts the widget's corner to window coordinates, because the screenshot begins at the
    // window's origin.
    gtk_widget_translate_coordinates(widget, window, 0, 0, &x, &y);
    int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    // Rows may be padded, so a pixel is found through the stride and not through width times
    // channels.
    int channels = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    std::set<unsigned> colours;
    for (int row = y; row < y + height && row < gdk_pixbuf_get_height(shot); ++row)
        for (int column = x; column < x + width && column < gdk_pixbuf_get_width(shot); ++column) {
            const guchar* p = pixels + row * stride + column * channels;
            // Packs red, green and blue into one number and leaves out any alpha: 255, 128, 0
            // becomes 0xFF8000. The set then keeps each colour once, so a plain area counts 1.
            colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
        }
    return colours.size();
}

// The test sets path; title, filterName and action are filled in from the chooser that came up,
// and ticks counts the polls spent waiting for the path to be selected. The object must outlive
// the timer that writes to it.
struct ChooserAnswer {
    std::string path;  // empty: cancel
    std::string title;
    std::string filterName;
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
    int ticks = 0;
};

// Answers the chooser that the next click opens, through GTK's own chooser dialog.
void answerNextChooser(ChooserAnswer& answer) {
    // Must be called before the click that opens the chooser, since that click does not return
    // until the chooser closes. The timer runs every 100 ms inside the chooser's own event loop.
    g_timeout_add(100, [](gpointer data) -> gboolean {
        auto& answer = *static_cast<ChooserAnswer*>(data);
        GtkWidget* chooser = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
                chooser = GTK_WIDGET(item->data);
        g_list_free(windows);
        // No chooser on screen yet: try again at the next tick.
        if (!chooser) return G_SOURCE_CONTINUE;
        GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
        // What the chooser shows is read before any response is sent, because the response closes
        // it.
        answer.title = gtk_window_get_title(GTK_WINDOW(chooser));
        answer.action = gtk_file_chooser_get_action(files);
        GtkFileFilter* filter = gtk_file_chooser_get_filter(files);
        // A chooser need not have a filter; the name is then left empty.
        answer.filterName = filter ? gtk_file_filter_get_name(filter) : "";
        if (answer.path.empty()) {
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        }
        // The chooser loads folders in the background; select until it shows the path.
        char* chosen = gtk_file_chooser_get_filename(files);
        // The file name is null while nothing is selected, so that is tested before the
        // comparison. The string is a copy that has to be freed.
        bool ready = chosen && answer.path == chosen;
        g_free(chosen);
        if (ready) {
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
            return G_SOURCE_REMOVE;
        }
        // Selects at ticks 0, 5, 10 and so on, that is every half second. Repeating it at each
        // tick could disturb a folder that is still loading.
        if (answer.ticks++ % 5 == 0) gtk_file_chooser_select_filename(files, answer.path.c_str());
        return G_SOURCE_CONTINUE;
    }, &answer);
}

// What the message windows over the dialog showed, seen the way a user sees them.
struct MessageWatch {
    // One state of a message window. closable tells whether it offers a close button, hasOk
    // whether it has an OK button.
    struct Seen {
        std::string title, text;
        bool modal, overTheDialog, closable, hasOk;
    };
    std::vector<Seen> seen;  // one entry per change of title or text
};

// Watches the message windows that come up and presses OK on the one that offers it.
void watchMessages(MessageWatch& watch) {
    // Polls every 20 ms, short enough to see the progress note before the summary takes its place.
    g_timeout_add(20, [](gpointer data) -> gboolean {
        auto& watch = *static_cast<MessageWatch*>(data);
        GtkWidget* message = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
                message = GTK_WIDGET(item->data);
        g_list_free(windows);
        if (!message) return G_SOURCE_CONTINUE;
        gchar* text = nullptr;
        // The property comes back as a copy, released below once it is stored in the entry.
        g_object_get(message, "text", &text, nullptr);
        GtkWindow* window = GTK_WINDOW(message);
        // Null while the window has no OK button, which is how the progress note is told from the
        // final message.
        GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(message), GTK_RESPONSE_OK);
        MessageWatch::Seen now{gtk_window_get_title(window), text ? text : "", gtk_window_get_modal(window) != 0,
                               gtk_window_get_transient_for(window) == GTK_WINDOW(dialogWindow()),
                               gtk_window_get_deletable(window) != 0, ok != nullptr};
        g_free(text);
        // Adds an entry only when something changed. The note stays up for about a second, or some
        // 50 polls, and still makes one entry.
        if (watch.seen.empty() || watch.seen.back().title != now.title || watch.seen.back().text != now.text)
            watch.seen.push_back(now);
        // A window without OK is the progress note, so the watch goes on until the final message
        // comes.
        if (!ok) return G_SOURCE_CONTINUE;
        gtk_button_clicked(GTK_BUTTON(ok));
        // The watch ends with the first OK it presses, so each create click needs a new call.
        return G_SOURCE_REMOVE;
    }, &watch);
}

TEST(LeafwrightWindow, ShowsTheTemplateChoosesThroughGtkAndStartsBindwell) {
    // The folder and file names below contain spaces, so the test also shows that paths from the
    // choosers reach the process in one piece.
    std::filesystem::path directory = argumentRecorder::freshDirectory("leafwrightWindowTest");
    std::filesystem::create_directories(directory / "chess games");
    std::filesystem::create_directories(directory / "my books");
    std::string pgn = (directory / "chess games" / "open 2024.pgn").string();
    std::string folder = (directory / "my books").string();
    { std::ofstream(pgn) << "[Event \"x\"]\n\n1. e4 e5 1-0\n"; }

    Leafwright leafwright;
    // A Bindwell that takes its time, so that the window saying it works can be seen.
    const std::string summary = "Bindwell: 1 games read, 1 used, 0 skipped; 3 positions, 4 records written";
    leafwright.bindwellPath = argumentRecorder::makeRecorder(directory, "sleep 1; echo '" + summary + "'");
    // The watch and the answers are declared outside the scenario because timers write to them and
    // the checks after runDialog read them.
    MessageWatch messages;
    ChooserAnswer fileAnswer, cancelAnswer, folderAnswer;
    fileAnswer.path = pgn;
    folderAnswer.path = folder;

    scenario = [&](Dialog& dialog) {
        GtkWidget* window = dialogWindow();
        // An assertion in here leaves only the scenario, not the test. The dialog then stays open
        // until the time limit in scenarioProcedure ends it.
        ASSERT_NE(window, nullptr);
        std::vector<GtkWidget*> widgets = controlWidgets(window);
        ASSERT_EQ(widgets.size(), dialog.controls.size());
        GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(window));
        for (size_t i = 0; i < widgets.size(); ++i) {
            const DialogControl& control = dialog.controls[i];
            SCOPED_TRACE(control.item.id);
            // Starts at -1 so that a failed translation does not pass for a control at 0.
            int x = -1, y = -1;
            // Measured from the container and not from the window, as the template's positions do
            // not count the window's frame or title bar.
            gtk_widget_translate_coordinates(widgets[i], fixed, 0, 0, &x, &y);
            EXPECT_EQ(x, control.pixels.x);
            EXPECT_EQ(y, control.pixels.y);
            EXPECT_EQ(gtk_widget_get_allocated_width(widgets[i]), control.pixels.width);
            // The template's height for a combo box includes the dropped list, while the GTK
            // widget is as high as its closed box, so just its width is compared.
            if (control.item.kind != ControlKind::ComboBox) {
                EXPECT_EQ(gtk_widget_get_allocated_height(widgets[i]), control.pixels.height);
            }
            // The create button is the one control that starts disabled, as no path is chosen yet.
            EXPECT_EQ(gtk_widget_get_sensitive(widgets[i]) != 0, control.item.id != CreateButton);
            EXPECT_TRUE(gtk_widget_get_visible(widgets[i]));
        }
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(widgetFor(dialog, InputButton))), "Select Input PGN File");
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(widgetFor(dialog, OutputButton))), "Select Output Folder");
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(widgetFor(dialog, CreateButton))), "Create Opening Book");
        EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(widgetFor(dialog, CancelButton))), "Cancel");
        GtkComboBox* box = GTK_COMBO_BOX(widgetFor(dialog, PlyLimitBox));
        EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_combo_box_get_model(box), nullptr), 99);
        // The text is a new string that the test has to free.
        char* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(box));
        EXPECT_STREQ(active, "Maximum of 50 plies");
        g_free(active);
        // Centred on the screen's work area.
        GdkRectangle area;
        gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
        // The width comes from the dialog and not from a fixed number, because runDialog is given
        // no base units here and the pixel size may differ from the headless test's 495.
        EXPECT_EQ(dialog.frame.x, area.x + (area.width - dialog.frame.width) / 2);

        GdkPixbuf* shot = screenshot(window);
        ASSERT_NE(shot, nullptr);
        // At least as wide as the frame, since the window may come out larger than was asked for.
        EXPECT_GE(gdk_pixbuf_get_width(shot), dialog.frame.width);
        EXPECT_TRUE(gdk_pixbuf_save(shot, screenshotPath.c_str(), "png", nullptr, nullptr));
        // The drawn letters and border bring in several shades, while an empty label shows its
        // background alone.
        EXPECT_GT(coloursIn(shot, window, widgetFor(dialog, InputButton)), 4u);   // a labelled button
        EXPECT_EQ(coloursIn(shot, window, widgetFor(dialog, InputPath)), 1u);     // no path yet
        g_object_unref(shot);

        // The answer is armed first; in the other order the click would wait for a chooser that
        // nobody answers.
        answerNextChooser(fileAnswer);
        clickButton(dialog, InputButton);
        EXPECT_EQ(fileAnswer.title, "Leafwright: Specify the Input PGN File");
        EXPECT_EQ(fileAnswer.filterName, "PGN file (*.pgn)");
        EXPECT_EQ(fileAnswer.action, GTK_FILE_CHOOSER_ACTION_OPEN);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(widgetFor(dialog, InputPath))), pgn.c_str());
        // The folder is still missing, so the file alone must not enable the button.
        EXPECT_FALSE(gtk_widget_get_sensitive(widgetFor(dialog, CreateButton)));
        shot = screenshot(window);
        EXPECT_GT(coloursIn(shot, window, widgetFor(dialog, InputPath)), 2u);  // the path drawn
        g_object_unref(shot);

        // cancelAnswer has an empty path, which makes the timer press Cancel. The label must then
        // keep the earlier path.
        answerNextChooser(cancelAnswer);
        clickButton(dialog, InputButton);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(widgetFor(dialog, InputPath))), pgn.c_str());

        answerNextChooser(folderAnswer);
        clickButton(dialog, OutputButton);
        EXPECT_EQ(folderAnswer.title, "Leafwright: Select the Output Folder (for Quillon.dat)");
        EXPECT_EQ(folderAnswer.action, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
        EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(widgetFor(dialog, OutputPath))), folder.c_str());
        EXPECT_TRUE(gtk_widget_get_sensitive(widgetFor(dialog, CreateButton)));

        // Entry 0 is a limit of 1 ply, which shows up later as the argument -1.
        pickComboEntry(dialog, PlyLimitBox, 0);
        EXPECT_EQ(comboSelection(dialog, PlyLimitBox), 0);
        // Started before the click, because the click starts the process and shows both messages
        // before it returns.
        watchMessages(messages);
        // The last step: creating the book also ends the dialog, so the scenario needs no
        // endDialog of its own.
        clickButton(dialog, CreateButton);
    };
    // Blocks until the dialog ends; the scenario and its timers run inside this call.
    int result = runDialog(leafwrightTemplate(), scenarioProcedure, &leafwright);
    ASSERT_EQ(result, IdOk);
    std::vector<std::string> expected{"-1", "-o" + folder + "/Quillon.dat", pgn};
    // The process had ended before the dialog closed, so -1 is passed and there is nothing to wait
    // for.
    EXPECT_EQ(argumentRecorder::recordedArguments(directory, -1), expected);
    // First the note while Bindwell works, which cannot be closed; then its summary with OK.
    ASSERT_EQ(messages.seen.size(), 2u);
    EXPECT_EQ(messages.seen[0].title, ProgressTitle);
    EXPECT_EQ(messages.seen[0].text, "Bindwell is creating " + folder + "/Quillon.dat from " + pgn + " ...");
    // A user must not be able to dismiss the note while the process is still running.
    EXPECT_FALSE(messages.seen[0].closable);
    EXPECT_FALSE(messages.seen[0].hasOk);
    EXPECT_EQ(messages.seen[1].title, CreatedTitle);
    EXPECT_EQ(messages.seen[1].text, summary);
    EXPECT_TRUE(messages.seen[1].closable);
    // Both windows have to block the dialog and belong to it, so that its buttons cannot be used
    // while Bindwell works or its result is shown.
    for (const MessageWatch::Seen& seen : messages.seen) {
        EXPECT_TRUE(seen.modal) << seen.title;
        EXPECT_TRUE(seen.overTheDialog) << seen.title;
    }
    EXPECT_TRUE(leafwright.bookMade);
    std::filesystem::remove_all(directory);
}

TEST(LeafwrightWindow, EscapeAndTheCloseBoxCancel) {
    Leafwright leafwright;
    // A path that does not exist, so that no real program could start if the create button were
    // reached by mistake.
    leafwright.bindwellPath = "/nonexistent/Bindwell";
    scenario = [](Dialog& dialog) { closeDialog(dialog); };
    EXPECT_EQ(runDialog(leafwrightTemplate(), scenarioProcedure, &leafwright), IdCancel);
    scenario = [](Dialog& dialog) {
        GtkWidget* window = dialogWindow();
        GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
        // The event owns a reference to its window and gdk_event_free drops it, so one is added
        // here. Without it the window would lose a reference that it still needs.
        event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
        event->key.keyval = GDK_KEY_Escape;
        // GTK expects a key event to name the device it came from, so the seat's keyboard is set.
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
        // Delivers the event at once, as if it had come from the display, so the dialog has
        // already reacted when the next lines run.
        gtk_main_do_event(event);
        gdk_event_free(event);
        // If Escape did nothing, the dialog is ended with -3, so the test fails at once on the
        // wrong result instead of waiting for the time limit.
        if (!dialog.ended) endDialog(dialog, -3);
    };
    EXPECT_EQ(runDialog(leafwrightTemplate(), scenarioProcedure, &leafwright), IdCancel);
    // Neither of the two ways out may have built a command.
    EXPECT_TRUE(leafwright.started.arguments.empty());
}

}  // namespace

int main(int argc, char** argv) {
    // Google Test takes its own flags out of argv, so what remains at index 1 is the path for the
    // screenshot. Without it the default name in the working directory is used.
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) screenshotPath = argv[1];
    return RUN_ALL_TESTS();
}
