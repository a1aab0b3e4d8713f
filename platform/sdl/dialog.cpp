// The start-up dialog over GTK 3.
#include <gtk/gtk.h>

#include "platform/dialog.h"

namespace {
// Positive values, because GTK's own response codes are negative and must stay distinct from
// these.
enum Response { kRun = 1, kQuit = 2 };

// The response ends the gtk_dialog_run loop in RunStartDialog, which then reads the widgets.
void OnRun(GtkButton*, gpointer dialog) { gtk_dialog_response(GTK_DIALOG(dialog), kRun); }
void OnQuit(GtkButton*, gpointer dialog) { gtk_dialog_response(GTK_DIALOG(dialog), kQuit); }

// Enter runs from anywhere in the dialog (an open drop-down list takes its own keys first).
gboolean OnKey(GtkWidget* dialog, GdkEventKey* event, gpointer) {
    if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter) {
        gtk_dialog_response(GTK_DIALOG(dialog), kRun);
        // TRUE stops the key here; otherwise Enter would also reach the focused widget, which may
        // be the Quit button or the drop-down.
        return TRUE;
    }
    return FALSE;
}
}  // namespace

// Must succeed before RunStartDialog creates widgets. Unlike gtk_init, the check variant returns
// false when no display can be opened instead of ending the program.
bool InitDialogToolkit() { return gtk_init_check(nullptr, nullptr); }

// Blocks until the user answers. Returns the chosen drop-down entry, 0 for windowed and k for mode
// k - 1, or -1 for quitting; vsync stays false unless Run was chosen.
int32_t RunStartDialog(const ModeList& modes, bool* vsync) {
    *vsync = false;
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), "Tordune - Harvela");
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 8);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);

    GtkWidget* label = gtk_label_new("Select resolution (512x384x32bpp recommended)");
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_grid_attach(GTK_GRID(grid), label, 0, 0, 2, 1);

    GtkWidget* combo = gtk_combo_box_text_new();
    // Appended in Labels() order, so the active index can be returned as it is and understood by
    // ModeList::ForDialogResult.
    for (const std::string& text : modes.Labels()) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), text.c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), modes.PreselectedEntry());
    gtk_widget_set_hexpand(combo, TRUE);
    gtk_grid_attach(GTK_GRID(grid), combo, 0, 1, 1, 1);

    GtkWidget* check = gtk_check_button_new_with_label("VSync");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), TRUE);
    gtk_grid_attach(GTK_GRID(grid), check, 1, 1, 1, 1);

    GtkWidget* run = gtk_button_new_with_label("Run");
    GtkWidget* quit = gtk_button_new_with_label("Quit");
    gtk_grid_attach(GTK_GRID(grid), run, 0, 2, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), quit, 1, 2, 1, 1);
    // GTK requires a widget to be able to be the default before the window can make it so.
    gtk_widget_set_can_default(run, TRUE);
    gtk_window_set_default(GTK_WINDOW(dialog), run);

    g_signal_connect(run, "clicked", G_CALLBACK(OnRun), dialog);
    g_signal_connect(quit, "clicked", G_CALLBACK(OnQuit), dialog);
    // Connected on the dialog itself, so OnKey runs before the window's own handler passes the key
    // to the focused widget.
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnKey), nullptr);

    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(combo);
    // Escape and closing the window give GTK_RESPONSE_DELETE_EVENT: the same as "Quit".
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));

    int32_t result = -1;
    // The check box and drop-down are read here because they are destroyed with the dialog below.
    if (response == kRun) {
        *vsync = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check));
        result = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));  // -1 when nothing is selected
    }
    // gtk_dialog_run leaves the dialog alive, so it is destroyed by hand; the pending events are
    // then run because no GTK loop follows here to take the window off the screen.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    return result;
}
