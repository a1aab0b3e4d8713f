#include "platform/win32/win32_dialog.h"

#include <string>

namespace {

constexpr int kDialogId = 9;
constexpr int kModeListId = 1001;
constexpr int kVSyncId = 1002;

struct DialogState {
    IDirectDraw* directDraw;
    ModeList* modes;
    bool* vsync;
    HWND list = nullptr;
};

void AddEntry(HWND list, const std::string& text) {
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Once per mode DirectDraw reports; the kept ones become drop-down entries in report order.
HRESULT WINAPI OnMode(LPDDSURFACEDESC desc, LPVOID context) {
    auto* s = static_cast<DialogState*>(context);
    const DisplayMode mode{static_cast<int32_t>(desc->dwWidth), static_cast<int32_t>(desc->dwHeight),
                           static_cast<int32_t>(desc->ddpfPixelFormat.dwRGBBitCount)};
    if (s->modes->Offer(mode)) AddEntry(s->list, ModeLabel(mode));
    return DDENUMRET_OK;
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* s = reinterpret_cast<DialogState*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            s->list = GetDlgItem(dialog, kModeListId);
            AddEntry(s->list, s->modes->Labels().front());  // "Windowed mode"
            if (s->directDraw) s->directDraw->EnumDisplayModes(0, nullptr, s, OnMode);  // errors: windowed only
            // The primary screen's own size, when none of its modes shows the picture as it is.
            const int32_t before = s->modes->Count();
            s->modes->OfferDesktop(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            if (s->modes->Count() > before) AddEntry(s->list, ModeLabel(s->modes->Mode(before)));
            // 512x384 at 32 bits when offered, else "Windowed mode" rather than nothing: with no
            // selection "Run" would quit like "Quit".
            SendMessageA(s->list, CB_SETCURSEL, static_cast<WPARAM>(s->modes->PreselectedEntry()), 0);
            SendDlgItemMessageA(dialog, kVSyncId, BM_SETCHECK, BST_CHECKED, 0);
            return TRUE;
        }
        case WM_COMMAND: {
            auto* s = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
            if (wParam == IDOK) {
                *s->vsync = SendDlgItemMessageA(dialog, kVSyncId, BM_GETCHECK, 0, 0) == BST_CHECKED;
                EndDialog(dialog, SendMessageA(s->list, CB_GETCURSEL, 0, 0));  // CB_ERR (-1) when none
            } else if (wParam == IDCANCEL) {
                EndDialog(dialog, -1);
            }
            return FALSE;
        }
        case WM_CLOSE:
            EndDialog(dialog, -1);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int32_t RunWin32StartDialog(HINSTANCE instance, IDirectDraw* directDraw, ModeList* modes, bool* vsync) {
    *vsync = false;
    DialogState state{directDraw, modes, vsync};
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(kDialogId), nullptr, DialogProc,
                                           reinterpret_cast<LPARAM>(&state));
    return static_cast<int32_t>(result);  // -1 also when the dialog cannot be shown at all
}
