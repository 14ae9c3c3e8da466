/*
 * Runs a modal dialog as a GTK 3 window. runDialog keeps the dialog record and its DialogWindow on
 * its own stack, lays the record out, builds a widget for each control, sends InitDialog and then
 * stays in gtk_main until windowEnd quits it. User actions travel from GTK signals through the
 * handlers to sendDialogMessage, and changes to the record travel back through the window
 * functions. The updating flag keeps the second path from setting off the first.
 */
#include "platform/dialog/dialogWindow.h"

#include <gtk/gtk.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct DialogWindow {
    Dialog* dialog = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* header = nullptr;
    // Control ids with their widgets, in the order of the dialog's controls. The pointers are
    // borrowed: the widgets die with the window that contains them.
    std::vector<std::pair<int, GtkWidget*>> widgets;
    bool updating = false;  // changes made by the procedure send it no commands
    // True only while runDialog's gtk_main runs, so windowEnd quits a loop that exists, and quits
    // it once.
    bool looping = false;
    GtkWidget* message = nullptr;  // the message window over the dialog, while one is up
    gulong messageHold = 0;        // its close request is refused while it shows progress
};

namespace {

// Answers nullptr for an unknown id; where two controls share an id, the first one made is found.
GtkWidget* widgetOf(DialogWindow* window, int id) {
    for (auto& [widgetId, widget] : window->widgets)
        if (widgetId == id) return widget;
    return nullptr;
}

// What a control's signal handler is given. GTK keeps the bare pointer, so the record must stay at
// its address as long as the widget lives.
struct Signal {
    DialogWindow* window;
    int id;
};

void onClicked(GtkButton*, gpointer data) {
    auto* signal = static_cast<Signal*>(data);
    if (signal->window->updating) return;
    sendDialogMessage(*signal->window->dialog, DialogMessage::Command, signal->id);
}

void onComboChanged(GtkComboBox* box, gpointer data) {
    auto* signal = static_cast<Signal*>(data);
    if (signal->window->updating) return;
    // The record takes the new selection before the command goes out, so a procedure that reads it
    // sees the entry just picked; -1 means that no entry is active.
    DialogControl* control = findControl(*signal->window->dialog, signal->id);
    if (control) control->selected = gtk_combo_box_get_active(box);
    sendDialogMessage(*signal->window->dialog, DialogMessage::Command, signal->id);
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* window = static_cast<DialogWindow*>(data);
    sendDialogMessage(*window->dialog, DialogMessage::Close);
    // TRUE stops GTK's default handling, which would destroy the window under the running loop.
    return TRUE;  // the dialog ends only through endDialog
}

// Tab and Shift+Tab step through the enabled tab stops in the template's order, wrapping round.
void moveFocus(DialogWindow* window, int step) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window->window));
    const std::vector<DialogControl>& controls = window->dialog->controls;
    int count = int(controls.size());
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i) {
        GtkWidget* widget = widgetOf(window, controls[i].item.id);
        // The focus may sit on a child inside a control, such as the button within a combo box, so
        // ancestors count too. With no match, current stays -1.
        if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget))) current = i;
    }
    for (int k = 1; k <= count; ++k) {
        // Adding count keeps the remainder from going negative. With 4 controls, stepping back
        // from 0 gives (0 - 1 + 4) % 4 = 3. Without a current control, forward starts at (-1 + 1 +
        // 4) % 4 = 0 and backward at 3. The last round, k == count, comes back to the current
        // control, so a lone tab stop keeps the focus.
        int i = ((current < 0 ? (step > 0 ? -1 : 0) : current) + step * k % count + count) % count;
        const DialogControl& control = controls[i];
        if ((control.item.style & dialogStyle::TabStop) && control.enabled) {
            gtk_widget_grab_focus(widgetOf(window, control.item.id));
            return;
        }
    }
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* window = static_cast<DialogWindow*>(data);
    // TRUE keeps a key from GTK's own handling; the other keys go on to it, so Enter, Space and
    // the arrows work as usual in the widgets.
    switch (event->keyval) {
        case GDK_KEY_Escape:
            // Escape sends the same command as a button with the id IdCancel would, whether or not
            // the template has one.
            sendDialogMessage(*window->dialog, DialogMessage::Command, IdCancel);
            return TRUE;
        case GDK_KEY_Tab:
            moveFocus(window, (event->state & GDK_SHIFT_MASK) ? -1 : 1);
            return TRUE;
        // With Shift held, Tab commonly arrives as this separate key value.
        case GDK_KEY_ISO_Left_Tab:
            moveFocus(window, -1);
            return TRUE;
        default:
            return FALSE;
    }
}

