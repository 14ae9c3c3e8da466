// A dialog described in memory, in dialog units: the window and the controls placed on it.
#pragma once
#include <vector>

// Style bits of the window and its controls (the ones the layer acts on, plus the ones a
// template states for completeness).
namespace dialogStyle {
constexpr unsigned Visible = 1u << 0;
constexpr unsigned TabStop = 1u << 1;
constexpr unsigned Child = 1u << 2;
constexpr unsigned Popup = 1u << 3;
constexpr unsigned Caption = 1u << 4;      // a title bar
constexpr unsigned SysMenu = 1u << 5;      // the window menu and close box
constexpr unsigned ThickFrame = 1u << 6;   // resizable
constexpr unsigned MinimizeBox = 1u << 7;
constexpr unsigned MaximizeBox = 1u << 8;
constexpr unsigned VScroll = 1u << 9;
constexpr unsigned AbsAlign = 1u << 10;    // x and y are screen coordinates
constexpr unsigned Look3D = 1u << 11;
constexpr unsigned SetFont = 1u << 12;     // the template names the font
constexpr unsigned PushButton = 1u << 13;
constexpr unsigned LeftText = 1u << 14;
constexpr unsigned DropDownList = 1u << 15;  // a combo box that only picks from its list
}  // namespace dialogStyle

enum class ControlKind { Button, Static, ComboBox };

// One control. For a combo box the height is that of the opened list; the closed box takes
// the height the toolkit needs for one line.
struct DialogItem {
    ControlKind kind;
    int id;
    int x, y, width, height;  // dialog units, relative to the client area
    unsigned style;
};

struct DialogTemplate {
    int x, y, width, height;  // dialog units; width and height are the client area
    unsigned style;
    const char* fontName;
    int fontPoints;
    std::vector<DialogItem> items;
};
