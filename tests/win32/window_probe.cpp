// Looks at the program's windows from outside, as a viewer would see them, for the tests under
// Wine: the start-up dialog's controls, texts, list and check box, and the display window's
// class, caption and client size. Prints one fact a line; the test script compares them.
//   window_probe dialog SECONDS PROGRAM.exe   waits for the dialog, then describes it
//   window_probe window SECONDS   waits for the display window, then describes it
//   window_probe style SECONDS    the display window's caption, topmost state and placement
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kCaption = "Tordune - Harvela";

// A shown window of another process with this class and the program's caption.
HWND WaitFor(const char* className, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        for (HWND w = FindWindowExA(nullptr, nullptr, className, kCaption); w;
             w = FindWindowExA(nullptr, w, className, kCaption)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process != GetCurrentProcessId() && IsWindowVisible(w)) return w;
        }
        Sleep(50);
    }
    return nullptr;
}

std::string Text(HWND w) {
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// A hidden copy of the dialog made in this process from the program's own template: dialog units
// can only be mapped to pixels in the process that owns the dialog, and the copy has its font.
HWND gUnits = nullptr;

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The dialog-unit value that maps to exactly this many pixels horizontally or vertically, or -1.
int ToDialogUnits(int pixels, bool vertical) {
    for (int du = 0; du <= 1000; ++du) {
        RECT r{0, 0, du, du};
        MapDialogRect(gUnits, &r);
        if ((vertical ? r.bottom : r.right) == pixels) return du;
    }
    return -1;
}

void DescribeControl(HWND dialog, HWND c) {
    char cls[64] = {};
    GetClassNameA(c, cls, sizeof cls);
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const LONG style = GetWindowLongA(c, GWL_STYLE);
    const bool combo = std::strcmp(cls, "ComboBox") == 0;
    // A drop-down list's window has only its closed height, set by its font; the height in the
    // template is the open list's, which the system may shorten to the entries it holds.
    char height[16] = "-";
    if (!combo) std::snprintf(height, sizeof height, "%d", ToDialogUnits(r.bottom - r.top, true));
    std::printf("control %d %s \"%s\" at %d,%d size %dx%s style %04lx\n", GetDlgCtrlID(c), cls,
                combo ? "" : Text(c).c_str(), ToDialogUnits(r.left, false), ToDialogUnits(r.top, true),
                ToDialogUnits(r.right - r.left, false), height, static_cast<unsigned long>(style & 0xFFFF));
    if (combo) {
        const LRESULT n = SendMessageA(c, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // Asked across processes in the wide form: the narrow one may come back unconverted.
            wchar_t wide[128] = {};
            SendMessageW(c, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
            char item[256] = {};
            WideCharToMultiByte(CP_ACP, 0, wide, -1, item, sizeof item, nullptr, nullptr);
            std::printf("item %ld \"%s\"\n", static_cast<long>(i), item);
        }
        std::printf("selected %ld\n", static_cast<long>(SendMessageA(c, CB_GETCURSEL, 0, 0)));
    }
    if (std::strcmp(cls, "Button") == 0 && (style & 0xF) == BS_AUTOCHECKBOX)
        std::printf("checked %ld\n", static_cast<long>(SendMessageA(c, BM_GETCHECK, 0, 0)));
}

// The hidden copy of the program's dialog, made from its own file once the program's dialog is
// up; a failure says which step failed and Windows' reason.
HWND LoadTemplateCopy(const char* program) {
    HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::printf("cannot open %s (error %lu)\n", program, static_cast<unsigned long>(GetLastError()));
        return nullptr;
    }
    HWND copy = CreateDialogParamA(module, MAKEINTRESOURCEA(9), nullptr, Quiet, 0);
    if (!copy)
        std::printf("no dialog 9 made from %s (error %lu)\n", program, static_cast<unsigned long>(GetLastError()));
    return copy;
}

int Dialog(int seconds, const char* program) {
    HWND d = WaitFor("#32770", seconds);
    if (!d) {
        std::printf("no dialog\n");
        return 1;
    }
    gUnits = LoadTemplateCopy(program);
    if (!gUnits) return 1;
    RECT client;
    GetClientRect(d, &client);
    std::printf("dialog \"%s\" client %dx%d\n", Text(d).c_str(), ToDialogUnits(client.right, false),
                ToDialogUnits(client.bottom, true));
    const LONG style = GetWindowLongA(d, GWL_STYLE), ex = GetWindowLongA(d, GWL_EXSTYLE);
    std::printf("caption %d sysmenu %d modalframe %d appwindow %d\n", (style & WS_CAPTION) == WS_CAPTION,
                (style & WS_SYSMENU) != 0, (ex & WS_EX_DLGMODALFRAME) != 0, (ex & WS_EX_APPWINDOW) != 0);
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) DescribeControl(d, c);
    std::fflush(stdout);
    return 0;
}

int Window(int seconds) {
    HWND w = WaitFor("PixmillWnd", seconds);
    if (!w) {
        std::printf("no window\n");
        return 1;
    }
    RECT client;
    GetClientRect(w, &client);
    std::printf("window \"%s\" client %ldx%ld\n", Text(w).c_str(), client.right, client.bottom);
    std::fflush(stdout);
    return 0;
}

// Whether the window has its caption and frame, is always on top, and where it is.
int Style(int seconds) {
    HWND w = WaitFor("PixmillWnd", seconds);
    if (!w) {
        std::printf("no window\n");
        return 1;
    }
    const LONG style = GetWindowLongA(w, GWL_STYLE), ex = GetWindowLongA(w, GWL_EXSTYLE);
    RECT r;
    GetWindowRect(w, &r);
    std::printf("caption %d popup %d topmost %d at %ld,%ld size %ldx%ld\n", (style & WS_CAPTION) == WS_CAPTION,
                (style & WS_POPUP) != 0, (ex & WS_EX_TOPMOST) != 0, r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc >= 3 ? std::atoi(argv[2]) : 0;
    if (argc >= 4 && std::strcmp(argv[1], "dialog") == 0) return Dialog(seconds, argv[3]);
    if (argc >= 2 && std::strcmp(argv[1], "window") == 0) return Window(seconds);
    if (argc >= 2 && std::strcmp(argv[1], "style") == 0) return Style(seconds);
    std::fprintf(stderr, "usage: window_probe dialog SECONDS PROGRAM.exe | window SECONDS | style SECONDS\n");
    return 2;
}