// The font's base units, measured the way dialog units are defined.
BaseUnits measureBaseUnits(const PangoFontDescription* font) {
    PangoContext* context = gdk_pango_context_get();
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    // The metrics are in Pango units, 1024 to a pixel, and are rounded to the nearest pixel after
    // adding: 14848 units are 14.5 pixels and give 15. The layout's own height stands in when the
    // metrics give nothing.
    int fontHeight = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(layout);
    g_object_unref(context);
    return baseUnitsFromFont(width, fontHeight > 0 ? fontHeight : height);
}

// Controls keep to the template's sizes: the theme's generous padding would not fit them.
void applyDialogStyle(GtkWidget* window, const std::string& family, int points) {
    // The rules select by widget name, so although the provider serves the whole screen, they
    // touch only a window of that name and what it contains. Family and size match the font
    // measured for the base units; another size would no longer fit the laid-out rectangles.
    std::string css = "#quillonDialog, #quillonDialog * { font-family: \"" + family + "\", sans-serif; font-size: " +
                      std::to_string(points) + "pt; }\n"
                      "#quillonDialog button { padding: 0 6px; min-height: 0; }\n"
                      "#quillonDialog headerbar button { padding: 2px 4px; }\n";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference to the provider, so this one can go.
    g_object_unref(provider);
    gtk_widget_set_name(window, "quillonDialog");
}

// Makes the widget for one control, connects its signal and enters it in the widget list. Text,
// selection and enabled state are not set here: windowSyncControl copies those from the record.
GtkWidget* makeControl(DialogWindow* window, const DialogControl& control, std::vector<Signal>& signals,
                       size_t signalIndex) {
    GtkWidget* widget = nullptr;
    Signal* signal = &signals[signalIndex];
    switch (control.item.kind) {
        case ControlKind::Button:
            widget = gtk_button_new_with_label("");
            g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), signal);
            gtk_widget_set_size_request(widget, control.pixels.width, control.pixels.height);
            break;
        case ControlKind::Static:
            widget = gtk_label_new("");
            gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
            // A long path shows its end, where the file name is; the whole path is the tooltip.
            gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_START);
            gtk_widget_set_size_request(widget, control.pixels.width, control.pixels.height);
            break;
        case ControlKind::ComboBox:
            widget = gtk_combo_box_text_new();
            g_signal_connect(widget, "changed", G_CALLBACK(onComboChanged), signal);
            // -1 leaves the height to GTK, so a combo box takes only its width from the template.
            gtk_widget_set_size_request(widget, control.pixels.width, -1);
            break;
    }
    gtk_widget_set_can_focus(widget, (control.item.style & dialogStyle::TabStop) != 0);
    // Otherwise the gtk_widget_show_all in runDialog would show the hidden controls as well.
    if (!(control.item.style & dialogStyle::Visible)) gtk_widget_set_no_show_all(widget, TRUE);
    window->widgets.emplace_back(control.item.id, widget);
    return widget;
}

// TRUE refuses the close request; windowShowMessage connects this only while progress is shown.
gboolean holdMessage(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

// GTK 3 matches file patterns by case, so each letter becomes a set of both its forms: "*.txt"
// turns into "*.[tT][xX][tT]". Other characters, wildcards included, pass unchanged.
std::string caseBlindPattern(const char* pattern) {
    std::string glob;
    for (const char* c = pattern; *c; ++c) {
        if (std::isalpha((unsigned char)*c)) {
            glob += '[';
            glob += char(std::tolower((unsigned char)*c));
            glob += char(std::toupper((unsigned char)*c));
            glob += ']';
        } else {
            glob += *c;
        }
    }
    return glob;
}

// Starts at the earlier choice, else in the working directory (not among recent files,
// where a typed path is not taken).
bool runChooser(GtkWidget* chooser, std::string& path) {
    GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_local_only(fileChooser, TRUE);
    if (!path.empty()) {
        gtk_file_chooser_set_filename(fileChooser, path.c_str());
    } else {
        char* directory = g_get_current_dir();
        gtk_file_chooser_set_current_folder(fileChooser, directory);
        g_free(directory);
    }
    // path changes only when the user accepts and a file name comes back; on cancel it keeps the
    // earlier choice.
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        char* name = gtk_file_chooser_get_filename(fileChooser);
        if (name && *name) {
            path = name;
            chosen = true;
        }
        g_free(name);
    }
    // The chooser is used up here on both outcomes, so the callers must not touch it after the
    // call.
    gtk_widget_destroy(chooser);
    return chosen;
}

}  // namespace

int runDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure, void* context) {
    // Unlike gtk_init, this reports a missing display instead of ending the program.
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "%s: cannot open the display (is DISPLAY set?)\n", program_invocation_short_name);
        return -1;
    }
    Dialog dialog;
    dialog.procedure = procedure;
    dialog.context = context;
    DialogWindow window;
    window.dialog = &dialog;

    std::string family = dialogTemplate.fontName ? dialogTemplate.fontName : "Sans";
    // Pango tries the families in order and reads the trailing number as points. Without a font
    // name and size the text is "Sans,Sans 10".
    std::string fontText = family + ",Sans " + std::to_string(dialogTemplate.fontPoints > 0 ? dialogTemplate.fontPoints : 10);
    PangoFontDescription* font = pango_font_description_from_string(fontText.c_str());
    BaseUnits units = measureBaseUnits(font);
    pango_font_description_free(font);

    window.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* gtkWindow = GTK_WINDOW(window.window);
    gtk_window_set_resizable(gtkWindow, (dialogTemplate.style & dialogStyle::ThickFrame) != 0);
    // The style must be in place before the header bar is measured below, since its font and
    // padding change the bar's height.
    applyDialogStyle(window.window, family, dialogTemplate.fontPoints > 0 ? dialogTemplate.fontPoints : 10);
    int captionHeight = 0;
    if (dialogTemplate.style & dialogStyle::Caption) {
        // Drawn by the dialog itself, so it looks the same with or without a window manager.
        window.header = gtk_header_bar_new();
        GtkHeaderBar* header = GTK_HEADER_BAR(window.header);
        gtk_header_bar_set_show_close_button(header, (dialogTemplate.style & dialogStyle::SysMenu) != 0);
        // Names before the colon go to the left end of the bar, those after it to the right. With
        // only a minimize box the text becomes "menu:minimize,close".
        std::string layout = "menu:";
        if (dialogTemplate.style & dialogStyle::MinimizeBox) layout += "minimize,";
        if (dialogTemplate.style & dialogStyle::MaximizeBox) layout += "maximize,";
        layout += "close";
        gtk_header_bar_set_decoration_layout(header, layout.c_str());
        gtk_window_set_titlebar(gtkWindow, window.header);
        // Hidden children add nothing to a preferred height, so the bar is shown before it is
        // measured. The natural height is the one used; the minimum is dropped.
        gtk_widget_show_all(window.header);
        int minimum = 0;
        gtk_widget_get_preferred_height(window.header, &minimum, &captionHeight);
    }
    layOutDialog(dialog, dialogTemplate, units, captionHeight);

    GtkWidget* fixed = gtk_fixed_new();
    // The frame's height includes the caption, which the header bar takes up, so the control area
    // gets the rest.
    gtk_widget_set_size_request(fixed, dialog.frame.width, dialog.frame.height - captionHeight);
    gtk_container_add(GTK_CONTAINER(window.window), fixed);
    std::vector<Signal> signals;
    // The list is filled completely before makeControl hands out addresses into it; growing it
    // afterwards could move the records and leave the handlers with dangling pointers.
    signals.reserve(dialog.controls.size());
    for (const DialogControl& control : dialog.controls) signals.push_back(Signal{&window, control.item.id});
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const DialogControl& control = dialog.controls[i];
        GtkWidget* widget = makeControl(&window, control, signals, i);
        gtk_fixed_put(GTK_FIXED(fixed), widget, control.pixels.x, control.pixels.y);
        if (control.item.id == IdOk && control.item.kind == ControlKind::Button) {
            // Enter presses it, while it is enabled.
            gtk_widget_set_can_default(widget, TRUE);
            gtk_window_set_default(gtkWindow, widget);
        }
    }
    g_signal_connect(window.window, "delete-event", G_CALLBACK(onDelete), &window);
    // A handler on the window sees keys before the focused widget does, which is how Tab follows
    // the template's order and not GTK's.
    g_signal_connect(window.window, "key-press-event", G_CALLBACK(onKey), &window);

    GdkDisplay* display = gdk_display_get_default();
    // Some displays name no primary monitor; the first one then serves, and a 640 by 480 area if
    // there is none at all.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 640, 480};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    dialog.desktop = PixelRect{area.x, area.y, area.width, area.height};
    // Without AbsAlign the position counts from the work area: under a panel 30 pixels high, y =
    // 10 becomes 40.
    if (!(dialogTemplate.style & dialogStyle::AbsAlign)) {
        dialog.frame.x += area.x;
        dialog.frame.y += area.y;
    }

    // From here on the dialog operations reach the widgets, so all of them must exist by now. The
    // window is moved before InitDialog, which lets a position set by the procedure win.
    dialog.window = &window;
    gtk_window_move(gtkWindow, dialog.frame.x, dialog.frame.y);
    bool defaultFocus = sendDialogMessage(dialog, DialogMessage::InitDialog);
    // The enabled states are read after InitDialog, so a control that the procedure disabled there
    // is passed over.
    if (defaultFocus) {
        for (const DialogControl& control : dialog.controls) {
            if ((control.item.style & dialogStyle::TabStop) && control.enabled) {
                gtk_widget_grab_focus(widgetOf(&window, control.item.id));
                break;
            }
        }
    }
    // The procedure may end the dialog during InitDialog. No loop runs then that windowEnd could
    // quit, so the window is never shown and gtk_main never entered.
    if (!dialog.ended) {
        gtk_widget_show_all(window.window);
        window.looping = true;
        gtk_main();
        window.looping = false;
    }
    // The record lets go of the window before the widgets die. The events left over are then
    // handled here, since no main loop may follow to take the window off the screen, and while the
    // locals that the handlers point to still exist.
    dialog.window = nullptr;
    gtk_widget_destroy(window.window);
    while (gtk_events_pending()) gtk_main_iteration();
    return dialog.result;
}

void windowSetTitle(DialogWindow* window, const char* title) {
    // The window manager shows the window's title, the header bar its own, so both are set.
    gtk_window_set_title(GTK_WINDOW(window->window), title);
    if (window->header) gtk_header_bar_set_title(GTK_HEADER_BAR(window->header), title);
}

void windowSyncControl(DialogWindow* window, const DialogControl& control) {
    GtkWidget* widget = widgetOf(window, control.item.id);
    if (!widget) return;
    // gtk_combo_box_set_active emits "changed" before it returns. With the flag set,
    // onComboChanged drops it, and the procedure gets no command for its own change.
    window->updating = true;
    switch (control.item.kind) {
        case ControlKind::Button:
            gtk_button_set_label(GTK_BUTTON(widget), control.text.c_str());
            break;
        case ControlKind::Static:
            gtk_label_set_text(GTK_LABEL(widget), control.text.c_str());
            // nullptr removes the tooltip, so an empty label shows no empty bubble.
            gtk_widget_set_tooltip_text(widget, control.text.empty() ? nullptr : control.text.c_str());
            break;
        case ControlKind::ComboBox:
            gtk_combo_box_set_active(GTK_COMBO_BOX(widget), control.selected);
            break;
    }
    gtk_widget_set_sensitive(widget, control.enabled);
    window->updating = false;
}

void windowAddComboEntry(DialogWindow* window, int id, const char* text) {
    GtkWidget* widget = widgetOf(window, id);
    // Entries go to the end, so an entry's index, as used for the selection, is the order in which
    // it was added.
    if (widget) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), text);
}

void windowMove(DialogWindow* window, int x, int y) { gtk_window_move(GTK_WINDOW(window->window), x, y); }

void windowEnd(DialogWindow* window) {
    if (window->looping) {
        // Cleared first, so that a second call does nothing. gtk_main returns only after the
        // handler now running has finished.
        window->looping = false;
        gtk_main_quit();
    }
}

bool windowChooseOpenFile(DialogWindow* window, const char* title, const char* filterName, const char* pattern,
                          std::string& path) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(title, GTK_WINDOW(window->window), GTK_FILE_CHOOSER_ACTION_OPEN,
                                                     "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT,
                                                     nullptr);
    // The filter starts with a floating reference, which the chooser takes over, so it is not
    // freed here.
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, filterName);
    gtk_file_filter_add_pattern(filter, caseBlindPattern(pattern).c_str());
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), filter);
    return runChooser(chooser, path);
}

bool windowChooseFolder(DialogWindow* window, const char* title, std::string& path) {
    GtkWidget* chooser =
        gtk_file_chooser_dialog_new(title, GTK_WINDOW(window->window), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                    "_Cancel", GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    return runChooser(chooser, path);
}

// Progress shows or updates the message and returns at once, so the work can go on. Another kind
// takes over the window still up, or makes one, adds the OK button and waits for the user.
void windowShowMessage(DialogWindow* window, MessageKind kind, const char* title, const char* text) {
    // GTK draws UTF-8 only; a path in another encoding shows with replacement marks.
    gchar* shown = g_utf8_make_valid(text, -1);
    GtkMessageType type = kind == MessageKind::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO;
    if (!window->message) {
        // The text goes in through "%s", so a percent sign in a path is not read as a format. No
        // buttons yet: progress offers none.
        window->message = gtk_message_dialog_new(GTK_WINDOW(window->window),
                                                 GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                 type, GTK_BUTTONS_NONE, "%s", shown);
        gtk_window_set_position(GTK_WINDOW(window->message), GTK_WIN_POS_CENTER_ON_PARENT);
        // Its own title bar, as the dialog has: the title says how things went.
        GtkWidget* header = gtk_header_bar_new();
        gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(header), TRUE);
        gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(header), "menu:close");
        gtk_window_set_titlebar(GTK_WINDOW(window->message), header);
    } else {
        // A progress message is still up, so it is changed in place rather than replaced by a
        // second window.
        g_object_set(window->message, "message-type", type, "text", shown, nullptr);
    }
    g_free(shown);
    GtkWindow* messageWindow = GTK_WINDOW(window->message);
    gtk_window_set_title(messageWindow, title);
    gtk_header_bar_set_title(GTK_HEADER_BAR(gtk_window_get_titlebar(messageWindow)), title);
    if (kind == MessageKind::Progress) {
        // Repeated progress calls must not stack up handlers, since only the one id is kept to
        // disconnect.
        if (!window->messageHold)
            window->messageHold = g_signal_connect(window->message, "delete-event", G_CALLBACK(holdMessage), nullptr);
        gtk_window_set_deletable(messageWindow, FALSE);
        gtk_widget_show_all(window->message);
        // No main loop runs while the caller works, so the message is drawn by handling the
        // waiting events now.
        windowKeepDrawn(window);
        return;
    }
    // With the refusal still connected, closing the final message by its title bar would do
    // nothing.
    if (window->messageHold) {
        g_signal_handler_disconnect(window->message, window->messageHold);
        window->messageHold = 0;
    }
    gtk_window_set_deletable(messageWindow, TRUE);
    GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(window->message), "_OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(window->message), GTK_RESPONSE_OK);
    gtk_widget_show_all(window->message);
    gtk_widget_grab_focus(ok);
    // Waits in a loop of its own until OK or close. The answer is not used, and the window goes
    // either way, so the next message starts with a fresh one and a single OK button.
    gtk_dialog_run(GTK_DIALOG(window->message));
    gtk_widget_destroy(window->message);
    window->message = nullptr;
}

// Handles what is waiting, without blocking for more, and so lets long work call it between steps.
// Signal handlers can run inside this call.
void windowKeepDrawn(DialogWindow*) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void windowClickButton(DialogWindow* window, int id) {
    GtkWidget* widget = widgetOf(window, id);
    // Emits "clicked" as a user's press would, so onClicked sends the command.
    if (widget) gtk_button_clicked(GTK_BUTTON(widget));
}

void windowPickComboEntry(DialogWindow* window, int id, int index) {
    GtkWidget* widget = widgetOf(window, id);
    // Here updating stays false, unlike in windowSyncControl: the change is recorded and sent as a
    // command. Picking the entry that is already active emits nothing.
    if (widget) gtk_combo_box_set_active(GTK_COMBO_BOX(widget), index);
}

// GTK delivers the close request later, from the main loop, to onDelete. The procedure gets Close
// and decides whether the dialog ends.
void windowRequestClose(DialogWindow* window) { gtk_window_close(GTK_WINDOW(window->window)); }
